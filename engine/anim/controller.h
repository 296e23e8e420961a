#pragma once
// Animator controllers: named states playing clips, bool parameters, transitions.
// File form: assets/animators/<Context>/<Name>.controller.json (see the engine data formats page).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"

namespace tw {

class AssetLibrary;
class Node;

struct AnimState {
    std::string name;
    std::shared_ptr<const Clip> clip;  // never null once parsed
    float speed = 1;
};

struct TransitionCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    bool value = true;
};

struct AnimTransition {
    int from = -1;  // state index; -1 is any state
    int to = -1;
    bool onEnd = false;  // only when the state has played to its end
    std::vector<TransitionCondition> when;
};

struct AnimParameter {
    std::string name;
    bool initial = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // file order is priority order
    int defaultState = 0;
    int stateIndex(std::string_view state) const;      // -1 when absent
    int parameterIndex(std::string_view param) const;  // -1 when absent
};

struct ControllerParse {
    std::shared_ptr<const AnimatorController> controller;  // null when nothing usable was found
    std::vector<std::string> errors;  // "Engine/Popup: state Show: track Panel.alpha: key 2: expected a number"
};

// Parses a controller; what is malformed is reported and left out, the rest stays usable.
// Named clips load through forClips (null: only inline clips work). With forClips, sprite names are
// checked against the library too.
ControllerParse parseController(const nlohmann::json& j, const std::string& name, AssetLibrary* forClips);

// The controller of that name, parsed once per library; errors are logged the first time. Null if unusable.
std::shared_ptr<const AnimatorController> loadController(AssetLibrary& assets, const std::string& name);

// Every authoring error of a controller file and its clips (for the asset check).
std::vector<std::string> validateController(AssetLibrary& assets, const std::string& name);

// Errors of a controller used by an animator on this node: track paths that do not exist under it,
// properties the target cannot take, events no component of the node can receive.
std::vector<std::string> validateAgainst(const AnimatorController& controller, const Node& node);

}  // namespace tw
