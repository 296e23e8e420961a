// The ear treatment on its shipped scene and level file: the shelf each patient gets, the mouth opening, the
// phases that move on by themselves with the five done marks, the ear zooms and the photo at the end.
#include <gtest/gtest.h>

#include <memory>

#include "app/driver.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/canvas.h"
#include "game/ear/ear_level_manager.h"
#include "game/level/item_drag_script.h"
#include "game/level/tool_behaviour.h"
#include "game/shell/global_variables.h"

namespace tw::game::EarDoctor {
namespace {

constexpr int kPatients = 8;
constexpr int kPhaseStart[] = {0, 3, 8, 13, 14};  // list positions of each phase's tools

class EarLevel {
public:
    explicit EarLevel(int patient) {
        DriverOptions o;
        o.pixels = false;
        o.loadStartScene = false;
        driver = std::make_unique<Driver>(o);
        EXPECT_TRUE(driver->started()) << driver->error();
        globals(world(), GameId::Ear).selectedCharacterIndex = patient;
        EXPECT_TRUE(driver->loadScene("EarDoctorLevel")) << driver->error();
        lm = dynamic_cast<LevelManager*>(levelStatics(world(), GameId::Ear).levelManager.get());
    }
    World& world() { return driver->world(); }
    Node* at(const std::string& path) { return world().findQuiet(path); }
    std::string state(const std::string& path) {
        Node* n = at(path);
        auto* a = n ? n->get<Animator>() : nullptr;
        return a ? a->currentStateName() : "<none>";
    }
    void wait(double s) { ASSERT_TRUE(driver->wait(s)); }
    // Every task of the current phase done, as its tools report them.
    void finishPhase() {
        int p = lm->currentPhase;
        for (int k = lm->phaseQuestsCompleted[size_t(p)]; k < lm->phaseQuests[size_t(p)]; ++k) lm->completeToolTask();
    }
    Node* marker(int i) { return lm->finishedItemsMarkers[size_t(i)].get(); }

