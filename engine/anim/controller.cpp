/*
 * Turns controller and clip JSON into the AnimatorController and Clip objects the animator plays,
 * gathering problems as texts instead of stopping at the first one. parseController reads
 * parameters, then states with their clips, then the default state, then transitions; that order
 * matters because transitions are stored as indices into the two earlier lists. A Parser carries
 * the shared error list, and its clip() hands each track and event on to its own method, which
 * drops the item if it is malformed. loadController caches and logs the result for play, while
 * validateController runs the same parse and just returns the errors.
 */
#include "engine/anim/controller.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"

namespace tw {

// Exact, case-sensitive match; the first hit wins. The -1 for "absent" is also the value
// AnimTransition::from uses for "any state", so a caller must test the result before storing it.
int AnimatorController::stateIndex(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

// Conditions keep this index instead of the name, so the parameter list must not be reordered once
// transitions have been parsed.
int AnimatorController::parameterIndex(std::string_view param) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == param) return int(i);
    return -1;
}

namespace {
using nlohmann::json;

std::string brief(const json& j) { return detail::jsonBrief(j); }

std::string fmt(float f) { return log::cat(f); }

// Keeps a reference to the caller's error list, so a Parser must not outlive the ControllerParse
// it reports into.
class Parser {
public:
    Parser(std::vector<std::string>& errors, AssetLibrary* assets) : errors_(errors), assets_(assets) {}

    void error(const std::string& where, const std::string& what) { errors_.push_back(where + ": " + what); }

    // Catches misspelt keys that would otherwise be ignored without a word. It just reports; the
    // caller goes on reading the object. obj must be a JSON object, which callers check first,
    // because it.key() throws on an array.
    void unknownKeys(const json& obj, const std::string& where, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) error(where, "unknown key \"" + it.key() + "\"");
        }
    }

    std::shared_ptr<Clip> clip(const json& j, const std::string& where, const std::string& clipName);

private:
    bool keyValue(TrackProperty p, const json& v, Keyframe& k, int& width, std::string& problem);
    void track(const json& j, size_t index, const std::string& where, Clip& clip, std::vector<std::string>& labels);
    void event(const json& j, size_t index, const std::string& where, Clip& clip);

    std::vector<std::string>& errors_;
    // May be null; sprite names are then accepted without a lookup.
    AssetLibrary* assets_;
};

// Both bounds are inclusive: with 2 and 3, [1, 2] and [1, 2, 3] pass while [1] and [1, "2"] do
// not.
bool numbers(const json& v, size_t lo, size_t hi) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

// Fills k.v or k.text from the JSON value and sets width to the number of components used. On
// false, problem says what was expected and the caller adds what it got instead; k must then be
// thrown away.
bool Parser::keyValue(TrackProperty p, const json& v, Keyframe& k, int& width, std::string& problem) {
    switch (p) {
        case TrackProperty::Position:
        case TrackProperty::Scale:
            // The comma expression stores the text and then yields false as the return value.
            if (!numbers(v, 2, 3)) return problem = "expected [x, y] or [x, y, z]", false;
            // The width follows what was written: [1, 2] gives 2, so v[2] stays 0 and is not
            // counted as a z.
            width = int(v.size());
            for (size_t i = 0; i < v.size(); ++i) k.v[i] = v[i].get<float>();
            return true;
        case TrackProperty::AnchoredPosition:
            if (!numbers(v, 2, 2)) return problem = "expected [x, y]", false;
            width = 2;
            k.v[0] = v[0].get<float>();
            k.v[1] = v[1].get<float>();
            return true;
        case TrackProperty::PositionX:
        case TrackProperty::PositionY:
        case TrackProperty::Rotation:
        case TrackProperty::Alpha:
        case TrackProperty::Fill:
            if (!v.is_number()) return problem = "expected a number", false;
            width = 1;
            k.v[0] = v.get<float>();
            return true;
        case TrackProperty::Color: {
            bool ok = false;
            Color c = parseColor(v, ok);
            if (!ok) return problem = "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])", false;
            width = 4;
            k.v[0] = c.r, k.v[1] = c.g, k.v[2] = c.b, k.v[3] = c.a;
            return true;
        }
        case TrackProperty::Sprite:
            if (!v.is_string()) return problem = "expected a sprite name", false;
            k.text = v.get<std::string>();
            // An empty name is accepted as a key without asking the library.
            if (assets_ && !k.text.empty() && !assets_->exists(AssetKind::Sprite, k.text))
                return problem = "no sprite '" + k.text + "'", false;
            width = 0;
            return true;
        case TrackProperty::Active:
        case TrackProperty::Interactable:
            if (!v.is_boolean()) return problem = "expected true or false", false;
            width = 1;
            // Flags share the v array with the numeric properties, as 1 or 0.
            k.v[0] = v.get<bool>() ? 1.0f : 0.0f;
            return true;
    }
    // Reached only by a value outside the enum, since each named property returns above.
    return false;
}

