#pragma once
// Tooth selection: each choice button of the two tooth popups ("Tooth1Select", "Tooth2Select") puts its
// picture on the rotten tooth of its popup as the new tooth; once both teeth have one, the clamp tool that
// fits them shows its done mark and can be applied to the new teeth.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw::game {

class HoldItemOverItem;
class LevelManager;

// Which of the two teeth got a new one in the current level: kept per level manager, so a new level (a new
// manager) starts with neither.
struct ToothChoices {
    Ref<LevelManager> level;
    bool toothOneSet = false;
    bool toothTwoSet = false;
};
ToothChoices& toothChoices(World& world, GameId game);

class ToothPopup : public Behaviour {
    TW_COMPONENT(ToothPopup)
public:
    Ref<HoldItemOverItem> clampItem;
    NodeRef popup;

    static void describe(TypeBuilder<ToothPopup>& t);
    GameId game() const { return gameOf(*this); }

    void ToothSelected();
    void onEnable() override;

private:
    Node* toothNamed(const char* name) const;
    Node* putChoiceOn(const char* toothName);
};

}  // namespace tw::game
