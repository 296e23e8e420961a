// The five hospital patients as authored: each treatment lays out 3 + 3 + 3 tools and the dressing, and within a
// phase no two drawn sore spots overlap, so one stroke never treats a spot of another tool; the throat close-up
// darkens the face only in the phase that looks into the throat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/box_collider.h"
#include "game/level/dressing_item.h"
#include "game/level/hold_item_over_item.h"
#include "game/level/level_manager.h"
#include "game/level/tool_behaviour.h"
#include "tests/game/meta/level_select_fixture.h"

namespace tw::game::leveltest {
namespace {

using selecttest::SelectWorld;

struct Box {
    float x0, y0, x1, y1;
    std::string name;
    const ToolBehaviour* tool = nullptr;
};

Box boxOf(const Node& spot, const ToolBehaviour* tool) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f, spot.path(), tool};
    if (const auto* c = spot.get<BoxCollider>())
        for (Vec2 p : c->worldCorners()) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
    return b;
}

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// A prerequisite pair treats the same places one after the other (the ointment where the dirt was).
bool prerequisitePair(const ToolBehaviour* a, const ToolBehaviour* b) {
    auto* first = dynamic_cast<const HoldItemOverItem*>(a);
    auto* second = dynamic_cast<const HoldItemOverItem*>(b);
    if (!first || !second) return false;
    return first->prerequisites.itemThatDependsOnThisItem.get() == second ||
           second->prerequisites.itemThatDependsOnThisItem.get() == first;
}

// The authored treatment scene with the selected patient, after its first frame.
LevelManager* treat(SelectWorld& w, int patient) {
    const nlohmann::json* scene = w.assets.json(AssetKind::Scene, "Hospital/HospitalLevel");
    if (!scene) return nullptr;
    w.scenes.texts["HospitalLevel"] = scene->dump();
    w.g().selectedCharacterIndex = patient;
    w.enter("HospitalLevel");
    return levelStatics(w.world, GameId::Hospital).levelManager.get();
}

TEST(HospitalPatients, EveryTreatmentLaysOutItsToolsAndThePhasesSpotsStayApart) {
    constexpr int kPhases[] = {3, 3, 3, 1};
    for (int patient = 0; patient < 5; ++patient)
        for (uint32_t seed : {1u, 7u, 42u, 1234u, 99991u}) {  // the spots are drawn at random
            SCOPED_TRACE("patient " + std::to_string(patient) + ", seed " + std::to_string(seed));
            SelectWorld w;
            w.world.random().seed(seed);
            LevelManager* lm = treat(w, patient);
            ASSERT_NE(lm, nullptr);
            ASSERT_EQ(lm->thisCharacterItemsIndices.size(), 10u);
            int position = 0;
            for (int phase = 0; phase < 4; ++phase) {
                std::vector<Box> boxes;
                for (int k = 0; k < kPhases[phase]; ++k, ++position) {
                    ToolBehaviour* tool = LevelManager::laidOutTool(lm->toolAtListPosition(position));
                    ASSERT_NE(tool, nullptr) << "list position " << position;
                    const auto* drawn = tool->drawnTargets();
                    ASSERT_TRUE(drawn && !drawn->empty()) << tool->node().path() << " drew no spot";
                    for (const NodeRef& spot : *drawn) boxes.push_back(boxOf(*spot, tool));
                }
                for (size_t i = 0; i < boxes.size(); ++i)
                    for (size_t j = i + 1; j < boxes.size(); ++j) {
                        if (prerequisitePair(boxes[i].tool, boxes[j].tool)) continue;
                        EXPECT_FALSE(overlap(boxes[i], boxes[j]))
                            << "phase " << phase + 1 << ": " << boxes[i].name << " and " << boxes[j].name;
                    }
            }
            EXPECT_EQ(lm->toolAtListPosition(9)->name(), "DressingItem") << "the dressing ends every treatment";
            auto* dressing = lm->toolAtListPosition(9)->get<DressingItem>();
            ASSERT_NE(dressing, nullptr);
            EXPECT_EQ(dressing->lastTwoItems[0].get(), lm->toolAtListPosition(6));
            EXPECT_EQ(dressing->lastTwoItems[1].get(), lm->toolAtListPosition(7));
        }
}

TEST(HospitalPatients, NoTwoPatientsShareATreatment) {
    std::vector<std::vector<int>> lists;
    for (int patient = 0; patient < 5; ++patient) {
        SelectWorld w;
        LevelManager* lm = treat(w, patient);
        ASSERT_NE(lm, nullptr);
        for (const auto& other : lists) EXPECT_NE(other, lm->thisCharacterItemsIndices) << "patient " << patient;
        lists.push_back(lm->thisCharacterItemsIndices);
    }
}

// The throat close-up darkens the face: it is open only for the patient whose treatment looks into the throat,
// and it closes once that phase is left.
TEST(HospitalPatients, TheThroatCloseUpShowsOnlyWhileItsPhaseIsOn) {
    for (int patient = 0; patient < 5; ++patient) {
        SCOPED_TRACE("patient " + std::to_string(patient));
        SelectWorld w;
        LevelManager* lm = treat(w, patient);
        ASSERT_NE(lm, nullptr);
        w.world.step(1.0 / 60);
        Node* exam = w.world.findQuiet("Canvas/PatientArea/Spots/ThroatExam");
        ASSERT_NE(exam, nullptr);
        bool looksInTheThroat = false;
        for (int k = 0; k < 3; ++k)
            looksInTheThroat |= lm->toolAtListPosition(k)->name() == "ThroatTweezers";
        EXPECT_EQ(exam->activeInHierarchy(), looksInTheThroat);
        if (!looksInTheThroat) continue;
        for (int k = 0; k < 3; ++k)
            if (auto* tool = dynamic_cast<HoldItemOverItem*>(LevelManager::laidOutTool(lm->toolAtListPosition(k))))
                tool->targets.itemsDone.assign(tool->targets.targetItems.size(), true);
        lm->NextPhaseClicked();
        w.world.step(1.0 / 60);
        EXPECT_FALSE(exam->activeInHierarchy()) << "left open over the next phase";
    }
}

}  // namespace
}  // namespace tw::game::leveltest