// Reads one track and appends it to the clip only if all its keys were good. clip.length must be
// set before the call when the file states one, because key times are checked against it. labels
// is shared by the tracks of one clip to find duplicates.
void Parser::track(const json& j, size_t index, const std::string& where, Clip& clip,
                   std::vector<std::string>& labels) {
    // Messages use the track's index until its property is known, and its label after that.
    std::string at = where + "track " + std::to_string(index);
    if (!j.is_object()) return error(at, "expected an object, got " + brief(j));
    Track t;
    if (j.contains("path")) {
        if (!j["path"].is_string()) return error(at, "path: expected a text, got " + brief(j["path"]));
        t.path = j["path"].get<std::string>();
    }
    if (!j.contains("property")) return error(at, "no \"property\"");
    const json& prop = j["property"];
    if (!prop.is_string() || !parseTrackProperty(prop.get<std::string>(), t.property))
        return error(at, "property " + brief(prop) +
                             " is not one of position, positionX, positionY, anchoredPosition, rotation, scale, "
                             "alpha, color, sprite, active, fill");
    at = where + "track " + t.label();
    // The label joins path and property, so two "Panel.alpha" tracks clash while "Panel.alpha" and
    // "Panel.color" do not. It is recorded before the keys are read, so a duplicate is reported
    // even when the first track is dropped later.
    if (std::find(labels.begin(), labels.end(), t.label()) != labels.end())
        return error(at, "animated by two tracks");
    labels.push_back(t.label());
    unknownKeys(j, at, {"path", "property", "curve", "keys"});
    if (j.contains("curve")) {
        const json& c = j["curve"];
        // A curve that is not a text becomes "", matches no name and ends in the error below.
        std::string s = c.is_string() ? c.get<std::string>() : "";
        if (s == "linear") t.curve = Curve::Linear;
        else if (s == "step") t.curve = Curve::Step;
        else if (s == "smooth") t.curve = Curve::Smooth;
        else return error(at, "curve " + brief(c) + " is not one of linear, step, smooth");
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return error(at, "expected \"keys\": a list of [time, value]");
    const json& keys = j["keys"];
    // -1 means that no key has given a width yet; 0 cannot serve, as it is the width of a sprite
    // key.
    int width = -1;
    // A faulty key does not end the loop, so one pass reports the faults of all keys before the
    // track is dropped.
    bool bad = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kat = at + ": key " + std::to_string(i);
        const json& kj = keys[i];
        if (!kj.is_array() || kj.size() != 2) {
            error(kat, "expected [time, value], got " + brief(kj));
            bad = true;
            continue;
        }
        Keyframe k;
        if (!kj[0].is_number() || kj[0].get<float>() < 0) {
            error(kat, "time: expected a number from 0, got " + brief(kj[0]));
            bad = true;
            continue;
        }
        k.time = kj[0].get<float>();
        std::string problem;
        int w = 0;
        if (!keyValue(t.property, kj[1], k, w, problem)) {
            // The missing-sprite message already names the value, so "got" is left off. The test
            // depends on the wording in keyValue(); change both together.
            if (problem.rfind("no sprite", 0) == 0) error(kat, problem);
            else error(kat, problem + ", got " + brief(kj[1]));
            bad = true;
            continue;
        }
        // Keys of one track must agree, as the track stores a single width: [0, 0] followed by [1,
        // 1, 1] is refused with "has 3 components where the first key has 2".
        if (width >= 0 && w != width) {
            error(kat, "has " + std::to_string(w) + " components where the first key has " + std::to_string(width));
            bad = true;
            continue;
        }
        width = w;
        // Equal times are allowed, so two keys at 1.0 can make a jump; only a step backwards is
        // refused. This keeps the ascending order that Track promises.
        if (!t.keys.empty() && k.time < t.keys.back().time) {
            error(kat, "time " + fmt(k.time) + " comes before the previous key's " + fmt(t.keys.back().time));
            bad = true;
            continue;
        }
        // The small tolerance absorbs float rounding: with a length of 2, a key at 2.00005 passes
        // and one at 2.001 does not. A length of 0 skips the check.
        if (clip.length > 0 && k.time > clip.length + 1e-4f) {
            error(kat, "time " + fmt(k.time) + " is past the clip's length " + fmt(clip.length));
            bad = true;
            continue;
        }
        t.keys.push_back(std::move(k));
    }
    if (bad || t.keys.empty()) return;  // a half-read track would animate something the author did not write
    // Sprite keys report width 0, and the stored width is raised to 1.
    t.width = std::max(width, 1);
    clip.tracks.push_back(std::move(t));
}

