#pragma once
// Helpers for the names a behaviour's code uses (TypeBuilder::uses), so the asset check can verify the scenes
// it loads, the sounds it plays and the animator states and parameters it sets.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"

namespace tw::game {

inline void usesScenes(std::vector<NameRef>& out, std::initializer_list<std::string_view> scenes) {
    for (std::string_view s : scenes)
        if (!s.empty()) out.push_back({"scene", std::string(s), nullptr});
}

inline void usesSounds(std::vector<NameRef>& out, std::initializer_list<std::string_view> sounds) {
    for (std::string_view s : sounds)
        if (!s.empty()) out.push_back({"sound", std::string(s), nullptr});
}

// States played on animator (a component; nothing is checked while it is not set).
inline void usesStates(std::vector<NameRef>& out, const Component* animator,
                       std::initializer_list<std::string_view> states) {
    if (!animator) return;
    for (std::string_view s : states) out.push_back({"state", std::string(s), animator});
}

// Parameters set on animator, likewise.
inline void usesParameters(std::vector<NameRef>& out, const Component* animator,
                           std::initializer_list<std::string_view> parameters) {
    if (!animator) return;
    for (std::string_view p : parameters) out.push_back({"parameter", std::string(p), animator});
}

}  // namespace tw::game
