// The dentist's treatment, played on the shipped "DentistLevel" scene: the mouth that a button opens, the water,
// the phase buttons, the photo and the side tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/box_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/dentist/dentist_level_manager.h"
#include "game/level/hold_item_fixture.h"
#include "game/level/level_description.h"
#include "game/level/side_tool.h"
#include "game/level/video_item.h"
#include "game/minigames/mouth_bacteria/mouth_bacteria.h"
#include "game/shell/global_variables.h"

namespace tw::game::dentisttest {
namespace {

using DentistLM = dentist::LevelManager;

class DentistLevelTest : public ::testing::Test, protected holdtest::TreatmentWorld {
protected:
    DentistLevelTest() : TreatmentWorld(GameId::Dentist, {}) { world.setSceneSource(&library); }

    // Patient 0's treatment: toothbrush and rinse, the drill, the polisher (phases 2, 1, 1).
    DentistLM& enter(int patient = 0) {
        globals(world, GameId::Dentist).selectedCharacterIndex = patient;
        world.loadSceneNow("DentistLevel");
        // The run's sound manager outlives scene loads in the game; here it comes with the treatment.
        Node& sounds = world.createNode("SoundManager");
        sounds.setContext(std::string(contextName(GameId::Dentist)));
        addGameClass(sounds, "SoundManager");
        step();
        return *lm();
    }
    DentistLM* lm() {
        Node* level = world.findQuiet("Canvas/Level");
        return level ? level->get<DentistLM>() : nullptr;
    }
    Node* at(const std::string& path) { return world.findQuiet(path); }
    CanvasGroup* tray() { return at("Canvas/Level/Tray")->get<CanvasGroup>(); }
    void run(double seconds) { step(int(seconds / kStep + 0.5)); }
    void openMouth() {
        lm()->OpenMouth();
        run(1.8);
    }
    SideTool& sideTool(const char* name) { return *at(std::string("Canvas/Level/Tray/SideTools/") + name)->get<SideTool>(); }
};

TEST_F(DentistLevelTest, TheTrayAndTheTeethWaitForTheOpenMouthButtonAndASecondOpeningIsHarmless) {
    DentistLM& level = enter();
    ASSERT_TRUE(level.created());
    run(3);
    EXPECT_EQ(tray()->alpha, 0.0f);
    EXPECT_FALSE(tray()->interactable);
    EXPECT_FALSE(at("Canvas/PatientArea/Spots")->activeSelf()) << "the level never opens the mouth by itself";
    ASSERT_NE(at("Canvas/OpenMouthButton"), nullptr);
    EXPECT_TRUE(at("Canvas/PhaseIndicator/Phase1/Dot2")->activeSelf());
    EXPECT_FALSE(at("Canvas/PhaseIndicator/Phase1/Dot3")->activeSelf()) << "patient 0 has three phases";

    level.OpenMouth();
    level.OpenMouth();  // a double tap on the button
    run(1.8);
    EXPECT_EQ(voices("PressurePumpSound"), 1u);
    EXPECT_EQ(voices("SnowShowelSound"), 1u);
    EXPECT_EQ(at("Canvas/OpenMouthButton"), nullptr);
    EXPECT_EQ(at("Canvas/ItemsCoverImage"), nullptr);
    EXPECT_EQ(at("Canvas/StartHint"), nullptr);
    EXPECT_EQ(tray()->alpha, 1.0f);
    EXPECT_TRUE(tray()->interactable);
    EXPECT_TRUE(at("Canvas/PatientArea/Spots")->activeSelf());
    EXPECT_TRUE(at("Canvas/Level/ButtonsHolder/NextPhaseButton")->activeSelf());
    EXPECT_EQ(state(*level.characterAnimator->node().parent()->child(0)), "CharacterDNormalIdle");

    // The bindings of the opening: the drill treats the two rotten teeth, the sucker takes the water.
    auto* drill = at("Canvas/Level/Tray/Shelf/Items/Drill")->get<HoldItemOverItem>();
    std::set<Node*> drilled;
    for (const NodeRef& t : drill->targets.targetItems) drilled.insert(t.get());
    EXPECT_EQ(drilled, (std::set<Node*>{at("Canvas/PatientArea/Spots/RottenTooth1"),
                                         at("Canvas/PatientArea/Spots/RottenTooth2")}));
    EXPECT_EQ(sideTool("WaterRemovalTool").target.get(), at("Canvas/PatientArea/Spots/WaterRemovalPlace"));
    EXPECT_EQ(level.waterInMouth.get(), at("Canvas/PatientArea/Spots/WaterRemovalPlace"));
}

TEST_F(DentistLevelTest, TheShelfIsLaidOutPhaseByPhaseWithTheToolsKeepingTheirOwnMarks) {
    // Patient 0: phases 2, 1, 1 of toothbrush and rinse, the drill, the polisher; no shared marks in the scene.
    DentistLM& level = enter();
    ASSERT_TRUE(level.created());
    EXPECT_TRUE(level.finishedItemsMarkers.empty());
    struct Place {
        const char* tool;
        float x;
    };
    for (Place p : {Place{"Toothbrush", -110}, Place{"Rinse", 70}, Place{"Drill", 1080}, Place{"Polisher", 2160}}) {
        SCOPED_TRACE(p.tool);
        Node* tool = at(std::string("Canvas/Level/Tray/Shelf/Items/") + p.tool);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->localPosition().x, p.x);
        EXPECT_EQ(tool->localPosition().y, game::LevelManager::kToolY);
        EXPECT_EQ(tool->get<HoldItemOverItem>()->finishing.finishedUsingItemMarkHolder.get(), tool->childNamed("DoneMark"));
    }
    step();
    for (const char* unused : {"Scraper", "Gel", "GermSpray"})
        EXPECT_EQ(at(std::string("Canvas/Level/Tray/Shelf/Items/") + unused), nullptr) << unused;
    EXPECT_EQ(at("Canvas/PatientArea/Spots/GelSpot0"), nullptr) << "an unused tool's spots go with it";
}

// Authoring checks of the eight treatments: each needs the drill (the mouth's opening binds the rotten teeth to
// it), different tool orders, at most the four phases the buttons know, and spots that never cover each other.
TEST_F(DentistLevelTest, EveryPatientIsADifferentTreatmentThatUsesTheDrill) {
    std::set<std::vector<int>> orders;
    for (int patient = 0; patient < 8; ++patient) {
        SCOPED_TRACE(patient);
        auto level = loadLevelDescription(library, patient, GameId::Dentist);
        ASSERT_TRUE(level.has_value());
        const auto& items = level->thisCharacterItemsIndices;
        EXPECT_NE(std::find(items.begin(), items.end(), DentistLM::kRottenTeethTool), items.end());
        EXPECT_LE(level->numberOfPhases, 4);
        EXPECT_TRUE(orders.insert(items).second) << "the same treatment as another patient";
    }
}

TEST_F(DentistLevelTest, NoTwoSpotsInTheMouthOverlap) {
    world.loadSceneNow("DentistLevel");  // every authored spot: the unused go only at the end of the first frame
    Node* spots = at("Canvas/PatientArea/Spots");
    std::vector<BoxCollider*> boxes;
    for (size_t i = 0; i < spots->childCount(); ++i)
        if (auto* box = spots->child(i)->get<BoxCollider>()) {
            box->setEnabled(true);  // the water's box waits for the water
            boxes.push_back(box);
        }
    ASSERT_GE(boxes.size(), 15u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i]->overlaps(*boxes[j])) << boxes[i]->node().name() << " / " << boxes[j]->node().name();
}

