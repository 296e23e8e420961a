#pragma once
// On a panel that a shelf tool opens and whose own tools finish it (the first-aid kit's): however the panel
// closes — its button, the back key, the close of another popup — the shelf tools are free again and the button
// bar is back, so the child is never left with locked tools and no way on. A panel that goes with its scene is
// left alone.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw::game {

class HoldItemOverItem;

class ToolPanelRelease : public Behaviour {
    TW_COMPONENT(ToolPanelRelease)
public:
    Ref<HoldItemOverItem> item;  // the shelf tool that opens the panel

    static void describe(TypeBuilder<ToolPanelRelease>& t);
    void onDisable() override;
};

}  // namespace tw::game
