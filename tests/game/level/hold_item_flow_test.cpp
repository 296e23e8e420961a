// The hold-over tool's grab, letting go, finishing targets and the tool, and the game copies' differences.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::holdtest {
namespace {

// Expects a direct child called "ParticleHolder" with a ParticleSystem on it, and dereferences
// both without a check. The fixture gives one to the tool and to each spot; the level's success
// particles sit on their own node instead, so tests read those directly.
ParticleSystem& particlesOf(Node& n) { return *n.childNamed("ParticleHolder")->get<ParticleSystem>(); }

// Handed to HoldSceneSetup::configure, so it runs inside the scene's constructor, before the
// tool's creation hooks. The grabbed state's name has to be among those the fixture gives the
// tool's animator.
void grabbedLook(HoldItemOverItem& h) {
    h.effects.itemParticlePlayWhenGrabed = true;
    h.visuals.playAnimationWhenGrabbed = true;
    h.visuals.grabbedAnimationName = "SpongeGrabbed";
    h.visuals.thisItemMakesCharacterSad = true;
}

// Holds the tool on each drawn target until it is finished.
void treatAll(HoldScene& s) {
    // The tool must already be held, so callers press first. Spots that are already finished are
    // visited again, and the tool is left standing on the last spot, so a test that needs it back
    // on the shelf has to call moveHome().
    for (Node* target : s.drawn()) {
        s.moveOnto(*target);
        // Frames needed for one spot plus five spare: with progressTime 0.2 and speed 1 that is
        // 0.2 / 0.02 = 10, so 15 frames are run.
        s.step(int(s.opts.progressTime / s.opts.speed / HoldScene::kStep) + 5);
    }
}

// Finishes one of two drawn spots, goes back to the shelf place with the finger still down, and
// compares the level while holding and after letting go. Both ways of letting go run through the
// same expectations, so a difference between them shows up under its trace name.
TEST(HoldItemGrab, PressShowsTheHintsAndPanelAndLettingGoPutsTheLevelBack) {
    // A release and an application pause while holding let go alike.
    for (bool byPause : {false, true}) {
        SCOPED_TRACE(byPause ? "pause" : "release");
        // Two of three candidates are drawn, so indices into targetItems, itemsDone and
        // indicatorImagesObjects follow the draw order, not the spot numbers. A spot takes 0.2 s,
        // or 10 frames, which the 15 frames below cover.
        HoldScene s({.candidates = 3, .countMin = 2, .countMax = 2, .progressTime = 0.2f, .configure = grabbedLook});
        HoldItemOverItem& h = s.tool();
        s.press();
        Node* first = h.targets.targetItems[0].get();
        s.moveOnto(*first);
        s.step(15);
        ASSERT_TRUE(h.targets.itemsDone[0]);
        s.moveHome();
        s.step();

        ASSERT_TRUE(s.drag().isHoldingItem);
        EXPECT_FALSE(h.hints.indicatorImagesObjects[0]->activeSelf()) << "a finished spot's hint goes";
        EXPECT_TRUE(h.hints.indicatorImagesObjects[1]->activeSelf());
        EXPECT_FALSE(s.buttons->activeSelf());
        EXPECT_TRUE(s.tutorial->activeSelf());
        EXPECT_EQ(s.tutorial->childNamed("TutorialImage")->get<Image>()->sprite.name, "shell/Sponge");
        EXPECT_EQ(s.checkIconState(), "CheckIconInvis");
        EXPECT_TRUE(particlesOf(s.toolNode()).isEmitting());
        EXPECT_EQ(s.toolState(), "SpongeGrabbed");
        EXPECT_EQ(s.patientState(), "CharacterSad");
        EXPECT_EQ(s.spotsHolder->siblingIndex(), int(s.spotsHolder->parent()->childCount()) - 1)
            << "the spots are drawn in front while the tool is out";

        // applicationPause() runs no frame of its own here, so one is stepped by hand; release()
        // already includes its frame. Both paths are therefore looked at one frame after the
        // event.
        if (byPause) {
            s.world.applicationPause(true);
            s.step();
        } else {
            s.release();
        }
        EXPECT_FALSE(s.drag().isHoldingItem);
        EXPECT_TRUE(s.drag().returningToStartPosition);
        // Index 1 is the hint to check, because the finished spot's hint was already off while the
        // tool was held.
        EXPECT_FALSE(h.hints.indicatorImagesObjects[1]->activeSelf());
        EXPECT_TRUE(s.buttons->activeSelf());
        EXPECT_FALSE(s.tutorial->activeSelf());
        EXPECT_FALSE(particlesOf(s.toolNode()).isEmitting());
        EXPECT_EQ(s.toolState(), "SpongeIdle");
        EXPECT_EQ(s.patientState(), "CharacterIdle");
    }
}

// Each starting value differs from what letting go leaves behind: CharacterHappy instead of
// CharacterIdle, Neutral instead of SpongeIdle, and a hidden bar instead of a shown one. If the
// pause ran the letting-go steps on an idle tool, at least one expectation would fail.
TEST(HoldItemGrab, PauseLeavesAToolNobodyHoldsAlone) {
    HoldScene s({.candidates = 1, .countMin = 1, .countMax = 1, .configure = grabbedLook});
    s.patient->get<Animator>()->play("CharacterHappy");
    s.buttons->setActive(false);  // say another tool's timed work keeps the bar hidden
    s.step();
    s.world.applicationPause(true);
    s.step();
    s.world.applicationPause(false);
    s.step();
    EXPECT_EQ(s.patientState(), "CharacterHappy");
    EXPECT_EQ(s.toolState(), "Neutral");
    EXPECT_FALSE(s.buttons->activeSelf());
}

// Finishes the tool, puts it back and presses it a second time. The result is read both from the
// drag script and from the button bar, which a grab hides.
TEST(HoldItemGrab, FinishedToolIsRefusedOnlyWhereTheGameSaysSo) {
    struct Case {
        GameId game;
        bool grabbedAgain;
    };
    const Case cases[] = {{GameId::Hospital, false},
                          {GameId::Dentist, true},
                          {GameId::Ear, true},
                          {GameId::Hand, true},
                          {GameId::Foot, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)));
        HoldScene s({.game = c.game,
                     .candidates = 1,
                     .countMin = 1,
                     .countMax = 1,
                     .progressTime = 0.1f,
                     .configure = grabbedLook});
        EXPECT_EQ(s.tool().game(), c.game);
        s.press();
        treatAll(s);
        ASSERT_TRUE(s.tool().CheckIfAllItemsAreFinished());
        // The finger has to come up even where the finished tool was already let go, otherwise the
        // second press would not be a new one. Moving home afterwards takes the tool off the spot
        // where treatAll() left it.
        s.release();
        s.moveHome();
        s.step();
        // Shows the bar by hand so that its state after the second press depends on that press
        // alone, whatever the finish and the release did to it.
        s.buttons->setActive(true);
        s.press();
        EXPECT_EQ(s.drag().isHoldingItem, c.grabbedAgain);
        EXPECT_EQ(s.buttons->activeSelf(), !c.grabbedAgain) << "a refused press leaves the level alone";
    }
}

