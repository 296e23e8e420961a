// A treatment room without a level file, for the mini-game test scenes: its tools are the ones authored in
// the scene (allItems), laid out where they stand, and its phases are the scene's phaseQuests.
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/tool_behaviour.h"

namespace tw::game {

class MiniGameBenchLevel final : public LevelManager {
    TW_COMPONENT(MiniGameBenchLevel)
public:
    static void describe(TypeBuilder<MiniGameBenchLevel>& t) { t.base<LevelManager>(); }

protected:
    bool createLevel() override {
        phaseQuestsCompleted.assign(phaseQuests.size(), 0);
        numberOfPhases = int(phaseQuests.size());
        levelStatics(world(), game()).levelManager = this;
        for (const NodeRef& item : allItems) {
            if (!item) continue;
            if (ToolBehaviour* tool = laidOutTool(item.get())) tool->SetItemAwake();
            if (auto* drag = item->get<ItemDragScript>()) drag->ItemDragAwake();
        }
        return true;
    }
};
TW_REGISTER_GAME_CLASS_IN(MiniGameBenchLevel, "MiniGameBenchLevel", GameId::Hospital)

}  // namespace tw::game
