#pragma once
// A tool that must be earned first: until its mini-game is won it shows a locked picture, and a tap on it opens
// the game's panel instead of picking it up. The won game swaps in the tool's real graphics, and from then on
// it is an ordinary hold-over tool (the potion the child then gives the patient).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw::game {

class HoldItemOverItem;
class ItemDragScript;

// How the games' copies differ.
struct ClickTraits {
    bool pressHonoursLock;  // a tap opens the panel only while the tools are not locked
};
const ClickTraits& clickTraits(GameId game);

class ClickItem : public Behaviour {
    TW_COMPONENT(ClickItem)
public:
    NodeRef actualItemGraphics;
    NodeRef miniGameNotPlayedGraphics;
    bool miniGameCompleted = false;
    NodeRef miniGamePanel;

    static void describe(TypeBuilder<ClickItem>& t);
    GameId game() const { return gameOf(*this); }
    const ClickTraits& traits() const { return clickTraits(game()); }

    void SwapGraphicsWhenMiniGameIsCompleted();
    // The panel closed before the win: the tool can be tapped again.
    void miniGamePanelClosed();
    // True while a tap would open the panel (not yet won, tools not locked).
    bool opensPanelNow() const;

    void start() override;
    bool onPointerDown(const PointerEvent& e) override;

private:
    ItemDragScript* drag() const;
    HoldItemOverItem* tool() const;
};

}  // namespace tw::game
