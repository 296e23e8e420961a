#pragma once
// Moving between the game's scenes. A plain load refuses a name outside the build list ("Can't load scene: ...")
// and the current scene stays. The loading curtain (the menu manager's loadingHolder: a canvas group whose first
// child carries the curtain animator) closes, blocks input, and 2 s later the scene loads; in the new scene it
// opens again ("LoadingDeparting") and lets input through 1 s later.
#include <string>
#include <string_view>

#include "engine/core/coro.h"

namespace tw {
class Animator;
}

namespace tw::game {

class MenuManager;

class SceneTransition {
public:
    static constexpr double kCurtainSeconds = 2.0;
    static constexpr double kArrivalSeconds = 1.0;
    static constexpr const char* kLoadingArriving = "LoadingArriving";
    static constexpr const char* kLoadingDeparting = "LoadingDeparting";

    explicit SceneTransition(MenuManager& host) : host_(host) {}
    SceneTransition(const SceneTransition&) = delete;
    SceneTransition& operator=(const SceneTransition&) = delete;

    // Loads name now; false (logged) when it cannot.
    bool load(const std::string& name, bool withoutBlocking = false);
    bool inBuildList(const std::string& name) const;
    // Closes the curtain, waits, loads; without a curtain, or with one already on its way, nothing happens.
    void loadBehindCurtain(const std::string& name);
    // The arrival half, started when the manager wakes (only when the previous scene asked for it).
    void arrive();
    bool curtainRunning() const;
    void setCurtainBlocksInput(bool block);
    bool curtainBlocksInput() const;
    Animator* curtainAnimator() const;  // on the loading holder's first child; nullptr when there is none

private:
    Task curtainSequence(std::string sceneName);
    Task arrivalSequence();

    MenuManager& host_;
};

}  // namespace tw::game