// One grab and one release per row. The hand game's patient uses the state "Sad" where the others
// use "CharacterSad", so the expected name is part of the table.
TEST(HoldItemGrab, PatientAndPanelFollowTheGame) {
    struct Case {
        GameId game;
        bool allItemsDone;
        const char* patientWhenGrabbed;
        bool panel;  // hint panel and check icon
    };
    // "Neutral" in the second row is the patient animator's default state, the first in the
    // fixture's list; it means the grab did not touch the patient.
    const Case cases[] = {
        {GameId::Hospital, false, "CharacterSad", true},
        {GameId::Hospital, true, "Neutral", true},  // a done level keeps the patient's own look
        {GameId::Dentist, false, "CharacterSad", false},
        {GameId::Hand, true, "Sad", true},  // no all-done test
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << contextName(c.game) << " all done " << c.allItemsDone);
        HoldScene s({.game = c.game, .candidates = 1, .countMin = 1, .countMax = 1, .configure = grabbedLook});
        // Has to be set before the press, since the grab is what depends on it. The statics are
        // looked up per game, so the same id as the scene's is passed.
        levelStatics(s.world, c.game).allItemsDone = c.allItemsDone;
        s.press();
        EXPECT_EQ(s.patientState(), c.patientWhenGrabbed);
        EXPECT_EQ(s.tutorial->activeSelf(), c.panel);
        // Compares two truths rather than two states: where there is no panel, the icon must be in
        // some state other than CheckIconInvis.
        EXPECT_EQ(s.checkIconState() == "CheckIconInvis", c.panel);
        EXPECT_FALSE(s.buttons->activeSelf());
        s.release();
        EXPECT_TRUE(s.buttons->activeSelf());
    }
}