    std::unique_ptr<Driver> driver;
    LevelManager* lm = nullptr;
};

// With no ad network a video-locked tool could never be used: every phase of every patient must be finishable
// with the tools that are on its shelf and can be picked up, each on spots of its own that overlap no other.
TEST(EarLevel, EveryPhaseOfEveryPatientCanBeFinishedWithItsOwnToolsOnSpotsThatNeverOverlap) {
    for (int patient = 0; patient < kPatients; ++patient) {
        SCOPED_TRACE("patient " + std::to_string(patient));
        EarLevel s(patient);
        ASSERT_NE(s.lm, nullptr) << "the ear manager registered";
        ASSERT_EQ(s.lm->thisCharacterItemsIndices.size(), 14u);
        ASSERT_EQ(s.lm->phaseQuests, (std::vector<int>{3, 5, 5, 1}));
        std::vector<const Node*> spots;
        for (int p = 0; p < 4; ++p)
            for (int k = kPhaseStart[p]; k < kPhaseStart[p + 1]; ++k) {
                Node* tool = s.lm->toolAtListPosition(k);
                ToolBehaviour* behaviour = game::LevelManager::laidOutTool(tool);
                ASSERT_NE(behaviour, nullptr) << "list position " << k;
                auto* drag = tool->get<ItemDragScript>();
                ASSERT_NE(drag, nullptr);
                EXPECT_TRUE(drag->isActiveAndEnabled() && drag->acceptsPress()) << tool->name();
                ASSERT_NE(behaviour->candidateTargets(), nullptr);
                for (const NodeRef& spot : *behaviour->candidateTargets())
                    if (spot) spots.push_back(spot.get());
            }
        for (size_t i = 0; i < spots.size(); ++i)
            for (size_t j = i + 1; j < spots.size(); ++j) {
                Vec3 a = spots[i]->position(), b = spots[j]->position();
                Vec2 sa = spots[i]->get<BoxCollider>()->size, sb = spots[j]->get<BoxCollider>()->size;
                float scale = spots[i]->lossyScale().x;
                bool apart = std::abs(a.x - b.x) >= (sa.x + sb.x) / 2 * scale ||
                             std::abs(a.y - b.y) >= (sa.y + sb.y) / 2 * scale;
                EXPECT_TRUE(apart) << spots[i]->name() << " and " << spots[j]->name();
            }
    }
}

TEST(EarLevel, TheShelfStandsLowerForOneAndTwoToolsAndTheFirstPhaseTakesTheSharedMarks) {
    EarLevel s(0);
    for (int k = 0; k < 14; ++k) {
        float y = k == 13 ? LevelManager::kToolY : LevelManager::kManyToolsY;
        EXPECT_FLOAT_EQ(s.lm->toolAtListPosition(k)->localPosition().y, y) << k;
    }
    for (int k = 0; k < 3; ++k) {
        Node* tool = s.lm->toolAtListPosition(k);
        NodeRef* mark = game::LevelManager::laidOutTool(tool)->finishedMark();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->get(), s.marker(k)) << k;
        EXPECT_FLOAT_EQ(s.marker(k)->localPosition().x, tool->localPosition().x + LevelManager::kMarkerDx);
        EXPECT_FLOAT_EQ(s.marker(k)->localPosition().y, LevelManager::kMarkerY);
    }
}

TEST(EarLevel, TheMouthOpensBeforeTheToolsCanBeTaken) {
    EarLevel s(1);
    auto* tray = s.at("Canvas/Level/Shelf")->get<CanvasGroup>();
    EXPECT_FLOAT_EQ(tray->alpha, 0) << "hidden until the mouth is open";
    EXPECT_FALSE(tray->interactable);
    EXPECT_NE(s.at("Canvas/Level/Shelf/ItemsCoverImage"), nullptr);
    EXPECT_TRUE(s.at("Canvas/PatientArea/Injuries/Spots")->activeInHierarchy()) << "the injuries show at once";
    EXPECT_FALSE(s.at("Canvas/Level/SideTools")->activeInHierarchy()) << "no side tool before the mouth is open";
    s.wait(1.5);
    EXPECT_EQ(s.state("Canvas/Level/Shelf"), "ShowItems");
    EXPECT_NE(s.at("Canvas/Level/Shelf/ItemsCoverImage"), nullptr) << "the cover goes 1.64 s after the start";
    s.wait(0.3);
    EXPECT_EQ(s.at("Canvas/Level/Shelf/ItemsCoverImage"), nullptr);
    EXPECT_FLOAT_EQ(tray->alpha, 1);
    EXPECT_TRUE(tray->interactable);
    EXPECT_TRUE(s.at("Canvas/Level/SideTools")->activeInHierarchy()) << "the side tools come with the tray";
}

// Each side tool flies onto its own target, works there with the shelf and the other side tool locked and the
// buttons hidden, then comes home and everything can be taken again; it counts for no phase.
TEST(EarLevel, EachSideToolWorksOnItsTargetWithTheOtherToolsLockedAndComesHome) {
    const struct {
        const char* tool;
        const char* other;
        const char* target;
    } cases[] = {
        {"TongueDepressorTool", "NoseAspiratorTool", "Canvas/PatientArea/ThroatPlace"},
        {"NoseAspiratorTool", "TongueDepressorTool", "Canvas/PatientArea/NosePlace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        EarLevel s(3);
        s.wait(1.8);
        const std::string sides = "Canvas/Level/SideTools/";
        Node* tool = s.at(sides + c.tool);
        ASSERT_NE(tool, nullptr);
        Vec3 home = tool->localPosition();
        auto drag = [&](const std::string& path) { return s.at(path)->get<ItemDragScript>()->isActiveAndEnabled(); };
        Node* shelfTool = s.lm->toolAtListPosition(0);
        ASSERT_TRUE(s.driver->press(sides + c.tool));
        ASSERT_TRUE(s.driver->moveTo(c.target, 0.3));
        s.wait(0.5);
        ASSERT_TRUE(s.driver->release());
        EXPECT_EQ(s.state(sides + c.tool), std::string(c.tool) + "Active");
        EXPECT_FALSE(shelfTool->get<ItemDragScript>()->isActiveAndEnabled());
        EXPECT_FALSE(drag(sides + c.other));
        EXPECT_FALSE(s.at("Canvas/Level/ButtonsHolder")->activeSelf());
        s.wait(2.5);
        EXPECT_EQ(s.state(sides + c.tool), std::string(c.tool) + "Idle");
        EXPECT_TRUE(shelfTool->get<ItemDragScript>()->isActiveAndEnabled());
        EXPECT_TRUE(drag(sides + c.other));
        EXPECT_TRUE(drag(sides + c.tool));
        EXPECT_TRUE(s.at("Canvas/Level/ButtonsHolder")->activeSelf());
        EXPECT_NEAR(tool->localPosition().x, home.x, 1) << "home again";
        EXPECT_NEAR(tool->localPosition().y, home.y, 1);
        EXPECT_EQ(s.lm->phaseQuestsCompleted[0], 0) << "a side tool counts for no phase";
    }
}

TEST(EarLevel, AFinishedPhaseMovesOnByItselfAndHandsTheFiveMarksToItsTools) {
    EarLevel s(2);
    s.wait(2);
    EXPECT_FALSE(s.at("Canvas/Level/ButtonsHolder/NextPhaseButton")->activeSelf());
    struct Step {
        int phase;
        const char* slide;
        int firstPosition, tools;
    };
    for (Step step : {Step{0, "Phase1To2", 3, 5}, Step{1, "Phase2To3", 8, 5}, Step{2, "Phase3To4", 13, 1}}) {
        SCOPED_TRACE(step.slide);
        s.finishPhase();
        EXPECT_FALSE(s.at("Canvas/Level/ButtonsHolder/NextPhaseButton")->activeSelf()) << "no button: it moves itself";
        s.wait(0.45);
        EXPECT_EQ(s.lm->currentPhase, step.phase) << "half a second first";
        s.wait(0.1);
        EXPECT_EQ(s.lm->currentPhase, step.phase + 1);
        EXPECT_EQ(s.state("Canvas/Level"), step.slide);
        for (int i = 0; i < step.tools; ++i) {
            Node* tool = s.lm->toolAtListPosition(step.firstPosition + i);
            NodeRef* mark = game::LevelManager::laidOutTool(tool)->finishedMark();
            if (game::LevelManager::laidOutTool(tool)->toolKind() != ToolBehaviour::Kind::HoldOver) continue;
            EXPECT_EQ(mark->get(), s.marker(i)) << tool->name();
            EXPECT_EQ(s.state(s.marker(i)->path()), "ItemNotDone");
        }
        s.wait(0.2);
        EXPECT_TRUE(s.at("Canvas/PhaseIndicator/Phase" + std::to_string(step.phase + 2))->activeSelf());
    }
}

TEST(EarLevel, TheLastToolZoomsOutAndTheSmallEarFollows) {
    EarLevel s(3);
    s.wait(2);
    s.finishPhase();
    s.wait(0.6);
    s.lm->PlayEarZoomAnimation();
    s.wait(0.95);
    EXPECT_EQ(s.state("Canvas/PatientArea/EarHolder/AnimationHolder"), "EarHidden");
    s.wait(0.1);
    EXPECT_EQ(s.state("Canvas/PatientArea/EarHolder/AnimationHolder"), "BigEarAnimation");
    s.finishPhase();
    s.wait(0.6);
    s.finishPhase();
    s.wait(0.55);
    EXPECT_EQ(s.state("Canvas/PatientArea/CharacterHolder"), "CharacterZoomOutAnimation");
    EXPECT_EQ(s.state("Canvas/PatientArea/EarHolder/AnimationHolder"), "BigEarAnimation");
    s.wait(0.7);
    EXPECT_EQ(s.state("Canvas/PatientArea/EarHolder/AnimationHolder"), "SmallEarAnimation");
}

TEST(EarLevel, TheBackButtonInTheFirstPhaseChangesNothing) {
    EarLevel s(4);
    s.wait(2);
    s.lm->PreviousPhaseClicked();
    s.wait(0.2);
    EXPECT_EQ(s.lm->currentPhase, 0);
    EXPECT_EQ(s.state("Canvas/Level"), "PhaseIdle");
}

TEST(EarLevel, ThePhotoPhaseEndsTheTreatmentOnceAndItsPhotoStaysInMemory) {
    EarLevel s(5);
    s.wait(2);
    s.lm->TakePhoto();
    EXPECT_FALSE(photoState(s.world()).taken) << "no photo before the treatment is done";
    for (int p = 0; p < 4; ++p) {
        s.finishPhase();
        s.wait(0.6);
    }
    ASSERT_TRUE(s.lm->inPhotoPhase());
    EXPECT_TRUE(s.at("Canvas/PhotoHolder")->activeSelf());
    for (const char* b : {"NextPhaseButton", "PreviousPhaseButton", "CameraPhaseButton"}) {
        auto* group = s.at(std::string("Canvas/Level/ButtonsHolder/") + b)->get<CanvasGroup>();
        EXPECT_FLOAT_EQ(group->alpha, 0) << b;
        EXPECT_FALSE(group->interactable) << b;
    }
    EXPECT_FALSE(s.at("Canvas/Level/ButtonsHolder/NextPatientButton")->activeSelf()) << "the photo comes first";
    s.lm->CameraButtonPhaseClicked();  // entered a second time: nothing starts over
    s.lm->TakePhoto();
    PhotoState& photo = photoState(s.world());
    EXPECT_TRUE(photo.taken);
    EXPECT_EQ(photo.patient, 5);
    EXPECT_FALSE(photo.picture.commands.empty()) << "the frame as drawn";
    EXPECT_TRUE(s.at("Canvas/Level/ButtonsHolder/NextPatientButton")->activeSelf());
    s.lm->CameraButtonPhaseClicked();
    EXPECT_TRUE(s.at("Canvas/PhotoHolder/Flash")->activeSelf()) << "a late second entry leaves the photo as taken";
    EXPECT_TRUE(s.at("Canvas/Level/ButtonsHolder/NextPatientButton")->activeSelf());
    s.lm->NextPatientButtonClicked();
    s.wait(3);
    EXPECT_EQ(s.world().activeSceneName(), "EarDoctorCharacterSelect");
}

}  // namespace
}  // namespace tw::game::EarDoctor