TEST_F(DentistLevelTest, TheWaterFillsOnceUntilTheSuckerHasTakenItAway) {
    DentistLM& level = enter();
    openMouth();
    Node* water = at("Canvas/PatientArea/Spots/WaterRemovalPlace");
    auto* box = water->get<BoxCollider>();
    ASSERT_FALSE(box->enabled());
    level.ActivateWaterInMouth();
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(state(*water->child(0)), "WaterFill");
    water->child(0)->get<Animator>()->play("WaterEmpty");
    level.ActivateWaterInMouth();
    EXPECT_EQ(state(*water->child(0)), "WaterEmpty") << "water already there is not filled again";
}

TEST_F(DentistLevelTest, TheNextPhaseButtonSwitchesAtOnce) {
    struct Step {
        int to;
        bool nextShown, previousShown, nextPatientShown;
        const char* slide;
    };
    DentistLM& level = enter();
    openMouth();
    for (Step s : {Step{1, true, true, false, "Phase1To2"}, Step{2, false, true, false, "Phase2To3"},
                   Step{3, false, true, true, "Phase3To4"}, Step{4, false, true, true, "Phase3To4"}}) {
        SCOPED_TRACE(s.to);
        level.NextPhaseClicked();  // no wait: the switch happens in the call
        EXPECT_EQ(level.currentPhase, s.to);
        EXPECT_EQ(at("Canvas/Level/ButtonsHolder/NextPhaseButton")->activeSelf(), s.nextShown);
        EXPECT_EQ(at("Canvas/Level/ButtonsHolder/PreviousPhaseButton")->activeSelf(), s.previousShown);
        EXPECT_EQ(at("Canvas/Level/ButtonsHolder/NextPatientButton")->activeSelf(), s.nextPatientShown);
        EXPECT_EQ(state(*at("Canvas/Level")), s.slide);
    }
    level.NextPhaseClicked();
    EXPECT_EQ(level.currentPhase, 4) << "past the fourth phase nothing moves";
}

