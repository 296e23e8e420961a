/*
 * Lets a LevelManager set up the fixture's scene and checks where tools and done marks end up,
 * which tools and targets are removed, and when the set-up refuses to start. Phase p is laid out
 * around x = 1080 * p at y = -600, and a mark beside a tool sits 45 to its right and 35 below.
 * Marks 0 to 2 move along with the current three-tool phase, while mark 3 starts at a hold-over
 * tool that is alone or first of two. Tests that build more than once call reset() before each
 * build.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect_builder.h"
#include "game/level/hold_item_over_item.h"
#include "level_manager_fixture.h"

namespace tw::game::leveltest {
namespace {

// Indexed by list position, not tool number. A phase of three has offsets -200, 0 and 200 and a
// single tool has 0, so position 4, the middle of the second phase, is 1080 + 0 and position 9 is
// 3 * 1080 = 3240.
const float kLayoutX[10] = {-200, 0, 200, 880, 1080, 1280, 1960, 2160, 2360, 3240};

TEST_F(LevelManagerTest, LaysOutThreeThreeThreeOneAndHandsTheMarksOnPhaseByPhase) {
    // Set to true beforehand to show that the set-up clears a value left from an earlier
    // treatment.
    levelStatics(world, GameId::Hospital).allItemsDone = true;
    build();
    ASSERT_TRUE(manager->created());
    EXPECT_EQ(levelStatics(world, GameId::Hospital).levelManager.get(), manager);
    EXPECT_FALSE(levelStatics(world, GameId::Hospital).allItemsDone);
    EXPECT_EQ(manager->phaseQuests, (std::vector<int>{3, 3, 3, 1}));
    EXPECT_EQ(manager->phaseQuestsCompleted, (std::vector<int>{0, 0, 0, 0}));
    // The same order as kTenTools, turned into numbers: list position p holds tool toolAt[p].
    const int toolAt[10] = {11, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int p = 0; p < 10; ++p) {
        Node* t = tools[size_t(toolAt[p])];
        expectAt(t, kLayoutX[p], -600);
        EXPECT_EQ(tool(toolAt[p])->setUps, 1);
        auto* drag = t->get<ItemDragScript>();
        // The drag script must take over the laid-out place as its start; the place from the
        // build, x = 5000 and up, would be out of date.
        EXPECT_EQ(drag->startPosition, (Vec3{kLayoutX[p], -600, 0})) << p;
    }
    // First phase: marks 0 to 2 beside its tools; the single last tool has mark 3; the others keep their own.
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(tool(toolAt[p])->mark.get(), markers[size_t(p)]);
        expectAt(markers[size_t(p)], kLayoutX[p] + 45, -635);
    }
    EXPECT_EQ(tool(8)->mark.get(), markers[3]);
    expectAt(markers[3], 3240 + 45, -635);
    // Tools of the second and third phases keep their own marks until their phase begins.
    for (int p = 3; p < 9; ++p) EXPECT_EQ(tool(toolAt[p])->mark.get(), ownMarks[size_t(toolAt[p])]);
    // Tool 2 is at list position 3, in a later phase of three, so its own mark has not been moved
    // from where the fixture put it.
    expectAt(ownMarks[2], -1, -1);

    const char* slides[3] = {"Phase1To2", "Phase2To3", "Phase3To4"};
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        // Shown by hand, since no task was finished to bring the button up; the check after the
        // click then proves that the click hides it.
        nextPhase->setActive(true);
        manager->NextPhaseClicked();
        EXPECT_EQ(manager->currentPhase, step);
        EXPECT_EQ(stateOf(shelf), slides[step - 1]);
        EXPECT_FALSE(nextPhase->activeSelf());
        // Shared marks must go back to not done with each new phase, or they would still show the
        // previous phase's result.
        EXPECT_EQ(stateOf(markers[0]), "ItemNotDone");
        if (step < 3) {
            EXPECT_FALSE(nextPatient->activeSelf());
            for (int i = 0; i < 3; ++i) {
                // List position of the i-th tool in this phase. For step 2 and i = 1 that is 7,
                // which is tool 6 at x = 2160.
                int p = 3 * step + i;
                EXPECT_EQ(tool(toolAt[p])->mark.get(), markers[size_t(i)]);
                expectAt(markers[size_t(i)], kLayoutX[p] + 45, -635);
            }
        }
    }
    // The fourth phase: its hold-over tool now shows mark 0, and the next-patient button is up already.
    EXPECT_EQ(tool(8)->mark.get(), markers[0]);
    expectAt(markers[0], 3240 + 45, -635);
    EXPECT_TRUE(nextPatient->activeSelf());
    // Past the last phase currentPhase rises once more to 4, the number of phases, and then stays.
    // It can therefore equal the size of the phase lists and must be checked before it is used as
    // an index.
    manager->NextPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 4);
    manager->NextPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 4);
}

// A tool that wakes after the manager must not undo its layout or be set up again, and one that
// wakes earlier must still get its new start position.
TEST_F(LevelManagerTest, WakingBeforeOrAfterTheToolsGivesTheSameLayout) {
    for (bool managerFirst : {true, false}) {
        SCOPED_TRACE(managerFirst ? "manager first" : "tools first");
        reset();
        SceneSetup setup;
        setup.managerFirst = managerFirst;
        build(setup);
        // Gives the drag scripts a frame to run; a stale start position or a pending return would
        // move the tool here.
        world.step(kFrame);
        ASSERT_TRUE(manager->created());
        // The first and last tools of the list: one gets mark 0 in a phase of three, the other
        // mark 3 as a single tool.
        for (int i : {11, 8}) {
            auto* drag = tools[size_t(i)]->get<ItemDragScript>();
            float x = i == 11 ? -200 : 3240;
            EXPECT_EQ(drag->startPosition, (Vec3{x, -600, 0})) << i;
            EXPECT_FALSE(drag->isHoldingItem);
            EXPECT_FALSE(drag->returningToStartPosition);
            EXPECT_EQ(tool(i)->setUps, 1);
            expectAt(tools[size_t(i)], x, -600);
        }
        EXPECT_EQ(tool(11)->mark.get(), markers[0]);
        EXPECT_EQ(tool(8)->mark.get(), markers[3]);
    }
}

// Does the same with a HoldItemOverItem instead of the fake. It draws its targets during set-up,
// so the count of remaining spots shows whether that worked out once.
TEST_F(LevelManagerTest, ARealHoldOverToolIsSetUpOnceInEitherWakingOrder) {
    for (bool managerFirst : {true, false}) {
        SCOPED_TRACE(managerFirst ? "manager first" : "tools first");
        reset();
        SceneSetup setup;
        setup.managerFirst = managerFirst;
        setup.levels = level("1", 1, "1", "0");
        // Leaves tool 0 without the fake behaviour, so the hook can add the real one to a bare
        // node.
        setup.kinds[0] = std::nullopt;
        setup.beforeWake = [](LevelManagerTest& t) {
            auto& real = t.tools[0]->add<HoldItemOverItem>();
            for (const char* name : {"RealSpotA", "RealSpotB", "RealSpotC"})
                real.targets.allTargetItems.emplace_back(&t.world.createNode(name, t.world.find("Canvas/Spots")));
            // Equal limits fix the number drawn at 2 of 3. Which two are drawn is left open, so
            // the test checks only counts.
            real.targets.targetItemsCountMin = real.targets.targetItemsCountMax = 2;
        };
        build(setup);
        world.step(kFrame);
        ASSERT_TRUE(manager->created());
        auto* real = tools[0]->get<HoldItemOverItem>();
        EXPECT_EQ(real->targets.targetItems.size(), 2u);
        EXPECT_EQ(real->finishing.finishedUsingItemMarkHolder.get(), markers[3]);
        // The spot that was not drawn must be gone from the scene, which leaves two of the three
        // names to be found.
        int left = 0;
        for (const char* name : {"RealSpotA", "RealSpotB", "RealSpotC"})
            left += world.findQuiet(std::string("Canvas/Spots/") + name) != nullptr;
        EXPECT_EQ(left, 2);
        expectAt(tools[0], 0, -600);
        expectAt(markers[3], 45, -635);
    }
}

// In a phase of two the second tool is at +70 either way. The first moves out from -70 to -110
// when it is a hold-over tool, and then also takes mark 3.
TEST_F(LevelManagerTest, TwoToolPhaseOffsetsDependOnTheFirstToolsKind) {
    struct Case {
        Kind first;
        float firstX;
        bool firstTakesMarkThree;
    };
    for (const Case& c : {Case{Kind::HoldOver, -110, true}, Case{Kind::Taping, -70, false}}) {
        SCOPED_TRACE(c.firstX);
        SceneSetup setup;
        setup.levels = level("1", 2, "2,2", "0,1,2,3");
        // Tools 0 and 2 open the two phases, tools 1 and 3 close them, so both phases have the
        // same pattern of kinds.
        setup.kinds[0] = setup.kinds[2] = c.first;
        setup.kinds[1] = setup.kinds[3] = Kind::Taping;
        reset();
        build(setup);
        ASSERT_TRUE(manager->created());
        for (int phase = 0; phase < 2; ++phase) {
            int a = 2 * phase, b = a + 1;
            float base = 1080.0f * float(phase);
            expectAt(tools[size_t(a)], base + c.firstX, -600);
            expectAt(tools[size_t(b)], base + 70, -600);
            EXPECT_EQ(tool(b)->mark.get(), ownMarks[size_t(b)]);
            expectAt(ownMarks[size_t(b)], base + 115, -635);
            // Only the taping case can be checked inside the loop: a hold-over tool uses mark 3,
            // which both phases share and which can be in only one place.
            if (!c.firstTakesMarkThree) {
                EXPECT_EQ(tool(a)->mark.get(), ownMarks[size_t(a)]);
                expectAt(ownMarks[size_t(a)], base + c.firstX + 45, -635);
            }
        }
        if (c.firstTakesMarkThree) {
            EXPECT_EQ(tool(0)->mark.get(), markers[3]);
            EXPECT_EQ(tool(2)->mark.get(), markers[3]);
            expectAt(markers[3], 1080 - 110 + 45, -635);  // placed last beside the second phase's tool
        }
    }
}

TEST_F(LevelManagerTest, PhaseCodesOfOtherTextsPlaceNothingButCount) {
    SceneSetup setup;
    // " 3" counts three tasks but places no tool; the next phase starts at the same list position.
    setup.levels = level("1", 3, " 3,1,4", "5,6,7,8,9,10");
    // Tool 5 is first in the list but lands in the second phase, because the first phase used up
    // no list positions.
    setup.kinds[5] = Kind::Taping;
    build(setup);
    ASSERT_TRUE(manager->created());
    EXPECT_EQ(manager->phaseCodes, (std::vector<std::string>{" 3", "1", "4"}));
    // The quest counts come from the integer value of the code, placement from its exact text;
    // that is why " 3" counts 3 here and still lays out nothing.
    EXPECT_EQ(manager->phaseQuests, (std::vector<int>{3, 1, 4}));
    expectAt(tools[5], 1080, -600);
    EXPECT_EQ(tool(5)->mark.get(), ownMarks[5]);  // a taping tool alone keeps its own mark
    expectAt(ownMarks[5], 1080 + 45, -635);
    // Offsets for a phase of four around 2160, so tool 6 stands at 1950 with its mark at 1995.
    // These are hold-over tools, yet in a phase of four they keep their own marks.
    const float four[4] = {-210, -70, 70, 210};
    for (int i = 0; i < 4; ++i) {
        expectAt(tools[size_t(6 + i)], 2160 + four[i], -600);
        expectAt(ownMarks[size_t(6 + i)], 2160 + four[i] + 45, -635);
    }
}

TEST_F(LevelManagerTest, ANodeWithoutAToolEndsItsPhaseAndHoldsTheListThere) {
    SceneSetup setup;
    setup.levels = level("1", 2, "3,5", "0,1,2,3,4,5,6");
    setup.kinds[1] = std::nullopt;
    build(setup);
    ASSERT_TRUE(manager->created());
    expectAt(tools[0], -200, -600);
    // Placed before the stop, so it keeps its position and its shared mark.
    EXPECT_EQ(tool(0)->mark.get(), markers[0]);
    // Position 1 stops the first phase and then the second one at once: nothing after it is laid out,
    // though the listed tools stay in the scene.
    world.step(kFrame);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(world.findQuiet("Canvas/Shelf/Items/Tool" + std::to_string(i)), nullptr);
        expectAt(tools[size_t(i)], 5000.0f + float(i), 77, 3);
        // Tool 1 was built without a LevelTestTool, so it has no set-up counter to read.
        if (i != 1) {
            EXPECT_EQ(tool(i)->setUps, 0);
        }
    }
}

TEST_F(LevelManagerTest, UnusedToolsGoWithTheirTargetsButNotWithTargetsAKeptToolUses) {
    SceneSetup setup;
    setup.levels = level("1", 1, "3", "0,1,2");
    setup.kinds[7] = std::nullopt;  // neither behaviour: stays
    // Makes the unused tool 4 share a target with the kept tool 0. Removing all targets of tool 4
    // would take away one that tool 0 still needs.
    setup.beforeWake = [](LevelManagerTest& t) { t.tool(4)->targets.emplace_back(t.spots[0][0]); };
    build(setup);
    ASSERT_TRUE(manager->created());
    world.step(kFrame);
    for (int i = 0; i < kToolCount; ++i) {
        SCOPED_TRACE(i);
        // Tools 0 to 2 are listed by the level; tool 7 stays because it has no tool behaviour by
        // which the manager would know it as a tool.
        bool kept = i <= 2 || i == 7;
        EXPECT_EQ(world.findQuiet("Canvas/Shelf/Items/Tool" + std::to_string(i)) != nullptr, kept);
        // The fixture makes no spots for a node without a kind, so there is nothing to look up for
        // tool 7.
        if (i != 7) {
            EXPECT_EQ(world.findQuiet("Canvas/Spots/Spot" + std::to_string(i) + "b") != nullptr, kept);
        }
    }
    EXPECT_NE(world.findQuiet("Canvas/Spots/Spot0a"), nullptr);  // tool 4 listed it too
    EXPECT_NE(world.findQuiet("Canvas/Shelf/Items/Plain"), nullptr);
}

// A file without a level for the patient is no error: the set-up completes with zero phases, so
// every tool is unused, and the figure and wound colour still follow the patient.
TEST_F(LevelManagerTest, NoMatchingLevelRemovesEveryToolButPlacesThePatient) {
    SceneSetup setup;
    setup.patient = 2;  // the file has only level "1"
    build(setup);
    ASSERT_TRUE(manager->created());
    EXPECT_EQ(manager->numberOfPhases, 0);
    EXPECT_TRUE(manager->phaseQuests.empty());
    world.step(kFrame);
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_EQ(world.findQuiet("Canvas/Shelf/Items/Tool" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(world.findQuiet("Canvas/Spots/Spot3b"), nullptr);
    EXPECT_NE(world.findQuiet("Canvas/Shelf/Items/Plain"), nullptr);
    ASSERT_EQ(holder->childCount(), 1u);
    Node* copy = holder->child(0);
    EXPECT_EQ(copy->name(), "Character2");
    // The copy keeps the template's own transform. For figure 2 the fixture gives 5 * 3 = 15 here,
    // then scale 0.5 + 2 = 2.5 and x position 10 * 3 = 30.
    EXPECT_FLOAT_EQ(copy->rotation(), 15);
    EXPECT_EQ(copy->localScale(), (Vec3{2.5f, 0.75f, 1}));
    EXPECT_FLOAT_EQ(copy->localPosition().x, 30);
    EXPECT_FLOAT_EQ(copy->localPosition().y, -20);
    // The template's parent is inactive, so this holds only because the copy hangs under the
    // character holder.
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(manager->characterAnimator.get(), copy->child(0)->get<Animator>());
    // The third of the three wound colours, for patient index 2.
    EXPECT_EQ(wound->color, (Color{0, 0, 1, 1}));
    // A task done with no phase to count it in is refused, not written past the list.
    EXPECT_FALSE(manager->completeToolTask());
    EXPECT_FALSE(manager->CheckIfPhaseIsFinished());
}

// The rows must all fail before anything is moved, removed or registered, so a refused set-up
// leaves the scene exactly as it was built.
TEST_F(LevelManagerTest, ReadFailuresAndConfigurationErrorsStopTheSetUpWithOneLine) {
    struct Case {
        const char* what;
        std::string levels;
        int patient = 0, markers = 4;
        bool withAssets = true;
        const char* logged;
    };
    // Tool numbers run from 0 to 11, so 12 is the first one beyond the shelf. Codes "3,3" need
    // list positions 0 to 5 but the list ends at 3, so position 4 is reported. Level "4" exists
    // for patient 3, which gets that row past the level file and on to the three figures.
    const Case cases[] = {
        {"malformed level file", "<level id=\"1\">", 0, 4, true, "HospitalLevels"},
        {"no assets", level("1", 1, "1", "0"), 0, 4, false, "no packaged assets"},
        {"tool index beyond the shelf", level("1", 1, "3", "0,1,12"), 0, 4, true, "tool 12 at list position 2"},
        {"negative tool index", level("1", 1, "1", "-1"), 0, 4, true, "tool -1 at list position 0"},
        {"list shorter than the codes", level("1", 2, "3,3", "0,1,2,3"), 0, 4, true, "needs list position 4"},
        {"a tool listed twice", level("1", 2, "1,1", "3,3"), 0, 4, true, "tool 3 is listed twice"},
        {"patient beyond the figures", level("4", 1, "1", "0"), 3, 4, true, "patient 3 has no figure"},
        {"three marks", level("1", 1, "1", "0"), 0, 3, true, "4 done marks needed, 3 set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        SceneSetup setup;
        setup.levels = c.levels;
        setup.patient = c.patient;
        setup.markers = c.markers;
        setup.withAssets = c.withAssets;
        // Made anew for each row just before build(), so it collects the errors of that one set-up
        // only.
        ErrorLines errors;
        build(setup);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(c.logged), std::string::npos) << errors.lines[0];
        expectUntouched();
    }
}

// Stands in for the dressing tool and simply records what the manager hands over through
// DressingHandOver.
class DressingProbe : public Behaviour, public DressingHandOver {
    TW_COMPONENT(DressingProbe)
public:
    // Two slots that start out null. takeLastTwoItem uses at(), so a slot other than 0 or 1 throws
    // instead of writing past the end.
    std::vector<Node*> lastTwo{nullptr, nullptr};
    std::string tutorial, dressing;
    static void describe(TypeBuilder<DressingProbe>&) {}
    void takeLastTwoItem(int slot, Node* tool) override { lastTwo.at(size_t(slot)) = tool; }
    void takeTutorialSprite(const SpriteName& s) override { tutorial = s.name; }
    void takeDressingSprite(const SpriteName& s) override { dressing = s.name; }
};

TEST_F(LevelManagerTest, TheDressingToolGetsTheThirdPhasesFirstTwoToolsAndThePatientsPicture) {
    SceneSetup setup;
    setup.patient = 1;
    setup.levels = level("2", 4, "3,3,3,1", kTenTools);
    setup.beforeWake = [](LevelManagerTest& t) {
        Node& dressing = t.world.createNode("DressingItem", t.world.find("Canvas"));
        dressing.add<DressingProbe>();
        // Indexed by patient: patient 1 gets the second picture, both as tutorial and as dressing.
        t.manager->dressingSprites = {{"hospital/d0"}, {"hospital/d1"}};
    };
    build(setup);
    ASSERT_TRUE(manager->created());
    auto* probe = world.find("Canvas/DressingItem")->get<DressingProbe>();
    EXPECT_EQ(probe->lastTwo[0], tools[5]);  // list positions 6 and 7
    EXPECT_EQ(probe->lastTwo[1], tools[6]);
    EXPECT_EQ(probe->tutorial, "hospital/d1");
    EXPECT_EQ(probe->dressing, "hospital/d1");

    // Without a picture for the patient the set-up stops before anything moves.
    reset();
    // Replaces only the hook; patient 1 and the level stay as before. With a single picture the
    // patient's index is now beyond the list.
    setup.beforeWake = [](LevelManagerTest& t) {
        t.world.createNode("DressingItem", t.world.find("Canvas")).add<DressingProbe>();
        t.manager->dressingSprites = {{"hospital/d0"}};
    };
    ErrorLines errors;
    build(setup);
    EXPECT_EQ(errors.lines.size(), 1u);
    expectUntouched();
}

}  // namespace
}  // namespace tw::game::leveltest

// LevelTestTool is defined in the fixture header but registered here, in one source file. In the
// header the registration would be repeated by every source file that includes it.
TW_REGISTER_AS(tw::game::leveltest::LevelTestTool, "LevelTestTool")
TW_REGISTER_AS(tw::game::leveltest::DressingProbe, "LevelTestDressingProbe")