// The normal idle is played after the press, because the grab itself switches the patient to its
// sad look and would replace it. Letting go then has to leave this state in place.
TEST(HoldItemGrab, DentistLetGoKeepsThePatientsNormalIdle) {
    HoldScene s({.game = GameId::Dentist, .candidates = 1, .countMin = 1, .countMax = 1, .configure = grabbedLook});
    s.press();
    s.patient->get<Animator>()->play("CharacterDNormalIdle");
    s.step();
    s.release();
    EXPECT_EQ(s.patientState(), "CharacterDNormalIdle");
}

// The pause comes while the tool is held and must change nothing; the later release does the work.
// The patient ends in "Idle", this game's own name, not "CharacterIdle".
TEST(HoldItemGrab, HandReleaseLetsGoWithoutPauseHandling) {
    HoldScene s({.game = GameId::Hand, .candidates = 1, .countMin = 1, .countMax = 1, .configure = grabbedLook});
    s.press();
    s.world.applicationPause(true);
    s.step();
    EXPECT_FALSE(s.buttons->activeSelf()) << "the hand game's tool has no pause handler";
    EXPECT_TRUE(particlesOf(s.toolNode()).isEmitting());
    s.world.applicationPause(false);
    s.release();
    EXPECT_TRUE(s.buttons->activeSelf());
    EXPECT_EQ(s.patientState(), "Idle");
}

// Both graphics nodes start active, so in the game without swapping both stay active throughout,
// and in the other exactly one is active at each check.
TEST(HoldItemGrab, GraphicsSwapBetweenShelfAndHand) {
    for (GameId g : {GameId::Hospital, GameId::Hand}) {
        SCOPED_TRACE(std::string(contextName(g)));
        // The two nodes are created in configure so that they are already assigned when the tool's
        // creation hooks run; the swapping game is expected to hide "InHand" before the first
        // press.
        HoldScene s({.game = g, .candidates = 1, .countMin = 1, .countMax = 1, .configure = [](HoldItemOverItem& h) {
                         h.visuals.swapItemGraphics = true;
                         h.visuals.activeItemGraphicsHolder = &h.world().createNode("InHand", &h.node());
                         h.visuals.inactiveItemGraphicsHoler = &h.world().createNode("OnShelf", &h.node());
                     }});
        Node& inHand = *s.toolNode().childNamed("InHand");
        Node& onShelf = *s.toolNode().childNamed("OnShelf");
        bool swaps = g == GameId::Hospital;  // the hand and foot tools have one look
        EXPECT_EQ(inHand.activeSelf(), !swaps);
        EXPECT_TRUE(onShelf.activeSelf());
        s.press();
        EXPECT_TRUE(inHand.activeSelf());
        EXPECT_EQ(onShelf.activeSelf(), !swaps);
        // Gives the tool a way to go back, from (1, -2) to the shelf place (0, -3).
        s.toolNode().setPosition({1, -2, 0});
        s.release();
        // The fixture sets the speed to 0, with which the tool would not travel. The shelf look is
        // checked after the arrival, not right after the release.
        s.drag().draggingSpeed = 1000;  // straight home
        s.step(3);
        EXPECT_FALSE(s.drag().returningToStartPosition);
        EXPECT_EQ(inHand.activeSelf(), !swaps);
        EXPECT_TRUE(onShelf.activeSelf());
    }
}