TEST_F(DentistLevelTest, ThePhotoHidesThePhaseButtonsShowsTheNextPatientAndIsTakenOnce) {
    DentistLM& level = enter(5);
    openMouth();
    level.CameraButtonPhaseClicked();
    for (const char* b : {"NextPhaseButton", "PreviousPhaseButton", "CameraButton"}) {
        SCOPED_TRACE(b);
        auto* group = at(std::string("Canvas/Level/ButtonsHolder/") + b)->get<CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->interactable);
        EXPECT_FALSE(group->blocksRaycasts) << "the hidden camera button must not catch the next-patient tap";
    }
    EXPECT_TRUE(at("Canvas/Level/ButtonsHolder/NextPatientButton")->activeSelf());
    EXPECT_TRUE(level.photoTaken());
    EXPECT_TRUE(at("Canvas/Photo")->activeSelf());
    EXPECT_EQ(at("Canvas/Photo/Frame/Picture")->get<Image>()->sprite.name, "dentist/patients/portrait5");
    level.CameraButtonPhaseClicked();
    EXPECT_EQ(voices("CameraSound"), 1u) << "one photo per treatment";
}

TEST_F(DentistLevelTest, AVideoRewardWithNoVideoOpensTheMessageAndNothingWaits) {
    DentistLM& level = enter();
    openMouth();
    level.ShowVideoRewardPopup();
    step(30);
    EXPECT_TRUE(at("Canvas/PopUps/VideoRewardPopup")->activeSelf());
    level.WatchVideoReward();
    step(30);
    EXPECT_TRUE(at("Canvas/PopUps/VideoNotAvailable")->activeSelf());
    EXPECT_FALSE(level.videoWatched());
}

TEST_F(DentistLevelTest, ASideToolDroppedOffItsTargetDoesNothing) {
    enter();
    openMouth();
    SideTool& sucker = sideTool("WaterRemovalTool");
    Vec3 home = sucker.node().localPosition();
    sucker.onTriggerEnter(*at("Canvas/PatientArea/Spots/RottenTooth1")->get<BoxCollider>());
    run(0.5);
    EXPECT_FALSE(sucker.doingWork());
    EXPECT_EQ(sucker.node().localPosition(), home);
    EXPECT_TRUE(at("Canvas/Level/ButtonsHolder")->activeSelf());
}

TEST_F(DentistLevelTest, TheWaterSuckerFliesToTheWaterWorksWithTheToolsLockedAndComesHome) {
    DentistLM& level = enter();
    openMouth();
    level.ActivateWaterInMouth();
    SideTool& sucker = sideTool("WaterRemovalTool");
    Node* water = at("Canvas/PatientArea/Spots/WaterRemovalPlace");
    Node* brush = at("Canvas/Level/Tray/Shelf/Items/Toothbrush");
    sucker.onTriggerEnter(*water->get<BoxCollider>());
    run(0.7);  // the flight, about 0.5 s at its speed
    EXPECT_TRUE(sucker.doingWork());
    EXPECT_FALSE(water->get<BoxCollider>()->enabled()) << "the sucker empties the mouth";
    EXPECT_FALSE(at("Canvas/Level/ButtonsHolder")->activeSelf());
    EXPECT_FALSE(at("Canvas/Level/Tray/Shelf/Items")->activeSelf());
    EXPECT_FALSE(brush->get<ItemDragScript>()->enabled());
    EXPECT_FALSE(at("Canvas/Level/Tray/SideTools/MirrorTool")->get<ItemDragScript>()->enabled());
    Vec2 goal = sucker.node().parent()->inverseTransformPoint({water->position().x, water->position().y});
    EXPECT_NEAR(sucker.node().localPosition().x, goal.x, 0.01);
    EXPECT_NEAR(sucker.node().localPosition().y, goal.y, 0.01);
    EXPECT_EQ(state(sucker.node()), "WaterRemovalToolActive");
    EXPECT_EQ(voices("LiquidSuck"), 1u);

    run(sucker.activeAnimationLength);  // the stay, and the frame after it
    EXPECT_FALSE(sucker.doingWork());
    EXPECT_EQ(state(sucker.node()), "WaterRemovalToolIdle");
    EXPECT_TRUE(at("Canvas/Level/ButtonsHolder")->activeSelf());
    EXPECT_TRUE(at("Canvas/Level/Tray/Shelf/Items")->activeSelf());
    EXPECT_TRUE(brush->get<ItemDragScript>()->enabled());
    EXPECT_TRUE(sucker.node().get<ItemDragScript>()->returningToStartPosition) << "it glides home";

    level.ActivateWaterInMouth();
    EXPECT_TRUE(water->get<BoxCollider>()->enabled()) << "the next counted tool fills the mouth again";
}

