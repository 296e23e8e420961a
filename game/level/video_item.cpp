/*
 * Opens a video-locked tool by one of two routes. `UnlockVideoItem` writes the unlock to the store
 * and then calls `open`; the ad-free build calls `open` directly and leaves the store alone. A
 * press starts a short wait and asks for the video, whose reward comes back through
 * `UnlockVideoItem`. Both routes end with the component destroying itself.
 */
#include "game/level/video_item.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/item_drag_script.h"
#include "game/level/taping_item.h"
#include "game/shell/rewarded_video.h"
#include "game/variants/per_game.h"

namespace tw::game {

const VideoItemTraits& videoItemTraits(GameId game) {
    // Hospital, hand and foot have no video tools; their rows are never read.
    static constexpr VideoItemTraits kLocked{.unlockedOnCreation = false};
    static constexpr VideoItemTraits kFree{.unlockedOnCreation = true};
    static constexpr PerGame<VideoItemTraits> table{{GameId::Hospital, kLocked},
                                                    {GameId::Dentist, kFree},
                                                    {GameId::Ear, kLocked},
                                                    {GameId::Hand, kLocked},
                                                    {GameId::Foot, kLocked}};
    return table[game];
}

void VideoItem::describe(TypeBuilder<VideoItem>& t) {
    t.field("toolIndex", &VideoItem::toolIndex)
        .field("canClickOnVideoItem", &VideoItem::canClickOnVideoItem)
        .field("videoItemLockedImage", &VideoItem::videoItemLockedImage)
        .op("UnlockVideoItem", &VideoItem::UnlockVideoItem);
}
TW_REGISTER_GAME_CLASS_IN(VideoItem, "VideoItem", GameId::Dentist, GameId::Ear)

bool VideoItem::unlockedBefore(World& world, int toolIndex) {
    // Without a store the tool counts as still locked.
    KeyValueStore* store = world.store();
    return store && store->getString(storeKey(toolIndex)) == kUnlockWord;
}

void VideoItem::awake() {
    canClickOnVideoItem = true;
    if (videoItemTraits(game()).unlockedOnCreation) UnlockVideoItem();
    else if (!kVideoLocks) open();  // the ad-free build: open, and nothing stored
}

bool VideoItem::onPointerDown(const PointerEvent&) {
    if (unlocked_) return false;
    if (!canClickOnVideoItem) return true;  // a second press this soon asks nothing
    canClickOnVideoItem = false;
    startCoroutine(pressAgainLater(), "PressAgain");
    // The reward may arrive after the tool has gone, so the callback holds a handle and resolves
    // it only then. The wait before the next press runs on its own and does not depend on how the
    // video ends.
    requestRewardedVideo(world(), [ref = Ref<VideoItem>(this)] {
        if (VideoItem* v = ref.get()) v->UnlockVideoItem();
    });
    return true;
}

Task VideoItem::pressAgainLater() {
    co_await wait(kPressWait);
    canClickOnVideoItem = true;
}

void VideoItem::open() {
    // Set first, so that a second unlock arriving before the component is gone returns early.
    unlocked_ = true;
    if (videoItemLockedImage) videoItemLockedImage->setActive(false);
    if (HoldItemOverItem* hold = get<HoldItemOverItem>()) hold->setEnabled(true);
    else if (TapingItem* taping = get<TapingItem>()) taping->setEnabled(true);
    if (ItemDragScript* drag = get<ItemDragScript>()) drag->setEnabled(true);
    // Removing the component also matters to `unlockTools`, which passes over a tool in the row as
    // long as it carries a VideoItem.
    world().destroy(this);
}

void VideoItem::UnlockVideoItem() {
    if (unlocked_) return;  // a video reward and a stored unlock at level start may both arrive
    if (KeyValueStore* store = world().store()) {
        // Tool 3, for example, is stored as "VideoWatched" under "Tool3". A failed save or a
        // missing store is only logged; the tool opens all the same.
        store->setString(storeKey(toolIndex), kUnlockWord);
        if (!store->save()) log::error("VideoItem: the unlock of '", storeKey(toolIndex), "' is kept for the next save");
    } else {
        log::warn("VideoItem '", node().path(), "': no store; the unlock lasts this run only");
    }
    open();
}

}  // namespace tw::game
