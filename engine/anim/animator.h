#pragma once
// Plays an animator controller on its node: one layer of states, bool parameters, transitions, events.
//
// Evaluates in animate() (after update and sequences) by the frame's game time x speed x state speed.
// Switching the component off freezes it where it is; deactivating the node makes it start over in its
// default state when it comes back (unless keepStateOnDisable), as animators in common engines do.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw {

class Animator : public Component {
    TW_COMPONENT(Animator)
public:
    ControllerName controller;
    float speed = 1;
    bool keepStateOnDisable = false;
    static void describe(TypeBuilder<Animator>& t);

    // Plays a parsed controller directly instead of the named one (tools and tests).
    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controllerData() const { return ctrl_.get(); }

    // Plays a state from its start, also when it is the current one. An inactive or disabled animator
    // remembers the state and starts there when it comes on. Unknown states are logged and ignored.
    void play(std::string_view state) { play(state, 0, 0.0f); }
    void play(std::string_view state, int layer, float normalizedTime);
    bool hasState(std::string_view state) const;
    const std::string& currentStateName() const;
    bool isInState(std::string_view state) const { return currentStateName() == state; }
    // Time in the state over its clip's length; goes past 1 once a clip has played through (and counts
    // loops for looping clips).
    float normalizedTime() const;

    void setBool(std::string_view param, bool value);
    bool getBool(std::string_view param) const;
    // A bool that a transition resets when it fires on it.
    void setTrigger(std::string_view param);
    void resetTrigger(std::string_view param);

    void onEnable() override;
    void onDisable() override;
    void animate() override;
    bool wantsFrames() const override;

private:
    struct Binding {
        NodeRef node;
        long lastKey = -1;  // discrete tracks write when their key changes
        bool warned = false;
    };
    void playByName(const std::string& state) { play(state); }
    void triggerByName(const std::string& param) { setTrigger(param); }
    bool ensureController();
    bool settle();
    void enter(int state, float normalizedTime);
    void bind();
    bool takeTransition(bool atEnd);
    void sample(const Clip& clip, double time);
    void applyTrack(const Track& track, Binding& b, float t);
    void warnTarget(Binding& b, const Node* target, const char* problem);
    void fireEvents(const Clip& clip, double from, double to, bool inclusive);
    void fire(const ClipEvent& e);
    void resetParameters();
    int parameterOrLog(std::string_view param) const;
    void logOnce(const std::string& key, const std::string& message);
    std::string where() const;

    std::shared_ptr<const AnimatorController> ctrl_;
    std::string loadedName_;
    bool loadTried_ = false;
    bool direct_ = false;
    int state_ = -1;
    double time_ = 0;           // seconds in the state, not wrapped
    bool fresh_ = false;        // the entry time's events are still due
    bool needRestart_ = true;   // next time on: start over in the default state
    int pendingState_ = -1;     // play() while off
    float pendingTime_ = 0;
    uint32_t serial_ = 0;       // counts state entries, so events can tell when one of them switched state
    std::vector<char> params_, triggers_;
    bool paramsChanged_ = false;  // since the last animate: a transition may now go
    std::vector<Binding> bindings_;
    std::vector<std::string> logged_;
};

}  // namespace tw
