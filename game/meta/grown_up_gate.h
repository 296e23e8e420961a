#pragma once
// The grown-up gate: nothing leaves the game (a store page, a web link, an ad) and no reminder is allowed
// without a grown-up's answer first. The gate asks to tap three numbers in an order written out in words
// ("seven, two, nine"), fresh from the run's random source each time: easy for a reader, a wall for a child
// who cannot read yet. A wrong tap or the close button closes it and the action is dropped; the right order
// closes it and runs the action once. The settings' "grownUpGate": false (builds that need no gate) runs every
// action at once.
//
//   GrownUpGate::ask(world(), [url, &w = world()] { if (auto* p = Platform::of(w)) p->openUrl(url); },
//                    "the store page");
//
// The gate is the prefab "Shell/GrownUpGate"; ask() places it over the scene's "Canvas" the first time. Scene
// files use the same gate through a GrownUpAction on a button.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"

namespace tw {
class Random;
class World;
}  // namespace tw

namespace tw::game {

struct GateQuestion {
    std::array<int, 3> digits{};  // 1 to 9, all different
    std::string words() const;    // "seven, two, nine"
};
GateQuestion drawGateQuestion(Random& random);

class GrownUpGate : public Behaviour {
    TW_COMPONENT(GrownUpGate)
public:
    static constexpr const char* kPrefab = "Shell/GrownUpGate";
    static constexpr const char* kNodeName = "GrownUpGate";
    static constexpr const char* kQuestion = "Panel/Question";
    static constexpr const char* kKeys = "Panel/Keys";  // "Key1" to "Key9", each a button
    static constexpr const char* kCloseButton = "Panel/CloseButton";

    static void describe(TypeBuilder<GrownUpGate>& t);

    // Runs `onPassed` once a grown-up answered the gate over the current scene, at once when the build turns
    // the gate off. `what` names the action in the log. False (logged) when the gate cannot be shown: then
    // nothing runs. A second ask while the gate is open replaces the waiting action with a fresh question.
    static bool ask(World& world, std::function<void()> onPassed, std::string_view what);
    static bool required(const World& world);  // the settings keep the gate (also without a platform)

    void awake() override;
    void update() override;  // the back key closes the gate like its close button

    void open(std::function<void()> onPassed, std::string_view what);
    bool isOpen() const { return node().activeSelf() && static_cast<bool>(onPassed_); }
    const GateQuestion& question() const { return question_; }
    // The number keys and the close button.
    void Press(int digit);
    void Close();

private:
    void shut(const char* why);
    GateQuestion question_;
    size_t answered_ = 0;
    std::function<void()> onPassed_;
    std::string what_;
};

// The gate for scene files: placed beside a Button, it holds back the button's onClick bindings until a
// grown-up answered the gate; a click only asks. Listeners that code adds to the button stay ungated.
class GrownUpAction : public Behaviour {
    TW_COMPONENT(GrownUpAction)
public:
    std::string what = "a grown-up's action";  // for the log

    static void describe(TypeBuilder<GrownUpAction>& t);
    void awake() override;
    void Ask();

private:
    std::vector<OpBinding> heldBack_;
};

}  // namespace tw::game
