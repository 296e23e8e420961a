#pragma once
// A video-locked tool of the ear and dentist games: a press asks for a rewarded video (at most once in
// kPressWait); the watched video unlocks the tool for good: the lock badge goes, the tool's behaviours come
// back, the unlock is stored under "Tool<toolIndex>" and the VideoItem leaves the node. The dentist game
// unlocks every such tool as it is created. The ad-free build opens the others as they are created and stores
// nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw::game {

struct VideoItemTraits {
    bool unlockedOnCreation;
};
const VideoItemTraits& videoItemTraits(GameId game);

class VideoItem : public Behaviour {
    TW_COMPONENT(VideoItem)
public:
    static constexpr double kPressWait = 1.4;
    static constexpr const char* kUnlockWord = "VideoWatched";
    static std::string storeKey(int toolIndex) { return "Tool" + std::to_string(toolIndex); }

    int toolIndex = 0;
    bool canClickOnVideoItem = true;
    NodeRef videoItemLockedImage;

    static void describe(TypeBuilder<VideoItem>& t);
    GameId game() const { return gameOf(*this); }
    // True when the store says this tool's video was watched in an earlier run.
    static bool unlockedBefore(World& world, int toolIndex);

    void UnlockVideoItem();
    void awake() override;
    bool onPointerDown(const PointerEvent& e) override;

private:
    Task pressAgainLater();
    void open();  // the badge goes and the tool's behaviours come back
    bool unlocked_ = false;
};

}  // namespace tw::game
