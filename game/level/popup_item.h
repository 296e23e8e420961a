#pragma once
// One entry of a tool's picker popup (a plaster design, a brace, a thermometer's reading). Choosing it puts its
// picture on the target through the tool, finishes or times the tool, gives the other tools back and closes
// the picker. An entry authored as locked shows its watch-video overlay until its slot of "Unlockables" holds
// its marker; a tap on it, overlay or not, never chooses it but asks for a video, and a watched video writes
// the marker and opens the entry for good.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw::game {

class HoldItemOverItem;
class ItemDragScript;

class PopupItem : public Behaviour {
    TW_COMPONENT(PopupItem)
public:
    static constexpr const char* kLockOverlay = "PlasterBGWatchVideo";

    NodeRef itemForThisPopup;  // the tool that opened the picker
    SpriteName popupItemSprite;
    SpriteName popupItemSprite2;  // dentist and ear
    Color popupItemColor;         // dentist and ear colour entries
    bool needsWaitTime = false;   // choosing starts the tool's timed sequence, which then counts it
    float timeWait = 0;
    bool locked = false;
    int lockIndex = 0;  // slot in "Unlockables"
    NodeRef popup;      // the picker this entry belongs to

    static void describe(TypeBuilder<PopupItem>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    void start() override;
    void PopupItemClicked();
    // A rewarded video was watched for this entry.
    void unlockWatched();

private:
    void showOverlay(bool on);
    void chooseForTool(HoldItemOverItem& tool);
    void chooseByName(HoldItemOverItem& tool, ItemDragScript* drag);
    void chooseForSticker();  // the "Color" and "Sticker" entries of the dentist and ear pickers
    void finishOrWait(HoldItemOverItem& tool, bool wait);
    void closePopup();
};

}  // namespace tw::game
