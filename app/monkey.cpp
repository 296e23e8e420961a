#include "app/monkey.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <iomanip>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>

#include "app/coords.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/scene_walk.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/item_drag_script.h"
#include "game/level/taping_item.h"
#include "game/variants/variant_table.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace tw {

const std::vector<ExpectedError>& shippedExpectedErrors() {
    static const std::vector<ExpectedError> table = {
        {R"(Rate: application id '' is not a package name; no store page opened)",
         "the game's splash sets the application id; a run started past it (--scene) has none",
         true},
    };
    return table;
}

namespace {
constexpr std::pair<std::string_view, game::GameId> kMonkeyGames[] = {{"hospital", game::GameId::Hospital},
                                                                     {"dentist", game::GameId::Dentist},
                                                                     {"ear", game::GameId::Ear},
                                                                     {"hand", game::GameId::Hand},
                                                                     {"foot", game::GameId::Foot}};
}  // namespace

std::optional<game::GameId> monkeyGameNamed(std::string_view name) {
    for (auto& [n, g] : kMonkeyGames)
        if (n == name) return g;
    return std::nullopt;
}

std::string_view monkeyGameName(game::GameId game) {
    for (auto& [n, g] : kMonkeyGames)
        if (g == game) return n;
    return {};
}

namespace {

// What a crash handler prints: kept up to date by the running monkey.
struct CrashInfo {
    uint32_t seed = 0;
    double gameSeconds = 0;
    std::string scene;
    std::vector<std::string> actions;
    size_t reportActions = 20;
};
CrashInfo* gCrash = nullptr;

std::string lastActions(const std::vector<std::string>& actions, size_t count) {
    std::string out = "  last actions (oldest first):\n";
    size_t from = actions.size() > count ? actions.size() - count : 0;
    for (size_t i = from; i < actions.size(); ++i) out += "    " + actions[i] + "\n";
    if (actions.empty()) out += "    (none yet)\n";
    return out;
}

std::string whereLine(uint32_t seed, double seconds, const std::string& scene) {
    std::ostringstream s;
    s << "  seed " << seed << ", game time " << std::fixed << std::setprecision(2) << seconds << " s, scene '"
      << scene << "'\n";
    return s.str();
}

void printCrash(const char* what) {
    if (!gCrash) return;
    std::string r = std::string("monkey: FAILED: ") + what + "\n" +
                    whereLine(gCrash->seed, gCrash->gameSeconds, gCrash->scene) +
                    lastActions(gCrash->actions, gCrash->reportActions);
    (void)!::write(2, r.data(), r.size());
}

extern "C" void monkeySignal(int sig) {
    printCrash(sig == SIGSEGV ? "crash (segmentation fault)" : sig == SIGABRT ? "crash (abort)" : "crash (signal)");
    // The seed repeats the run under a debugger; the exit status is the run's verdict.
    ::_exit(1);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" void monkeyAsanDeath() { printCrash("sanitizer report (above)"); }
#endif

// Installs the crash report for the time it lives.
class CrashGuard {
public:
    explicit CrashGuard(CrashInfo& info) {
        gCrash = &info;
        for (int s : kSignals) old_[s] = std::signal(s, monkeySignal);
#if defined(__SANITIZE_ADDRESS__)
        __asan_set_death_callback(monkeyAsanDeath);
#endif
    }
    // The backend's start-up puts its own handlers in; ours go back on top after each start.
    void renew() {
        for (int s : kSignals) std::signal(s, monkeySignal);
    }
    ~CrashGuard() {
        for (auto& [s, h] : old_) std::signal(s, h);
#if defined(__SANITIZE_ADDRESS__)
        __asan_set_death_callback(nullptr);
#endif
        gCrash = nullptr;
    }
    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

private:
    static constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
    std::map<int, void (*)(int)> old_;
};

void hashIn(uint64_t& h, uint64_t v) { h = (h ^ v) * 1099511628211ull; }
void hashIn(uint64_t& h, const std::string& s) {
    for (unsigned char c : s) hashIn(h, c);
    hashIn(h, 0xffu);
}

// What a child sees change: which nodes are shown, texts, pictures, whether buttons answer, animator states.
// Positions are left out: idle animations move things all the time.
uint64_t screenPrint(World& w) {
    uint64_t h = 1469598103934665603ull;
    hashIn(h, w.activeSceneName());
    std::function<void(const Node&)> walk = [&](const Node& n) {
        if (!n.activeInHierarchy()) return;
        hashIn(h, (uint64_t(n.slot()) << 32) | n.generation());
        if (auto* t = n.get<Text>()) hashIn(h, t->text);
        if (auto* i = n.get<Image>()) hashIn(h, i->sprite.name);
        if (auto* b = n.get<Button>()) hashIn(h, b->isInteractable() ? 1 : 2);
        if (auto* a = n.get<Animator>()) hashIn(h, a->currentStateName());
        for (auto& c : n.children()) walk(*c);
    };
    for (auto& r : w.roots()) walk(*r);
    return h;
}

class Monkey {
public:
    explicit Monkey(const MonkeyOptions& o) : o_(o), rng_(o.seed ^ 0x6d6f6e6bu) {
        crash_.seed = o.seed;
        crash_.reportActions = o.reportActions;
        for (auto& e : o.expected)
            if (!e.onlyFromScene || !o.driver.startScene.empty()) expected_.emplace_back(e.pattern);
        driverOptions_ = o.driver;
        driverOptions_.seed = o.seed;
        if (o.game && driverOptions_.startScene.empty())
            driverOptions_.startScene = std::string(game::variant(*o.game).scenes.splash);
        if (driverOptions_.dataDir.empty()) {
            // Progress must outlive the restarts after the game quits, so the run keeps its own folder.
            std::error_code ec;
            ownDir_ = std::filesystem::temp_directory_path(ec) /
                      ("tumbleward-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(o.seed));
            std::filesystem::remove_all(ownDir_, ec);
            driverOptions_.dataDir = ownDir_;
        }
        sink_ = log::addSink([this](log::Level level, std::string_view m) {
            if (level == log::Level::Error) errors_.emplace_back(m);
        });
    }
    ~Monkey() {
        log::removeSink(sink_);
        if (!ownDir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(ownDir_, ec);
        }
    }
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    MonkeyResult run() {
        CrashGuard guard(crash_);
        guard_ = &guard;
        try {
            play();
        } catch (const std::exception& e) {
            failWith(std::string("exception: ") + e.what());
        }
        result_.gameSeconds = now();
        // The quit hooks of the last run may still log an error.
        base_ = now();
        driver_.reset();
        if (!failed_) checkErrors();
        for (auto& r : reached_) log::debug("monkey: used ", r);
        result_.actions = crash_.actions;
        if (!failed_) {
            std::ostringstream s;
            s << "monkey: passed " << std::fixed << std::setprecision(1) << now() << " s of game time, seed "
              << o_.seed << ", " << crash_.actions.size() << " actions on " << reached_.size()
              << " buttons and tools, " << restarts_ << " restarts, "
              << "longest time without a reaction " << longestQuiet_ << " s (" << quietestScene_ << "), "
              << result_.scenes.size() << " scenes:";
            for (auto& n : result_.scenes) s << " " << n;
            result_.report = s.str() + "\n";
            result_.passed = true;
        }
        return result_;
    }

private:
    struct Target {
        Node* node;
        Vec2 screen;
    };

    void reactedNow() {
        lastReaction_ = now();
        triesSinceReaction_ = 0;
        tried_.clear();
    }

    // Half way to calling a screen dead, the finger tries what it has not tried yet; a screen is dead only once
    // every button and tool on it has been tried.
    bool hurry() const { return now() - lastReaction_ > o_.stuckSeconds / 2; }
    bool allTried() const {
        for (auto* list : {&buttons_, &tools_})
            for (auto& t : *list)
                if (!tried_.count(t.node->path())) return false;
        return true;
    }
    Target pickUntried(const std::vector<Target>& from) {
        std::vector<Target> fresh;
        for (auto& t : from)
            if (!tried_.count(t.node->path())) fresh.push_back(t);
        return fresh[below(int(fresh.size()))];
    }
    bool anyUntried(const std::vector<Target>& from) const {
        return std::any_of(from.begin(), from.end(), [&](const Target& t) { return !tried_.count(t.node->path()); });
    }

    double now() const {
        double t = base_;
        if (driver_ && driver_->started()) t += double(driver_->world().frameCount()) * driver_->frameTime();
        return t;
    }
    World& world() { return driver_->world(); }
    std::string scene() { return driver_ && driver_->started() ? world().activeSceneName() : std::string(); }

    int below(int n) { return n <= 1 ? 0 : int(rng_() % uint32_t(n)); }
    double between(double a, double b) { return a + (b - a) * (double(rng_() % 1000000u) / 1000000.0); }

    void note(const std::string& what) {
        std::ostringstream s;
        s << std::fixed << std::setprecision(2) << now() << " s " << scene() << ": " << what;
        crash_.actions.push_back(s.str());
        log::debug("monkey: ", crash_.actions.back());
        crash_.gameSeconds = now();
        crash_.scene = scene();
    }

    void failWith(const std::string& what) {
        if (failed_) return;
        failed_ = true;
        result_.passed = false;
        std::ostringstream rerun;
        rerun << "  again: tumbleward --headless --monkey " << o_.seconds << " --seed " << o_.seed;
        if (o_.game) rerun << " --monkey-game " << monkeyGameName(*o_.game);
        if (!o_.driver.startScene.empty()) rerun << " --scene " << o_.driver.startScene;
        if (o_.driver.width != DriverOptions{}.width || o_.driver.height != DriverOptions{}.height)
            rerun << " --size " << o_.driver.width << "x" << o_.driver.height;
        if (o_.driver.frameTime != DriverOptions{}.frameTime) rerun << " --frame-time " << o_.driver.frameTime;
        result_.report = "monkey: FAILED: " + what + "\n" + whereLine(o_.seed, now(), scene()) +
                         lastActions(crash_.actions, o_.reportActions) + rerun.str() + "\n";
    }

    bool startDriver() {
        if (driver_) {
            base_ = now();
            driver_.reset();
            ++restarts_;
        }
        driver_ = std::make_unique<Driver>(driverOptions_);
        if (guard_) guard_->renew();
        if (!driver_->started()) {
            failWith("the game did not start: " + driver_->error());
            return false;
        }
        lastScene_.clear();
        return true;
    }

    void play() {
        if (!startDriver()) return;
        reactedNow();
        while (!failed_ && now() < o_.seconds) {
            if (quitOrBroken()) {
                note("the game quit; start it again");
                if (!startDriver()) return;
                reactedNow();
            }
            sawScene();
            if (!o_.game || !stayInGame()) act();
            checkErrors();
            sawScene();
            if (now() - lastReaction_ > longestQuiet_) {
                longestQuiet_ = now() - lastReaction_;
                quietestScene_ = scene();
            }
            if (!failed_ && now() - lastReaction_ > o_.stuckSeconds && triesSinceReaction_ >= o_.stuckTries &&
                allTried())
                failWith("nothing on screen reacted to the finger for " + std::to_string(int(o_.stuckSeconds)) +
                         " s of game time (" + std::to_string(triesSinceReaction_) + " tries)");
        }
    }

    bool quitOrBroken() {
        // A failed step after the game asked to quit (the back key on a first screen) is the normal end of a run.
        return !driver_->running() || world().quitRequested();
    }

    void sawScene() {
        if (!driver_->started()) return;
        const std::string& s = world().activeSceneName();
        if (s == lastScene_) return;
        lastScene_ = s;
        reactedNow();
        if (std::find(result_.scenes.begin(), result_.scenes.end(), s) == result_.scenes.end())
            result_.scenes.push_back(s);
    }

    // Outside its game the run goes back in the way a child would: through a button on screen that opens the
    // game's splash or loading scene (the hub's game buttons, which also close the hub as the game does). After
    // 10 s on screens without one, the game is started again.
    bool stayInGame() {
        auto g = game::gameOfScene(world().activeSceneName());
        if (!g || *g == *o_.game || world().sceneLoadPending()) {
            outsideSince_.reset();
            return false;
        }
        const game::SceneNames& names = game::variant(*o_.game).scenes;
        gather();
        for (auto& b : buttons_) {
            auto* button = b.node->get<Button>();
            for (auto& binding : button->onClick) {
                auto* arg = std::get_if<std::string>(&binding.arg);
                if (!arg || (*arg != names.splash && *arg != names.loading)) continue;
                note("left the game: back in through " + b.node->path() + " " + at(b.screen));
                driver_->tapAt(ref(b.screen));
                if (driver_->running()) driver_->wait(0.5);
                return true;
            }
        }
        if (!outsideSince_) outsideSince_ = now();
        if (now() - *outsideSince_ < 10) return false;
        // Loading the splash from outside would skip the other game's leave action and keep its holders alive;
        // the child closes the game and opens it again instead.
        outsideSince_.reset();
        note("left the game: no way back on screen; start it again");
        if (startDriver()) reactedNow();
        return true;
    }

    void checkErrors() {
        for (; errorMark_ < errors_.size(); ++errorMark_) {
            const std::string& line = errors_[errorMark_];
            bool known = std::any_of(expected_.begin(), expected_.end(),
                                     [&](const std::regex& r) { return std::regex_search(line, r); });
            if (!known) {
                failWith("unexpected error log line: " + line);
                return;
            }
        }
    }

    bool onScreen(Vec2 p) const {
        return p.x >= 0 && p.y >= 0 && p.x <= float(width_) && p.y <= float(height_);
    }

    // Active, interactive nodes whose point is on the screen and not covered by something else.
    void gather() {
        width_ = world().camera().screenWidth();
        height_ = world().camera().screenHeight();
        buttons_.clear();
        tools_.clear();
        spots_.clear();
        walkScene(world(), walk_);
        auto uncovered = [&](Node& n, Vec2 p) {
            Component* top = pick(world(), walk_, p);
            return top && (&top->node() == &n || n.isAncestorOf(&top->node()));
        };
        std::function<void(Node&)> visit = [&](Node& n) {
            if (!n.activeInHierarchy()) return;
            Vec2 p = nodeScreenPoint(n);
            if (onScreen(p)) {
                if (auto* b = n.get<Button>(); b && b->isInteractable() && !opensOtherGame(*b) && uncovered(n, p))
                    buttons_.push_back({&n, p});
                if (auto* d = n.get<game::ItemDragScript>(); d && d->isActiveAndEnabled() && d->acceptsPress() &&
                                                            uncovered(n, p))
                    tools_.push_back({&n, p});
                // A plaster on its spot waits for taps with the other tools locked: it is the one thing to press.
                if (auto* t = n.get<game::TapingItem>();
                    t && t->isActiveAndEnabled() && t->readyForTapping && t->canTap && uncovered(n, p))
                    buttons_.push_back({&n, p});
                if (auto* c = n.get<BoxCollider>(); c && c->isActiveAndEnabled() && !insideTool(n))
                    spots_.push_back({&n, p});
            }
            for (auto& c : n.children()) visit(*c);
        };
        for (auto& r : world().roots()) visit(*r);
    }

    // A curious child goes forward more often than back: buttons that leave or close are picked a third as often
    // as the others, so a run gets deep into a treatment before it wanders out.
    Target pickButton() {
        if (hurry() && anyUntried(buttons_)) return pickUntried(buttons_);
        static const std::regex leaving("Exit|Home|Back|Close|No|Cancel", std::regex::icase);
        std::vector<int> weight;
        int total = 0;
        for (auto& b : buttons_) {
            weight.push_back(std::regex_search(b.node->name(), leaving) ? 1 : 3);
            total += weight.back();
        }
        int roll = below(total);
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (roll < weight[i]) return buttons_[i];
            roll -= weight[i];
        }
        return buttons_.back();
    }

    // A run kept in one game leaves the hub's buttons to the other games alone.
    bool opensOtherGame(const Button& b) const {
        if (!o_.game) return false;
        for (auto& binding : b.onClick)
            if (auto* arg = std::get_if<std::string>(&binding.arg))
                if (auto g = game::gameOfScene(*arg); g && *g != *o_.game) return true;
        return false;
    }

    static bool insideTool(const Node& n) {
        for (const Node* a = &n; a; a = a->parent())
            if (a->get<game::ItemDragScript>()) return true;
        return false;
    }

    Vec2 randomPoint() { return {float(between(0, width_)), float(between(0, height_))}; }
    Vec2 ref(Vec2 screen) { return screenToReference(screen, width_, height_); }
    static std::string at(Vec2 s) {
        std::ostringstream o;
        o << "(" << int(s.x) << "," << int(s.y) << ")";
        return o.str();
    }

    void act() {
        gather();
        // How often a finger does each thing, among the things this screen offers.
        enum Kind { TapButton, QuickTaps, DragTool, TapAnywhere, DragAnywhere, Back, PauseResume, Wait };
        const std::pair<Kind, int> weights[] = {{TapButton, buttons_.empty() ? 0 : 45},
                                                {QuickTaps, buttons_.empty() ? 0 : 4},
                                                {DragTool, tools_.empty() ? 0 : 35},
                                                {TapAnywhere, 8},
                                                {DragAnywhere, 4},
                                                {Back, 2},
                                                {PauseResume, 2},
                                                {Wait, 5}};
        int total = 0;
        for (auto& [k, w] : weights) total += w;
        int roll = below(total);
        Kind kind = Wait;
        for (auto& [k, w] : weights) {
            if (roll < w) {
                kind = k;
                break;
            }
            roll -= w;
        }
        uint64_t before = screenPrint(world());
        bool reacted = false;
        switch (kind) {
            case TapButton: {
                Target t = pickButton();
                tried_.insert(t.node->path());
                note("tap " + t.node->path() + " " + at(t.screen));
                reached_.insert(world().activeSceneName() + ":" + t.node->path());
                driver_->tapAt(ref(t.screen));
                break;
            }
            case QuickTaps: {
                // Two or three taps a frame apart: what a popup or a scene change must survive.
                Target t = pickButton();
                tried_.insert(t.node->path());
                int n = 2 + below(2);
                note("tap " + t.node->path() + " " + at(t.screen) + " " + std::to_string(n) + " times quickly");
                reached_.insert(world().activeSceneName() + ":" + t.node->path());
                for (int i = 0; i < n && driver_->running(); ++i) driver_->tapAt(ref(t.screen));
                break;
            }
            case DragTool: {
                Target t = hurry() && anyUntried(tools_) ? pickUntried(tools_) : tools_[below(int(tools_.size()))];
                tried_.insert(t.node->path());
                reached_.insert(world().activeSceneName() + ":" + t.node->path());
                reacted = dragTool(t);
                break;
            }
            case TapAnywhere: {
                Vec2 p = randomPoint();
                note("tap at " + at(p));
                driver_->tapAt(ref(p));
                break;
            }
            case DragAnywhere: {
                Vec2 a = randomPoint(), b = randomPoint();
                note("drag " + at(a) + " to " + at(b));
                if (driver_->pressAt(ref(a))) {
                    driver_->moveToAt(ref(b), between(0.1, 0.6));
                    if (driver_->running()) driver_->release();
                }
                break;
            }
            case Back:
                note("back");
                driver_->back();
                break;
            case PauseResume: {
                // Mostly a minute or two away, sometimes hours or days (daily rewards, countdowns); now and then a
                // grown-up sets the device clock back while the game is away.
                int r = below(8);
                double away = r == 0 ? -between(3600, 3 * 86400) : r < 3 ? between(3600, 3 * 86400) : between(1, 120);
                note("pause, " + std::string(away < 0 ? "clock set back " + std::to_string(int(-away)) + " s"
                                                      : std::to_string(int(away)) + " s away") + ", resume");
                if (driver_->pause()) {
                    world().wallClock().jump(away);
                    driver_->resume();
                }
                break;
            }
            case Wait:
                break;
        }
        bool input = kind != Wait;
        if (input) ++triesSinceReaction_;
        if (quitOrBroken()) return;
        double settle = between(0.1, 1.5);
        if (!input) note("wait " + std::to_string(settle).substr(0, 4) + " s");
        driver_->wait(settle);
        if (quitOrBroken()) return;
        if (input && (reacted || screenPrint(world()) != before)) reactedNow();
    }

    // Picks a tool up, takes it to one to three spots (or anywhere), rubs it on each a while and lets go. True
    // when the tool followed the finger.
    bool dragTool(const Target& t) {
        // The scenes name a tool's sore spots after it ("Sponge" heals "SpongeSpot0"); a child sees which spots a
        // tool is for, so the finger goes there most of the time.
        std::vector<Vec2> own, any;
        for (auto& sp : spots_) {
            any.push_back(sp.screen);
            if (sp.node->name().rfind(t.node->name(), 0) == 0) own.push_back(sp.screen);
        }
        // Half the time the child does it right: every spot of the tool, long enough.
        bool thorough = !own.empty() && below(2) == 0;
        int stops = thorough ? int(own.size()) : 1 + below(3);
        std::vector<std::pair<Vec2, double>> route;
        std::string plan;
        for (int i = 0; i < stops; ++i) {
            if (thorough) {
                route.push_back({own[i], between(1.5, 3.5)});
                plan += " " + at(own[i]) + " rub " + std::to_string(route.back().second).substr(0, 4) + " s";
                continue;
            }
            int r = below(10);
            const std::vector<Vec2>& pool = !own.empty() && r < 6 ? own : any;
            Vec2 to = !pool.empty() && r < 8 ? pool[below(int(pool.size()))] : randomPoint();
            double hold = between(0.2, 3.5);
            route.push_back({to, hold});
            plan += " " + at(to) + " rub " + std::to_string(hold).substr(0, 4) + " s";
        }
        note("drag tool " + t.node->path() + " " + at(t.screen) + " to" + plan);
        NodeRef tool(t.node);
        Vec3 from = t.node->position();
        if (!driver_->pressAt(ref(t.screen))) return false;
        bool moved = false;
        for (auto& [to, hold] : route) {
            if (!driver_->running()) break;
            driver_->moveToAt(ref(to), between(0.2, 0.6));
            // The phone rings, or the other hand finds the back key, while the tool is held.
            if (int r = below(20); r == 0) {
                note("  pause and resume while holding");
                if (driver_->pause()) driver_->resume();
            } else if (r == 1 && driver_->running()) {
                note("  back while holding");
                driver_->back();
            }
            moved = moved || (tool.get() && (tool.get()->position() - from).length() > 1e-3f);
            // Still or rubbing back and forth around the spot, as a child does both.
            bool still = below(3) == 0;
            for (double rubbed = 0, side = 1; rubbed < hold && driver_->running(); side = -side) {
                double s = between(0.1, 0.3);
                if (still)
                    driver_->wait(s);
                else
                    driver_->nudge({float(side * 60), float(below(3) - 1) * 20}, s);
                rubbed += s;
            }
        }
        if (driver_->running()) driver_->release();
        return moved;
    }

    const MonkeyOptions& o_;
    std::mt19937 rng_;
    DriverOptions driverOptions_;
    std::filesystem::path ownDir_;
    std::unique_ptr<Driver> driver_;
    std::vector<std::regex> expected_;
    std::vector<std::string> errors_;
    size_t errorMark_ = 0;
    int sink_ = 0;
    CrashInfo crash_;
    MonkeyResult result_;
    bool failed_ = false;
    double base_ = 0, lastReaction_ = 0, longestQuiet_ = 0;
    std::string quietestScene_;
    int restarts_ = 0;
    int triesSinceReaction_ = 0;
    std::optional<double> outsideSince_;
    std::set<std::string> tried_;  // paths of the buttons and tools tried since the last reaction
    CrashGuard* guard_ = nullptr;
    std::string lastScene_;
    std::set<std::string> reached_;  // scene:path of every button and tool the finger used
    int width_ = 0, height_ = 0;
    std::vector<WalkItem> walk_;
    std::vector<Target> buttons_, tools_, spots_;
};

}  // namespace

MonkeyResult runMonkey(const MonkeyOptions& options) {
    Monkey m(options);
    return m.run();
}

}  // namespace tw