// ---- finishing ---------------------------------------------------------------------------------------------

TEST(HoldItemFinish, FinishedTargetShowsItsEffectsAndLaterContactsChangeNothing) {
    // A spot takes 1 s, or 50 frames. The first 5 frames show the tool at work, and the next 50
    // bring the total to 55, enough to finish it.
    HoldScene s(
        {.candidates = 2, .countMin = 2, .countMax = 2, .progressTime = 1, .configure = [](HoldItemOverItem& h) {
             h.effects.playFinishedItemUsingParticle = true;
             h.visuals.hideTargetGraphics = true;
             h.effects.soundNeedsToPlayWhenOnTarget = true;
             h.effects.soundName = "SpongeSound";
             h.effects.itemParticlePlayWhenOverItem = true;
         }});
    HoldItemOverItem& h = s.tool();
    Node& first = *h.targets.targetItems[0].get();
    s.press();
    s.moveOnto(first);
    s.step(5);
    EXPECT_TRUE(s.playing("SpongeSound")) << "the on-target sound runs while treating";
    EXPECT_EQ(s.voices("SpongeSound"), 1u);
    s.step(50);
    ASSERT_TRUE(h.targets.itemsDone[0]);
    EXPECT_FALSE(h.targets.itemsDone[1]);
    EXPECT_EQ(s.voices("SmallParticle"), 1u);
    EXPECT_TRUE(particlesOf(first).isEmitting());
    EXPECT_FALSE(first.childNamed("AnimationHolder")->activeSelf());
    EXPECT_FALSE(particlesOf(s.toolNode()).isEmitting());
    EXPECT_TRUE(s.drag().isHoldingItem) << "one spot left: the child keeps the tool";

    // Staying on the finished spot, then leaving and coming back: nothing more happens.
    s.step(60);
    s.moveHome();
    s.step(60);  // the sound has faded out by now
    EXPECT_FALSE(s.playing("SpongeSound"));
    s.moveOnto(first);
    s.step(30);
    EXPECT_EQ(s.voices("SpongeSound"), 1u) << "a finished spot does not start the sound again";
    EXPECT_EQ(s.voices("SmallParticle"), 1u);
    EXPECT_FALSE(particlesOf(s.toolNode()).isEmitting());
    EXPECT_FALSE(h.targets.itemsDone[1]);
    // The second spot still has its full 1 s. The tool spent well over 50 frames on the finished
    // spot, so contact time booked to the wrong index would have shown here.
    EXPECT_FLOAT_EQ(h.targets.progressTimeByItem[1], 1.0f);
}

// Checks the count after the first spot, then after both. The phase is complete when its finished
// tools reach its entry in phaseQuests: in the third row the count is 1 of 2, so no success sound,
// particles or button are expected.
TEST(HoldItemFinish, LastToolOfAPhaseCountsOnceAndOffersTheNextPhaseUnlessItWasTheLast) {
    struct Case {
        std::vector<int> quests;
        int phase;
        bool phaseDone;
        bool nextButton;
    };
    const Case cases[] = {
        {{1, 1}, 0, true, true},    // last tool of the first phase
        {{1, 1}, 1, true, false},   // last tool of the last phase
        {{2, 1}, 0, false, false},  // another tool of the phase is still to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " needs " << c.quests[size_t(c.phase)]);
        HoldScene s({.candidates = 2,
                     .countMin = 2,
                     .countMax = 2,
                     .progressTime = 0.2f,
                     .phaseQuests = c.quests,
                     .currentPhase = c.phase});
        s.press();
        Node* first = s.drawn()[0];
        s.moveOnto(*first);
        s.step(20);
        EXPECT_EQ(s.level().phaseQuestsCompleted[size_t(c.phase)], 0) << "one spot does not finish the tool";
        // Visits the finished first spot again before the second, which must not add to the count.
        treatAll(s);
        ASSERT_TRUE(s.tool().CheckIfAllItemsAreFinished());
        // The tool still stands on its last spot during these 30 frames, so a finish that repeated
        // each frame would push the count above 1.
        s.step(30);

        EXPECT_EQ(s.level().phaseQuestsCompleted[size_t(c.phase)], 1);
        EXPECT_EQ(s.checkIconState(), "CheckIconFinished");
        EXPECT_EQ(s.markState(), "ItemDoneAnimation");
        EXPECT_FALSE(s.drag().isHoldingItem) << "the finished tool is let go";
        EXPECT_TRUE(s.buttons->activeSelf());
        EXPECT_EQ(s.voices("BigParticle"), c.phaseDone ? 1u : 0u);
        EXPECT_EQ(s.success->get<ParticleSystem>()->isEmitting(), c.phaseDone);
        EXPECT_EQ(s.nextPhase->activeSelf(), c.nextButton);
    }
}