// Patient 6's germ kit: its close-up holds the popup lock, and the germ lens on it still opens the germ game
// inside the close-up; the germs won with the floss done finish the kit, counted once.
TEST_F(DentistLevelTest, TheGermLensOpensTheGermGameInsideTheOpenCloseUpAndTheWinFinishesTheKit) {
    DentistLM& level = enter(6);
    openMouth();
    level.NextPhaseClicked();  // the kit and the drill are the second phase
    run(1);                    // the shelf slides to it
    const std::string care = "Canvas/PopUps/MouthCarePanel";
    auto drop = [&](Node& tool) {
        auto& h = *tool.get<HoldItemOverItem>();
        ASSERT_FALSE(h.targets.targetItems.empty());
        pressAt(tool);
        h.onTriggerEnter(*h.targets.targetItems[0]->get<BoxCollider>());
        run(0.6);
    };
    Node* kit = at("Canvas/Level/Tray/Shelf/Items/GermKit");
    ASSERT_NE(kit, nullptr);
    drop(*kit);
    ASSERT_TRUE(at(care)->activeSelf());
    Node* floss = at(care + "/AnimationHolder/Row/Floss");
    Node* lens = at(care + "/AnimationHolder/Row/GermLens");
    drop(*lens);
    Node* germs = at(care + "/MouthBacteriaPanel");
    ASSERT_TRUE(germs->activeSelf()) << "the open close-up's lock does not keep the germ game shut";
    EXPECT_TRUE(at(care)->activeSelf());
    EXPECT_FALSE(floss->get<ItemDragScript>()->enabled()) << "the close-up's row waits while the germs are hunted";

    floss->get<HoldItemOverItem>()->targets.itemsDone.assign(1, true);  // flossed before
    Node* root = germs->find("Mouth/Germs");
    for (size_t i = 0; i < 6; ++i) root->child(i)->get<Bacteria>()->BacteriaClicked();
    step();
    auto& kitTool = *kit->get<HoldItemOverItem>();
    EXPECT_TRUE(kitTool.CheckIfAllItemsAreFinished());
    EXPECT_EQ(level.phaseQuestsCompleted[1], 1) << "the kit counts once for its phase";
    EXPECT_EQ(state(*kit->childNamed("DoneMark")), "ItemDoneAnimation");
    EXPECT_TRUE(at(care + "/AnimationHolder/Button/Check")->activeSelf());
}

// Every phase of every patient can be finished with the tools on its shelf row: as many usable tools stand in
// it as it counts, and none of them waits for a video (no video ever plays without an ad network).
TEST_F(DentistLevelTest, EveryPhaseOfEveryPatientHasAsManyUsableToolsAsItCounts) {
    for (int patient = 0; patient < 8; ++patient) {
        SCOPED_TRACE(patient);
        DentistLM& level = enter(patient);
        ASSERT_TRUE(level.created());
        step();
        std::vector<int> usable(level.phaseQuests.size(), 0);
        Node* items = at("Canvas/Level/Tray/Shelf/Items");
        for (auto& tool : items->children()) {
            auto* drag = tool->get<ItemDragScript>();
            if (!drag || !drag->enabled() || !tool->get<HoldItemOverItem>()) continue;
            if (auto* video = tool->get<VideoItem>(); video && video->enabled()) continue;
            int phase = int(std::lround(tool->localPosition().x / float(level.distanceBetweenPhases)));
            ASSERT_GE(phase, 0) << tool->name();
            ASSERT_LT(phase, int(usable.size())) << tool->name();
            ++usable[size_t(phase)];
        }
        for (size_t p = 0; p < usable.size(); ++p) EXPECT_EQ(usable[p], level.phaseQuests[p]) << "phase " << p;
    }
}

}  // namespace
}  // namespace tw::game::dentisttest