// Reads one timed operation call and appends it to the clip, or reports it and leaves the clip
// unchanged. Whether a component offers the operation is not known here; validateAgainst checks
// that against a node.
void Parser::event(const json& j, size_t index, const std::string& where, Clip& clip) {
    std::string at = where + "event " + std::to_string(index);
    if (!j.is_object()) return error(at, "expected an object, got " + brief(j));
    ClipEvent e;
    if (!j.contains("op") || !j["op"].is_string() || j["op"].get<std::string>().empty())
        return error(at, "expected \"op\": the name of an operation");
    e.op = j["op"].get<std::string>();
    at = where + "event " + e.op;
    unknownKeys(j, at, {"time", "op", "arg"});
    if (!j.contains("time") || !j["time"].is_number() || j["time"].get<float>() < 0)
        return error(at, "expected \"time\": a number from 0");
    e.time = j["time"].get<float>();
    if (clip.length > 0 && e.time > clip.length + 1e-4f)
        return error(at, "time " + fmt(e.time) + " is past the clip's length " + fmt(clip.length));
    if (j.contains("arg")) {
        const json& a = j["arg"];
        // The JSON type picks the argument's type. Integers must be tested before numbers in
        // general, because is_number() is true for both: 3 becomes an int, 3.0 a float. A null,
        // like a missing "arg", leaves the default argument.
        if (a.is_boolean()) e.arg = a.get<bool>();
        else if (a.is_number_integer()) e.arg = a.get<int>();
        else if (a.is_number()) e.arg = a.get<float>();
        else if (a.is_string()) e.arg = a.get<std::string>();
        else if (!a.is_null()) return error(at, "arg: expected true/false, a number or a text, got " + brief(a));
    }
    clip.events.push_back(std::move(e));
}

// Returns null only when j is not an object; otherwise a clip comes back even if some of its parts
// were reported and dropped. Length is read before tracks and events because both check their
// times against it. clipName is empty for a clip written inside its controller.
std::shared_ptr<Clip> Parser::clip(const json& j, const std::string& where, const std::string& clipName) {
    if (!j.is_object()) {
        error(where, "expected a clip object, got " + brief(j));
        return nullptr;
    }
    std::string prefix = where + ": ";
    auto c = std::make_shared<Clip>();
    c->name = clipName;
    unknownKeys(j, where, {"length", "loop", "tracks", "events"});
    bool hasLength = j.contains("length");
    if (hasLength) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0)
            error(where, "length: expected a number from 0, got " + brief(j["length"]));
        else c->length = j["length"].get<float>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) error(where, "loop: expected true or false, got " + brief(j["loop"]));
        else c->loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) error(where, "tracks: expected a list, got " + brief(j["tracks"]));
        else {
            // Lives for the whole clip, so that a track can be compared with the ones before it.
            std::vector<std::string> labels;
            for (size_t i = 0; i < j["tracks"].size(); ++i) track(j["tracks"][i], i, prefix, *c, labels);
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) error(where, "events: expected a list, got " + brief(j["events"]));
        else
            for (size_t i = 0; i < j["events"].size(); ++i) event(j["events"][i], i, prefix, *c);
    }
    // Events may be written in any order, unlike keys, which are refused when out of order. The
    // stable sort keeps file order among events of the same time.
    std::stable_sort(c->events.begin(), c->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // back() is valid here because track() stores no track without keys. Tracks ending at 0.5 and
    // 0.8 with an event at 1.2 give a length of 1.2.
    if (!hasLength) {
        // Without a stated length the clip lasts until its last key or event.
        for (auto& t : c->tracks) c->length = std::max(c->length, t.keys.back().time);
        for (auto& e : c->events) c->length = std::max(c->length, e.time);
    }
    return c;
}

}  // namespace