// No release is sent before the checks, so a tool that is no longer held was let go by its own
// finish. "ItemNotDone" is the mark's default state and means its animation was not played.
TEST(HoldItemFinish, CopiesEndTheToolTheirOwnWay) {
    struct Case {
        GameId game;
        bool letsGo, checkIcon, markPlays;
    };
    const Case cases[] = {
        {GameId::Dentist, true, false, true},
        {GameId::Ear, true, false, true},
        {GameId::Hand, false, true, false},
        {GameId::Foot, true, true, true},  // through its itemDoneMark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(contextName(c.game)));
        HoldScene s({.game = c.game,
                     .candidates = 1,
                     .countMin = 1,
                     .countMax = 1,
                     .progressTime = 0.1f,
                     .configure = [&](HoldItemOverItem& h) {
                         // Emptying the mark holder leaves itemDoneMark, which the fixture sets
                         // after the build, as the foot game's way to the mark. The lambda
                         // captures c by reference; build() calls it within the constructor, while
                         // c is alive.
                         if (c.game == GameId::Foot) h.finishing.finishedUsingItemMarkHolder = NodeRef();
                     }});
        s.press();
        treatAll(s);
        ASSERT_TRUE(s.tool().CheckIfAllItemsAreFinished());
        EXPECT_EQ(s.drag().isHoldingItem, !c.letsGo);
        EXPECT_EQ(s.checkIconState() == "CheckIconFinished", c.checkIcon);
        EXPECT_EQ(s.markState(), c.markPlays ? "ItemDoneAnimation" : "ItemNotDone");
        EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
    }
}

// The contact animation SpongeActive replaces the grabbed one in both games. After the tool leaves
// the spot, the ear game stays in SpongeActive while the hospital game goes to SpongeIdle,
// although the tool is still held.
TEST(HoldItemFinish, EarToolKeepsItsGrabbedLookOnContactEnd) {
    for (GameId g : {GameId::Hospital, GameId::Ear}) {
        SCOPED_TRACE(std::string(contextName(g)));
        HoldScene s({.game = g, .candidates = 1, .countMin = 1, .countMax = 1, .configure = [](HoldItemOverItem& h) {
                         grabbedLook(h);
                         h.visuals.itemAnimatedWhenOverItem = true;
                         h.visuals.animationName = "SpongeActive";
                     }});
        s.press();
        s.moveOnto(s.spot(0));
        // The default progressTime of 3 s is 150 frames, so the spot is far from finished and the
        // contact ends because the tool moves away.
        s.step(3);
        EXPECT_EQ(s.toolState(), "SpongeActive");
        s.moveHome();
        s.step();
        EXPECT_EQ(s.toolState(), g == GameId::Ear ? "SpongeActive" : "SpongeIdle");
    }
}

