// Game behaviours used only by the test scenes of tests/assets/scenes/<Game>: a tool shown on its own, without
// a patient's level file to lay it out.
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/level/item_drag_script.h"
#include "game/level/level_manager.h"
#include "game/level/tool_behaviour.h"

namespace tw::game {

// A level manager that takes its phases from the scene and sets up the tools it lists in allItems where they
// stand, as the real one does after placing them; the tool and mini-game test rooms use it.
class TestTreatmentLevel : public LevelManager {
    TW_COMPONENT(TestTreatmentLevel)
public:
    static void describe(TypeBuilder<TestTreatmentLevel>& t) { t.base<LevelManager>(); }

protected:
    bool createLevel() override {
        phaseQuestsCompleted.assign(phaseQuests.size(), 0);
        numberOfPhases = int(phaseQuests.size());
        for (size_t i = 0; i < allItems.size(); ++i) {
            if (!allItems[i]) continue;
            ToolBehaviour* tool = laidOutTool(allItems[i].get());
            if (!tool) continue;
            tool->SetItemAwake();
            if (auto* drag = allItems[i]->get<ItemDragScript>()) drag->ItemDragAwake();
            if (NodeRef* mark = tool->finishedMark(); mark && i < finishedItemsMarkers.size())
                *mark = finishedItemsMarkers[i];
        }
        levelStatics(world(), game()).levelManager = this;
        log::info("Test treatment with ", allItems.size(), " tools");
        return true;
    }
};
TW_REGISTER_AS(TestTreatmentLevel, "TestTreatmentLevel")

}  // namespace tw::game