// The controller stays null when the root is not an object, when there is no usable "states"
// object, or when no state survives. In other cases it is returned along with any errors, so
// callers must look at both results separately.
ControllerParse parseController(const nlohmann::json& j, const std::string& name, AssetLibrary* forClips) {
    ControllerParse out;
    Parser p(out.errors, forClips);
    if (!j.is_object()) {
        p.error(name, "expected an object, got " + brief(j));
        return out;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    p.unknownKeys(j, name, {"parameters", "default", "states", "transitions"});

    if (j.contains("parameters")) {
        const json& params = j["parameters"];
        if (!params.is_object()) p.error(name, "parameters: expected an object of name: true/false");
        else
            for (auto it = params.begin(); it != params.end(); ++it) {
                if (!it.value().is_boolean()) {
                    p.error(name + ": parameter " + it.key(), "expected true or false, got " + brief(it.value()));
                    continue;
                }
                // Transitions look parameters up by name further down, so this list has to be
                // complete first. A parameter dropped here makes conditions that use it fail with
                // "no parameter".
                c->parameters.push_back({it.key(), it.value().get<bool>()});
            }
    }

    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty()) {
        p.error(name, "expected \"states\": an object of name: { \"clip\": ... }");
        return out;
    }
    // nlohmann::json keeps object keys sorted, so states are stored by name and not in file order.
    // Indices count the states that survive: if "Hide" is dropped, "Show" moves from 1 to 0.
    for (auto it = j["states"].begin(); it != j["states"].end(); ++it) {
        std::string at = name + ": state " + it.key();
        const json& s = it.value();
        if (!s.is_object()) {
            p.error(at, "expected an object, got " + brief(s));
            continue;
        }
        p.unknownKeys(s, at, {"clip", "speed"});
        AnimState st;
        st.name = it.key();
        // A bad speed is reported but does not cost the state; it keeps the default of 1.
        if (s.contains("speed")) {
            if (!s["speed"].is_number() || s["speed"].get<float>() < 0)
                p.error(at, "speed: expected a number from 0, got " + brief(s["speed"]));
            else st.speed = s["speed"].get<float>();
        }
        if (!s.contains("clip")) {
            p.error(at, "no \"clip\"");
            continue;
        }
        const json& cj = s["clip"];
        // A text names a clip in the library; any other value is parsed in place as an inline
        // clip.
        if (cj.is_string()) {
            std::string clipName = cj.get<std::string>();
            std::string cat = at + ": clip " + clipName;
            if (!forClips) {
                p.error(cat, "no asset library to load it from");
                continue;
            }
            if (!forClips->exists(AssetKind::Clip, clipName)) {
                p.error(at, "no clip '" + clipName + "'");
                continue;
            }
            const json* file = forClips->json(AssetKind::Clip, clipName);
            if (!file) {
                p.error(cat, "not valid JSON");
                continue;
            }
            st.clip = p.clip(*file, cat, clipName);
        } else {
            st.clip = p.clip(cj, at, "");
        }
        // Leaving out states without a clip keeps AnimState::clip non-null, which validateAgainst
        // relies on when it dereferences it. Transitions that name a dropped state are then
        // reported as well.
        if (st.clip) c->states.push_back(std::move(st));
    }
    if (c->states.empty()) return out;

    // Without a valid default the index stays 0, the first state kept. The count below is of
    // states as written, so a file with two states needs a "default" even if one of them was
    // dropped, while a lone state needs none.
    if (j.contains("default")) {
        const json& d = j["default"];
        int idx = d.is_string() ? c->stateIndex(d.get<std::string>()) : -1;
        if (idx < 0) p.error(name, "default: no state " + brief(d));
        else c->defaultState = idx;
    } else if (j["states"].size() > 1) {
        p.error(name, "no \"default\" state");
    }

    if (j.contains("transitions")) {
        const json& ts = j["transitions"];
        if (!ts.is_array()) p.error(name, "transitions: expected a list, got " + brief(ts));
        // The array test in the condition skips the loop for a malformed list without returning,
        // so the parameters and states already read are still delivered.
        for (size_t i = 0; ts.is_array() && i < ts.size(); ++i) {
            std::string at = name + ": transition " + std::to_string(i);
            const json& t = ts[i];
            if (!t.is_object()) {
                p.error(at, "expected an object, got " + brief(t));
                continue;
            }
            p.unknownKeys(t, at, {"from", "to", "when", "onEnd"});
            AnimTransition tr;
            // Collects failures instead of leaving early, so a bad "from", "to" and "when" of one
            // transition are reported together.
            bool ok = true;
            // A missing key reads as null, which is no text and so is reported as an unknown
            // state.
            const json from = t.value("from", json());
            // "*" has to be handled before the lookup, because there -1 would mean that the state
            // was not found.
            if (from == "*") tr.from = -1;
            else if (!from.is_string() || (tr.from = c->stateIndex(from.get<std::string>())) < 0) {
                p.error(at, "from: no state " + brief(from) + " (use \"*\" for any state)");
                ok = false;
            }
            const json to = t.value("to", json());
            if (!to.is_string() || (tr.to = c->stateIndex(to.get<std::string>())) < 0) {
                p.error(at, "to: no state " + brief(to));
                ok = false;
            }
            if (t.contains("onEnd")) {
                if (!t["onEnd"].is_boolean()) {
                    p.error(at, "onEnd: expected true or false, got " + brief(t["onEnd"]));
                    ok = false;
                } else tr.onEnd = t["onEnd"].get<bool>();
            }
            if (t.contains("when")) {
                const json& w = t["when"];
                if (!w.is_object()) {
                    p.error(at, "when: expected an object of parameter: true/false, got " + brief(w));
                    ok = false;
                } else
                    for (auto it = w.begin(); it != w.end(); ++it) {
                        int pi = c->parameterIndex(it.key());
                        if (pi < 0) {
                            p.error(at, "when: no parameter '" + it.key() + "'");
                            ok = false;
                        } else if (!it.value().is_boolean()) {
                            p.error(at, "when: " + it.key() + ": expected true or false, got " + brief(it.value()));
                            ok = false;
                        } else tr.when.push_back({pi, it.value().get<bool>()});
                    }
            }
            // A transition needs something to trigger it: {"from": "A", "to": "B", "onEnd": false}
            // is refused. Testing ok first avoids a second message when a bad "when" has left the
            // list empty.
            if (ok && !tr.onEnd && tr.when.empty()) {
                p.error(at, "needs \"when\" or \"onEnd\"");
                ok = false;
            }
            // Appended in file order, which is the order of priority.
            if (ok) c->transitions.push_back(std::move(tr));
        }
    }
    out.controller = std::move(c);
    return out;
}

// The "controller:" prefix keeps these entries apart from other things cached under the same name.
// Errors are logged but do not block use: whatever parseController could keep is returned.
std::shared_ptr<const AnimatorController> loadController(AssetLibrary& assets, const std::string& name) {
    return assets.cached<AnimatorController>("controller:" + name, [&]() -> std::shared_ptr<const AnimatorController> {
        if (!assets.exists(AssetKind::Controller, name)) {
            log::error("Animator controller '", name, "' not found");
            return nullptr;
        }
        const json* j = assets.json(AssetKind::Controller, name);
        if (!j) return nullptr;  // the library said why
        ControllerParse parsed = parseController(*j, name, &assets);
        for (auto& e : parsed.errors) log::error(e);
        return parsed.controller;
    });
}

// Goes around cached(), so the errors are returned even when the controller was loaded earlier.
// The JSON document itself still comes from the library.
std::vector<std::string> validateController(AssetLibrary& assets, const std::string& name) {
    if (!assets.exists(AssetKind::Controller, name)) return {name + ": no such animator controller"};
    const json* j = assets.json(AssetKind::Controller, name);
    if (!j) return {name + ": not valid JSON"};
    return parseController(*j, name, &assets).errors;
}

}  // namespace tw