// Builds the panel by hand and puts the parent in the state it would have with that panel open,
// then finishes the sub-items one after the other and watches the parent, the panel and the level.
TEST(HoldItemFinish, SubItemsOfAPanelFinishTheParentsSpotTogether) {
    // The main tool opened its panel on its second spot; the panel's row holds two sub-items.
    HoldScene s({.candidates = 2, .countMin = 2, .countMax = 2, .progressTime = 0.1f});
    HoldItemOverItem& parent = s.tool();
    parent.targets.activeGameobject = parent.targets.targetItems[1];
    // With the first spot marked done, the panel's spot is the last one open, so finishing the
    // panel also finishes the parent and counts toward the phase.
    parent.targets.itemsDone[0] = true;

    Node& panel = s.world.createNode("Panel");
    // Holds the sub-tools and nothing else; their spots go under the panel itself, so the row's
    // children match the sub-items one to one.
    Node& row = s.world.createNode("Row", &panel);
    Node& button = s.world.createNode("Button", &panel);
    s.world.createNode("Label", &button);
    Node& check = s.world.createNode("Check", &button);
    // Starts hidden so that its later activation can be seen.
    check.setActive(false);
    std::vector<HoldItemOverItem*> subs;
    for (int i = 0; i < 2; ++i) {
        Node& spot = s.world.createNode("SubSpot" + std::to_string(i), &panel);
        // x comes out as -2 and 2, with each sub-tool at the same x below its spot. The unit-sized
        // colliders therefore keep clear of each other, of the main tool at x = 0 and of the main
        // spots from x = 10 on, and a press reaches the intended tool.
        spot.setPosition({float(-2 + 4 * i), 3, 0});
        spot.add<BoxCollider>().size = {1, 1};
        Node& t = s.world.createNode("SubTool" + std::to_string(i), &row);
        t.setPosition({float(-2 + 4 * i), -3, 0});
        t.add<BoxCollider>().size = {1, 1};
        t.add<ItemDragScript>().draggingSpeed = 0;
        auto& h = t.add<HoldItemOverItem>();
        h.targets.allTargetItems = {NodeRef(&spot)};
        h.targets.progressTime = 0.1f;
        h.subItems.subItem = true;
        h.subItems.parentItem = &parent.node();
        // Called once the candidates and the parent link are set, because it makes the draw that
        // fills targetItems, which finish() reads.
        h.SetItemAwake();
        subs.push_back(&h);
    }
    s.step();

    // HoldScene::press() works on the main tool, so this does the same for a given sub-tool:
    // press, move onto its one spot, and run 10 frames where 0.1 s needs 5. A failed ASSERT_TRUE
    // leaves the lambda, not the whole test.
    auto finish = [&](HoldItemOverItem& h) {
        s.world.input().pushDown(s.screenOf(h.node()));
        s.step();
        h.node().setPosition(h.targets.targetItems[0]->position());
        s.step(10);
        ASSERT_TRUE(h.CheckIfAllItemsAreFinished());
    };
    finish(*subs[0]);
    EXPECT_FALSE(parent.targets.itemsDone[1]) << "one sub-item of two changes nothing on the parent";
    EXPECT_FALSE(check.activeSelf());
    EXPECT_EQ(s.voices("BigParticle"), 0u);

    finish(*subs[1]);
    EXPECT_TRUE(parent.targets.itemsDone[1]);
    EXPECT_EQ(subs[1]->subItems.subItemIndex, 1);
    EXPECT_TRUE(check.activeSelf()) << "the panel's button shows its check mark";
    EXPECT_EQ(s.voices("BigParticle"), 2u) << "the panel's success, then the phase's";
    EXPECT_EQ(s.markState(), "ItemDoneAnimation") << "the parent is done";
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1) << "counted once, for the parent";
}

// The scene's constructor registers the level manager, so the reference is cleared afterwards. The
// log capture starts before the press to include the finish message.
TEST(HoldItemFinish, WithoutALevelManagerTheFinishIsLoggedAndNothingBreaks) {
    HoldScene s({.candidates = 1, .countMin = 1, .countMax = 1, .progressTime = 0.1f});
    levelStatics(s.world, GameId::Hospital).levelManager = Ref<LevelManager>();
    log::Capture cap;
    s.press();
    treatAll(s);
    EXPECT_TRUE(s.tool().CheckIfAllItemsAreFinished());
    EXPECT_TRUE(cap.contains("finished without a level manager to count it"));
    // The manager component still exists in the scene and is reachable through level(); its count
    // stays at 0 because the tool looks it up through the cleared reference.
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
}

}  // namespace
}  // namespace tw::game::holdtest
