// Animator controllers: any JSON gives a controller whose indices and clips the animator can trust, or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/anim/controller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // With exceptions turned off, malformed JSON comes back as a discarded value, so only
    // well-formed JSON, of whatever shape, reaches parseController().
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;
    tw::ControllerParse parsed = tw::parseController(j, "Fuzz/Controller", nullptr);
    for (auto& e : parsed.errors)
        if (e.empty()) std::abort();
    const tw::AnimatorController* c = parsed.controller.get();
    if (!c) return 0;
    int states = int(c->states.size());
    int params = int(c->parameters.size());
    if (states == 0 || c->defaultState < 0 || c->defaultState >= states) std::abort();
    for (auto& t : c->transitions) {
        // Only from may be -1, which indexes no state: with 2 states, from spans -1..1 and to
        // spans 0..1.
        if (t.from < -1 || t.from >= states || t.to < 0 || t.to >= states) std::abort();
        // Without onEnd or a condition, nothing would say when the transition is due.
        if (!t.onEnd && t.when.empty()) std::abort();
        for (auto& w : t.when)
            if (w.parameter < 0 || w.parameter >= params) std::abort();
    }
    for (auto& s : c->states) {
        // Written as a negated >= so that NaN, which fails every comparison, aborts too; speed < 0
        // would let it through.
        if (!s.clip || !(s.speed >= 0)) std::abort();
        const tw::Clip& clip = *s.clip;
        for (size_t i = 1; i < clip.events.size(); ++i)
            if (clip.events[i].time < clip.events[i - 1].time) std::abort();
        for (auto& track : clip.tracks) {
            if (track.keys.empty()) std::abort();
            for (size_t i = 1; i < track.keys.size(); ++i)
                if (track.keys[i].time < track.keys[i - 1].time) std::abort();
            // What the animator does with every track each frame.
            float out[4];
            // Covers both sides of the clip as well as its inside: a length of 2 is sampled at -1,
            // 0, 1, 2 and 3, and keyAt() must give a valid index at each.
            for (float t : {-1.0f, 0.0f, clip.length * 0.5f, clip.length, clip.length + 1}) {
                if (track.keyAt(t) >= track.keys.size()) std::abort();
                track.sample(t, out);
            }
        }
    }
    return 0;
}
