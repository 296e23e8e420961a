#pragma once
// One popup at a time. A popup opened through show() takes the lock (popupOpened, then popupFullyOpened 1.2 s
// later) and holds it until the end of its hide sequence; while it is held every other show() is ignored,
// except the overlay messages — "VideoNotAvailable", and "WatchVideoDialog" where the game's menu traits say so —
// which open over the popup that holds the lock. Closing an overlay in the treatment scene hands the lock to the
// tool picker still open underneath, or gives it back when there is none.
#include <cstdint>

#include "engine/core/coro.h"
#include "engine/core/handle.h"

namespace tw {
class Node;
}

namespace tw::game {

class MenuManager;

class PopupLock {
public:
    static constexpr double kFullyOpenDelay = 1.2;
    static constexpr double kNailPanelHideWait = 0.2;
    static constexpr const char* kVideoNotAvailable = "VideoNotAvailable";
    static constexpr const char* kWatchVideoDialog = "WatchVideoDialog";

    explicit PopupLock(MenuManager& host) : host_(host) {}
    PopupLock(const PopupLock&) = delete;
    PopupLock& operator=(const PopupLock&) = delete;

    NodeRef currentPopUpMenu;  // the popup opened last
    bool popupOpened = false;
    bool popupFullyOpened = false;

    // Opens menu if the lock is free (or menu is an overlay); a null node is logged and ignored.
    void show(Node* menu);
    // Plays the popup's hide and releases the lock after the game's hide wait; a null node is ignored.
    void close(Node* menu);
    // Frees the lock without a hide: the scene starts with no popup up.
    void release();
    // The back key closes the fully open popup, unless the game keeps that one open.
    void closeOnBack();
    bool isOverlay(const Node& menu) const;

private:
    Task fullyOpenAfter(uint64_t serial);
    Task hideSequence(NodeRef menu, uint64_t serial);
    void restoreUnderOverlay();
    void breathParticleActive(bool on);
    void reenableBackButton();

    MenuManager& host_;
    // Bumped whenever a popup takes the lock; a wait or hide started under an older value is stale.
    uint64_t serial_ = 0;
};

}  // namespace tw::game
