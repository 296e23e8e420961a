// The script side of the driver: running parsed commands and checking expectations.
#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/coords.h"
#include "app/driver.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/desktop_platform.h"

namespace tw {
namespace {

std::string quoteText(const std::string& s) { return "\"" + s + "\""; }

// The store's value against a script's VALUE text: numbers compare as numbers of the stored type.
bool storeMatches(const KeyValueStore& store, const std::string& key, const std::string& want, std::string& why) {
    // The description's first word names the stored type, and that type decides how the wanted
    // text is read.
    auto d = store.describe(key);
    if (!d) {
        why = "'" + key + "' is not stored";
        return false;
    }
    std::string type = d->substr(0, d->find(' '));
    bool ok = false;
    if (type == "int") {
        char* end = nullptr;
        long v = std::strtol(want.c_str(), &end, 10);
        // The whole text has to be a number: "12" is fine, "12x" leaves end at the x and fails.
        // Empty text needs its own test, since strtol() would read it as 0 with nothing left over.
        ok = !want.empty() && end == want.c_str() + want.size() && v == store.getInt(key);
    } else if (type == "float") {
        char* end = nullptr;
        float v = std::strtof(want.c_str(), &end);
        float have = store.getFloat(key);
        // The tolerance grows with the stored value but not below 1: it is 0.01 for a stored 1000
        // and 0.00001 for 0.5.
        ok = !want.empty() && end == want.c_str() + want.size() &&
             std::fabs(v - have) <= 1e-5f * std::max(1.0f, std::fabs(have));
    } else {
        ok = store.getString(key) == want;
    }
    if (!ok) why = "'" + key + "' is " + *d;
    return ok;
}

}  // namespace

bool Driver::runScript(const std::string& text, const std::string& fileName) {
    failure_.clear();
    ParsedScript script = parseScript(text);
    if (!script.errors.empty()) {
        for (auto& e : script.errors) {
            if (!failure_.empty()) failure_ += '\n';
            failure_ += fileName + ":" + std::to_string(e.line) + ": " + e.message;
        }
        return false;
    }
    if (!started_) {
        failure_ = fileName + ":1: " + error_;
        return false;
    }
    using K = ScriptCommand::Kind;
    // Called before the command runs, so the log shows which step was under way. Setting ownLine_
    // keeps the trace out of lines_, or an `expect log` would find its own text there.
    auto trace = [&](const ScriptCommand& c, bool skipped) {
        ownLine_ = true;
        log::debug("script ", fileName, ":", c.line, ": ", skipped ? "skipped: " : "", describe(c));
        ownLine_ = false;
    };
    const auto& cs = script.commands;
    size_t i = 0;
    int lastShot = 0;
    while (i < cs.size()) {
        // i moves on at once: from here cs[i] is the next command and i - 1 is this one.
        const ScriptCommand& c = cs[i++];
        trace(c, false);
        // Reached when the block before it was run; it marks the end of a block and does nothing
        // itself.
        if (c.kind == K::End) continue;
        // A condition that holds just falls through to the next command. Otherwise i is moved to
        // `past`: for an `if` at index 3, i is 4 and past is 5, so only cs[4] is skipped. The
        // min() covers an `if` that is the last command. Skipped commands are still traced.
        if (c.kind == K::If || c.kind == K::When) {
            if (!started_) {
                failure_ = fileName + ":" + std::to_string(c.line) + ": " + describe(c) + ": the game did not start";
                return false;
            }
            if (condition(c)) continue;
            // An `if` that does not hold skips the next command (even another `if`), a `when` its whole block.
            size_t past = c.kind == K::If ? std::min(i + 1, cs.size()) : script.next[i - 1];
            while (i < past) trace(cs[i++], true);
            continue;
        }
        if (!run(c)) {
            failure_ = fileName + ":" + std::to_string(c.line) + ": " + describe(c) + ": " + error_;
            return false;
        }
        // finishScreenshots() gives a single yes or no for all pictures, so a failure there is
        // reported at the last screenshot's line.
        if (c.kind == K::Screenshot) lastShot = c.line;
    }
    // Pictures are written in the background; one that failed there fails the script at its end.
    if (!runtime_->finishScreenshots()) {
        failure_ = fileName + ":" + std::to_string(lastShot) + ": could not write every screenshot (see the log)";
        return false;
    }
    return true;
}

bool Driver::run(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    // Cleared so that error() speaks of this command and not of an earlier one.
    error_.clear();
    switch (c.kind) {
        case K::Scene:
            return loadScene(c.name);
        case K::Wait:
            return wait(c.seconds);
        case K::Frames:
            return step(c.frames);
        case K::Tap:
            return c.atPoint ? tapAt(c.point) : tap(c.path);
        case K::Press:
            return c.atPoint ? pressAt(c.point) : press(c.path);
        case K::Move:
            return c.atPoint ? moveToAt(c.point, c.seconds) : moveTo(c.path, c.seconds);
        case K::Release:
            return release();
        case K::Back:
            return back();
        case K::Pause:
            return pause();
        case K::Resume:
            return resume();
        case K::Quit:
            return quit();
        case K::Clock:
            // Clock and store changes ask only for a started game, so a script can make them while
            // the application is paused. They run no frame: the game meets the new values when it
            // next runs.
            if (!started_) return fail("the game did not start");
            world().wallClock().jump(c.seconds);
            return true;
        case K::SetStore:
            if (!started_) return fail("the game did not start");
            if (c.storeType == ScriptCommand::StoreType::Int)
                store().setInt(c.name, std::atoi(c.text.c_str()));
            else if (c.storeType == ScriptCommand::StoreType::Float)
                store().setFloat(c.name, std::strtof(c.text.c_str(), nullptr));
            else
                store().setString(c.name, c.text);
            return true;
        case K::Screenshot:
            return screenshot(c.name);
        case K::Nudge:
            return nudge(c.point, c.seconds);
        case K::Log:
            // Keeps a script's `log` line from satisfying its own later `expect log`.
            ownLine_ = true;
            log::info("script: ", c.text);
            ownLine_ = false;
            return true;
        default:
            // The remaining kinds are expectations; one that expect() does not know either fails
            // there.
            return expect(c);
    }
}

// Has no error result: a missing node is an answer too. It makes "missing" and "inactive" hold,
// and "exists" and "active" not.
bool Driver::condition(const ScriptCommand& c) {
    Node* n = world().findQuiet(c.path);
    if (c.name == "exists") return n != nullptr;
    if (c.name == "missing") return n == nullptr;
    bool active = n && n->activeInHierarchy();
    // Any name left at this point is taken as "inactive".
    return c.name == "active" ? active : !active;
}

// Looks at the state as it stands, without running a frame, except for AwaitLog. As it asks only
// for started_, expectations also work while paused and after a quit.
bool Driver::expect(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    if (!started_) return fail("the game did not start");
    World& w = world();
    // Sets the error itself, so a caller that gets null just returns false.
    auto node = [&](const std::string& path) -> Node* {
        Node* n = w.findQuiet(path);
        if (!n) fail("no node at '" + path + "'");
        return n;
    };
    switch (c.kind) {
        case K::ExpectScene:
            if (w.activeSceneName() != c.name) return fail("the scene is '" + w.activeSceneName() + "'");
            return true;
        case K::ExpectActive:
        case K::ExpectInactive: {
            Node* n = node(c.path);
            if (!n) return false;
            bool want = c.kind == K::ExpectActive;
            if (n->activeInHierarchy() != want) {
                // Active itself but not in the hierarchy means that the cause lies further up, so
                // the message points there.
                if (want && n->activeSelf()) return fail("it is active itself but a parent is inactive");
                return fail(want ? "it is inactive" : "it is active");
            }
            return true;
        }
        case K::ExpectOnScreen: {
            Node* n = node(c.path);
            if (!n) return false;
            if (!n->activeInHierarchy()) return fail("it is inactive");
            int sw = w.camera().screenWidth(), sh = w.camera().screenHeight();
            ScreenBox b = nodeScreenBox(*n);
            // The whole box has to fit, with half a pixel to spare at each edge: on a 540 px wide
            // screen a right edge at 540.4 passes and one at 540.6 fails.
            if (b.inside(sw, sh)) return true;
            char buf[160];
            std::snprintf(buf, sizeof buf, "it spans x %.0f..%.0f, y %.0f..%.0f px, outside the %d x %d screen",
                          double(b.min.x), double(b.max.x), double(b.min.y), double(b.max.y), sw, sh);
            return fail(buf);
        }
        case K::ExpectExists:
            return node(c.path) != nullptr;
        case K::ExpectMissing:
            // Looks the node up directly, because node() would set an error for the very case that
            // is wanted here.
            if (w.findQuiet(c.path)) return fail("'" + c.path + "' exists");
            return true;
        case K::ExpectText: {
            Node* n = node(c.path);
            if (!n) return false;
            auto* t = n->get<Text>();
            if (!t) return fail("'" + c.path + "' has no Text");
            if (t->text != c.text) return fail("the text is " + quoteText(t->text));
            return true;
        }
        case K::ExpectSprite:
        case K::ExpectColor: {
            Node* n = node(c.path);
            if (!n) return false;
            auto* img = n->get<Image>();
            if (!img) return fail("'" + c.path + "' has no Image");
            if (c.kind == K::ExpectSprite) {
                if (img->sprite.name != c.name) return fail("the image shows '" + img->sprite.name + "'");
                return true;
            }
            bool ok = false;
            Color want = parseColor(nlohmann::json(c.name), ok);
            Color is = img->color;
            // Half of one 8-bit step, about 0.00196, since the wanted colour is compared with
            // floats. Against 128/255 = 0.50196, a channel of 0.501 matches and one of 0.499 does
            // not.
            auto near = [](float a, float b) { return std::fabs(a - b) <= 0.5f / 255; };
            if (!near(is.r, want.r) || !near(is.g, want.g) || !near(is.b, want.b) || !near(is.a, want.a)) {
                char hex[16];
                // Clamped first, so that each channel prints as exactly two hex digits: 1.2 gives
                // ff.
                auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
                std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", byte(is.r), byte(is.g), byte(is.b), byte(is.a));
                return fail(std::string("the image's colour is ") + hex);
            }
            return true;
        }
        case K::ExpectState: {
            Node* n = node(c.path);
            if (!n) return false;
            auto* a = n->get<Animator>();
            if (!a) return fail("'" + c.path + "' has no Animator");
            std::string now = a->currentStateName();
            if (now != c.name) return fail("the animator is in state '" + now + "'");
            return true;
        }
        case K::ExpectStore: {
            std::string why;
            if (!storeMatches(store(), c.name, c.text, why)) return fail(why);
            return true;
        }
        case K::ExpectNoStore:
            if (auto d = store().describe(c.name)) return fail("'" + c.name + "' is stored: " + *d);
            return true;
        case K::ExpectSound: {
            // A name counts as known if there is a sound asset or a live source for it. Without
            // this test a misspelt name would pass every "not playing" check.
            bool known = runtime_->assets().exists(AssetKind::Sound, c.name);
            bool playing = false;
            for (Component* comp : w.liveComponents()) {
                auto* s = dynamic_cast<AudioSource*>(comp);
                // A source is found by its clip's name or by its node's name, and destroyed ones
                // do not count.
                if (!s || s->destroyed() || (s->clip.name != c.name && s->node().name() != c.name)) continue;
                known = true;
                // Several sources can match; one that plays is enough.
                playing = playing || s->isPlaying();
            }
            if (!known) return fail("no sound is called '" + c.name + "'");
            if (playing != c.playing) return fail(playing ? "it is playing" : "it is not playing");
            return true;
        }
        case K::AwaitLog: {
            // Replies from a server come in real time, while frames run as fast as they can: frames go on,
            // a few milliseconds apart, until the line shows.
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // Measured on the steady clock, so neither the game's virtual time nor a change of the
            // system clock alters the limit.
            for (;;) {
                // Searches before stepping, so a line logged since the last match counts at once.
                // logMark_ is the first line that no earlier match has used up.
                for (size_t i = logMark_; i < lines_.size(); ++i)
                    if (lines_[i].find(c.text) != std::string::npos) {
                        logMark_ = i + 1;
                        return true;
                    }
                // A quit ends the wait early, because no further frame could log the line.
                if (quit_ || std::chrono::steady_clock::now() >= end) return fail("no such log line within 10 s");
                // A paused application cannot step, so the wait ends with that error and not after
                // the full time.
                if (!step(1)) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        case K::ExpectLog: {
            for (size_t i = logMark_; i < lines_.size(); ++i)
                if (lines_[i].find(c.text) != std::string::npos) {
                    logMark_ = i + 1;  // the next `expect log` looks after this line: order can be checked
                    return true;
                }
            std::string recent;
            // Shows at most the last five unused lines. With 20 lines and a mark of 10 it starts
            // at 15; with a mark of 18 it starts at 18. The sum is compared because lines_.size()
            // - 5 would wrap round for fewer than five lines.
            size_t from = lines_.size() > logMark_ + 5 ? lines_.size() - 5 : logMark_;
            for (size_t i = from; i < lines_.size(); ++i) recent += "\n    " + lines_[i];
            return fail("no such log line since the previous 'expect log'" +
                        (recent.empty() ? std::string(" (nothing was logged)") : "; the last ones:" + recent));
        }
        case K::ExpectFile: {
            const std::filesystem::path file = runtime_->dataDir() / c.path;
            std::error_code ec;
            // With an error code, a failed lookup counts as "no file" and does not throw.
            if (!std::filesystem::is_regular_file(file, ec)) return fail("no file '" + file.string() + "'");
            std::ifstream in(file, std::ios::binary);
            // Eight bytes are enough for both tests: none read means an empty file, and a PNG file
            // begins with an eight-byte signature.
            char head[8] = {};
            in.read(head, sizeof head);
            if (in.gcount() == 0) return fail("'" + file.string() + "' is empty");
            static const char png[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
            // A .png shorter than eight bytes fails on the count, before its bytes are compared.
            // Files with other extensions only have to be non-empty.
            if (file.extension() == ".png" && (in.gcount() != 8 || std::memcmp(head, png, 8) != 0))
                return fail("'" + file.string() + "' is not a PNG");
            return true;
        }
        case K::ExpectOpened: {
            auto& urls = platform().openedUrls();
            // One URL among those opened is enough, but it has to be equal as a whole; a part of
            // it does not match.
            for (auto& u : urls)
                if (u == c.text) return true;
            if (urls.empty()) return fail("no URL was opened");
            return fail("the URLs opened were: " + [&] {
                std::string all;
                // The comparison above uses the full URL, while the message shows it only through
                // redactUrl().
                for (auto& u : urls) all += (all.empty() ? "" : ", ") + redactUrl(u);
                return all;
            }());
        }
        default:
            return fail("not an expectation");
    }
}

}  // namespace tw
