// The magic potion: the recipe draw, pours that tick or spoil, the one-pour-at-a-time rule, the automatic brew,
// the win through the tap tool, and what a panel closed or a scene left mid-way leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "game/shell/rewarded_video.h"
#include "tests/game/minigames/potion_fixture.h"

namespace tw::game::potiontest {
namespace {

// Where a bottle stands on the panel, without its drawing depth.
float apart(const Node& n, Vec3 p) {
    // Depth is dropped on both sides, so a bottle drawn in front of the others still counts as
    // being home.
    Vec3 at = n.position();
    return Vec3::distance({at.x, at.y, 0}, {p.x, p.y, 0});
}

// Holds for an untouched recipe just drawn, whether the first or a redrawn one: three different
// potions, no ticks, idle slots with matching sprites, and no potion lost from the manager's
// lists.
void expectFreshRecipe(const PotionScene& s) {
    std::vector<int> r = s.recipe();
    // A set drops repeats, so a recipe such as 4, 4, 1 would leave two entries and fail.
    std::set<int> distinct(r.begin(), r.end());
    EXPECT_EQ(distinct.size(), 3u) << "a recipe names a potion twice";
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(r[size_t(i)], 0);
        EXPECT_LT(r[size_t(i)], PotionScene::kBottles);
        EXPECT_FALSE(s.slot(i).potionUsed);
        EXPECT_EQ(s.state(*s.slots[size_t(i)]), "MissionPotionIdle");
        EXPECT_EQ(s.slots[size_t(i)]->get<Image>()->sprite.name, "potion_" + std::to_string(r[size_t(i)]));
    }
    // Every potion is either on the recipe or still to be drawn, once.
    std::vector<int> all = s.manager().indices;
    // The undrawn and drawn lists together must give each index once. With 2, 5, 7 on the recipe
    // the other list holds 0, 1, 3, 4, 6; a lost or doubled index breaks the sorted comparison.
    all.insert(all.end(), s.manager().usedIndices.begin(), s.manager().usedIndices.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Order counts here: the drawn list must follow the slots from left to right.
    EXPECT_EQ(s.manager().usedIndices, r);
}

// ---- the recipe --------------------------------------------------------------------------------------------

TEST(PotionRecipe, NoRecipeNamesAPotionTwiceWhateverTheSeedAndHoweverOftenItIsRedrawn) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        PotionScene s({.seed = seed});
        s.open();
        ASSERT_TRUE(s.manager().gameStarted);
        expectFreshRecipe(s);
        for (int spoil = 0; spoil < 3; ++spoil) {
            // The wrong potion is picked anew each round, because the redraw may have put the
            // previous one on the recipe.
            s.pour(s.wrongPotion());
            expectFreshRecipe(s);
        }
    }
}

TEST(PotionRecipe, TheSameSeedDrawsTheSameRecipe) {
    PotionScene a({.seed = 77}), b({.seed = 77});
    a.open();
    b.open();
    EXPECT_EQ(a.recipe(), b.recipe());
}

// ---- pours -------------------------------------------------------------------------------------------------

TEST(PotionPour, ARightPotionGlidesToTheSpotPoursTicksItsSlotAndGoesHome) {
    PotionScene s;
    s.open();
    // The middle slot's potion goes first, which also shows that the recipe may be filled in any
    // order.
    int k = s.recipe()[1];
    Vec3 home = s.bottles[size_t(k)]->position();
    s.dropOnBlender(k);
    EXPECT_TRUE(s.bottle(k).pouring);
    EXPECT_TRUE(s.manager().pouringSequenceStarted);
    EXPECT_FALSE(s.closeInteractive()) << "the panel cannot be closed mid-pour by its button";
    // Long enough for the glide to end and short enough that the pour is still running, so
    // position and animation can be checked together.
    s.wait(1.0);
    Vec3 at = s.bottles[size_t(k)]->position();
    EXPECT_NEAR(at.x, PotionScene::kSpot.x, 0.06f);
    EXPECT_NEAR(at.y, PotionScene::kSpot.y, 0.06f);
    EXPECT_EQ(s.state(*s.bottles[size_t(k)]), "PotionPour");
    EXPECT_EQ(s.voices("FruitInBlenderSound"), 1u);
    s.settle();
    EXPECT_TRUE(s.slot(1).potionUsed);
    EXPECT_FALSE(s.slot(0).potionUsed);
    EXPECT_EQ(s.state(*s.slots[1]), "MissionPotionUsed");
    EXPECT_FALSE(s.manager().pouringSequenceStarted);
    EXPECT_TRUE(s.closeInteractive());
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 0u);
    // settle returns when the pour is over, but the bottle still has to reappear at its place,
    // hence the extra wait.
    s.wait(2);
    EXPECT_EQ(s.state(*s.bottles[size_t(k)]), "PotionAppear");
    EXPECT_LT(apart(*s.bottles[size_t(k)], home), 0.05f);
    EXPECT_EQ(s.bottleDrag(k).draggingSpeed, 12) << "the bottle's own speed is back";
    // The brew took the potion's colour.
    Color want = s.bottles[size_t(k)]->child(0)->get<ParticleSystem>()->startColor;
    Color got = s.manager().liquidImage1->color;
    // The liquid only has to come close to the potion's colour, while the puff must take it
    // exactly.
    EXPECT_NEAR(got.r, want.r, 0.1f);
    EXPECT_NEAR(got.b, want.b, 0.1f);
    EXPECT_EQ(s.puff->get<ParticleSystem>()->startColor, want);
}

TEST(PotionPour, AWrongPotionPuffsAndDrawsANewRecipeWhileNoBottleCanBePoured) {
    PotionScene s;
    s.open();
    s.dropOnBlender(s.wrongPotion());
    // Steps until the renewal begins, with a cap so that a brew that never spoils fails the
    // assertion below instead of looping on.
    for (int i = 0; i < 200 && !s.manager().restarting(); ++i) s.step();
    ASSERT_TRUE(s.manager().restarting());
    // The flag of the automatic brew is also up during a renewal, so it does not by itself mean
    // that a brew is running.
    EXPECT_TRUE(s.manager().makingPotionAutomatically);
    // Meanwhile a pressed bottle does not move, and touching the blender pours nothing.
    int other = s.recipe()[0];
    s.pressAt(*s.bottles[size_t(other)]);
    EXPECT_EQ(s.bottleDrag(other).draggingSpeed, 0);
    EXPECT_FALSE(s.bottle(other).holdingThisPotion);
    // Puts the bottle on the blender by hand, since the drag is blocked. This tests the refusal to
    // pour separately from the refusal to move.
    s.bottles[size_t(other)]->setPosition(PotionScene::kBlender);
    s.step(3);
    EXPECT_FALSE(s.bottle(other).pouring);
    s.releaseAt(*s.bottles[size_t(other)]);
    // Covers the puff and the swap of the slots, so both effects can be seen before settle lets
    // the renewal finish.
    s.wait(MagicPotionManager::kPuffWait + MagicPotionManager::kSwapWait);
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 1u);
    EXPECT_TRUE(s.puff->get<ParticleSystem>()->isPlaying());
    EXPECT_EQ(s.state(*s.missionRow), "SwapMissionPotions");
    s.settle();
    EXPECT_FALSE(s.manager().makingPotionAutomatically);
    EXPECT_FALSE(s.manager().pouringSequenceStarted);
    EXPECT_TRUE(s.closeInteractive());
    expectFreshRecipe(s);
}

TEST(PotionPour, ATickedPotionPouredAgainSpoilsTheBrew) {
    PotionScene s;
    s.open();
    int k = s.recipe()[0];
    s.pour(k);
    ASSERT_TRUE(s.slot(0).potionUsed);
    // The slot is already ticked and no other slot names k, so the second pour counts as a wrong
    // potion.
    s.pour(k);
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 1u);
    expectFreshRecipe(s);
}

TEST(PotionPour, AWrongPotionAsTheLastStepUnticksEverything) {
    PotionScene s;
    s.open();
    s.pour(s.recipe()[0]);
    s.pour(s.recipe()[1]);
    ASSERT_TRUE(s.slot(1).potionUsed);
    // With two slots ticked, one wrong pour costs both; the fresh recipe check requires all three
    // to be unticked.
    s.pour(s.wrongPotion());
    expectFreshRecipe(s);
    EXPECT_FALSE(s.manager().gameFinished);
}

TEST(PotionPour, TwoWrongPotionsInARowEachSpoilTheBrewAndTheGameCanStillBeWon) {
    PotionScene s;
    s.open();
    s.pour(s.wrongPotion());
    // Chosen from the redrawn recipe, so it is wrong for that one too and need not be the same
    // bottle as before.
    s.pour(s.wrongPotion());
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 2u);
    expectFreshRecipe(s);
    // The loop runs over one copy of the recipe, which stays valid because right pours do not
    // redraw it.
    for (int p : s.recipe()) s.pour(p);
    EXPECT_TRUE(s.manager().gameFinished);
    EXPECT_TRUE(s.click().miniGameCompleted);
}

TEST(PotionPour, ABottlePressedWhileAnotherPoursDoesNotMoveNorPour) {
    PotionScene s;
    s.open();
    int first = s.recipe()[0], second = s.recipe()[1];
    s.dropOnBlender(first);
    ASSERT_TRUE(s.bottle(first).pouring);
    Vec3 home = s.bottles[size_t(second)]->position();
    s.pressAt(*s.bottles[size_t(second)]);
    // A speed of 0 is how a bottle is held in place: the finger may move on to the blender, but
    // the bottle stays in the row.
    EXPECT_EQ(s.bottleDrag(second).draggingSpeed, 0);
    s.world.input().pushMove(s.screenOf(*s.blender));
    s.step(5);
    EXPECT_LT(apart(*s.bottles[size_t(second)], home), 0.01f);
    s.bottles[size_t(second)]->setPosition(PotionScene::kBlender);  // even right on the blender
    s.step(3);
    EXPECT_FALSE(s.bottle(second).pouring);
    s.releaseAt(*s.bottles[size_t(second)]);
    s.settle();
    EXPECT_TRUE(s.slot(0).potionUsed);
    EXPECT_FALSE(s.slot(1).potionUsed);
    // One sound in total means the second bottle neither poured alongside the first nor was queued
    // behind it.
    EXPECT_EQ(s.voices("FruitInBlenderSound"), 1u);
}

TEST(PotionPour, TwoBottlesReachingTheBlenderInOneStepPourOneAtATime) {
    PotionScene s;
    s.open();
    int a = s.recipe()[0], b = s.recipe()[1];
    for (int k : {a, b}) {
        // One finger cannot hold two bottles, so the held state is set directly. The collider has
        // to be switched on as well, because it is off while a bottle stands in the row.
        s.bottle(k).holdingThisPotion = true;
        s.bottles[size_t(k)]->get<BoxCollider>()->setEnabled(true);
        s.bottles[size_t(k)]->setPosition(PotionScene::kBlender);
    }
    s.step();
    // Two booleans that differ mean exactly one bottle pours; which of the two wins is left open.
    EXPECT_NE(s.bottle(a).pouring, s.bottle(b).pouring);
    s.settle();
    EXPECT_EQ(s.voices("FruitInBlenderSound"), 1u);
}

TEST(PotionPour, ABottleLetGoOnItsWayToTheSpotStillPoursAndComesHome) {
    PotionScene s;
    s.open();
    int k = s.recipe()[2];
    Vec3 home = s.bottles[size_t(k)]->position();
    s.pressAt(*s.bottles[size_t(k)]);
    s.world.input().pushMove(s.screenOf(*s.blender));
    while (!s.bottle(k).pouring) s.step();
    // The finger lifts on the first step that shows the pour, while the bottle is still on its way
    // from the blender to the spot.
    s.world.input().pushUp(s.screenOf(*s.blender));  // at once, mid-glide
    s.step();
    EXPECT_TRUE(s.bottle(k).pouring);
    s.settle();
    EXPECT_TRUE(s.slot(2).potionUsed);
    s.wait(2);
    EXPECT_LT(apart(*s.bottles[size_t(k)], home), 0.05f);
    // And the next bottle pours as usual.
    s.pour(s.recipe()[0]);
    // The early release must leave no pour marked as running, or this bottle would have been
    // blocked.
    EXPECT_TRUE(s.slot(0).potionUsed);
}

// ---- the panel closed mid-way ------------------------------------------------------------------------------

TEST(PotionClose, ClosedMidPourTheBottleIsBackUncountedAndTheReopenedPanelPours) {
    PotionScene s;
    s.open();
    int k = s.recipe()[0];
    Vec3 home = s.bottles[size_t(k)]->position();
    s.dropOnBlender(k);
    // Stops partway through the pour, before the slot is ticked.
    s.wait(0.3);
    // The checks below follow without a step, so closing the panel has to reset the pour and the
    // close button at once.
    s.panel->setActive(false);
    EXPECT_FALSE(s.manager().pouringSequenceStarted);
    EXPECT_FALSE(s.bottle(k).pouring);
    EXPECT_TRUE(s.closeInteractive());
    EXPECT_TRUE(s.toolNode().get<ItemDragScript>()->enabled()) << "the locked tool can be tapped again";
    s.open();
    EXPECT_EQ(s.recipe()[0], k) << "reopening goes on with the same recipe";
    EXPECT_LT(apart(*s.bottles[size_t(k)], home), 0.01f);
    EXPECT_FALSE(s.slot(0).potionUsed);
    // Pouring the same bottle again shows that the broken-off pour left neither a tick nor a block
    // behind.
    s.pour(k);
    EXPECT_TRUE(s.slot(0).potionUsed);
}

TEST(PotionClose, ClosedWhileTheBrewIsRenewedTheNewRecipeIsThereOnReopening) {
    PotionScene s;
    s.open();
    // One tick is earned first, so the reopened panel must also have dropped progress made before
    // the brew was spoiled.
    s.pour(s.recipe()[0]);
    s.dropOnBlender(s.wrongPotion());
    for (int i = 0; i < 200 && !s.manager().restarting(); ++i) s.step();
    s.wait(0.5);
    // Makes sure the panel closes in the middle of the renewal; after it, the test would prove
    // nothing about an interrupted one.
    ASSERT_TRUE(s.manager().restarting());
    s.panel->setActive(false);
    EXPECT_FALSE(s.manager().makingPotionAutomatically);
    EXPECT_FALSE(s.manager().pouringSequenceStarted);
    s.open();
    // The interrupted renewal must still end in a complete recipe, not in half-swapped slots or a
    // potion missing from the lists.
    expectFreshRecipe(s);
    s.pour(s.recipe()[0]);
    EXPECT_TRUE(s.slot(0).potionUsed);
}

// ---- the automatic brew ------------------------------------------------------------------------------------

TEST(PotionAutoBrew, PoursOnlyTheUntickedSlotsPotionsTwoSecondsApartAndWins) {
    PotionScene s;
    s.open();
    std::vector<int> r = s.recipe();
    // Ticks the middle slot by hand, so the brew has to skip a gap between two open slots.
    s.pour(r[1]);
    // Calls the reward directly, as if the video had been watched to its end.
    s.manager().VideoWatchedRewardPlayer();
    s.step(2);
    EXPECT_FALSE(s.autoButton->activeSelf());
    EXPECT_TRUE(s.bottle(r[0]).pouring);
    EXPECT_FALSE(s.closeInteractive());
    // Checks just before the gap ends, then just after it: 0.1 seconds short, then 0.2 seconds
    // further on.
    s.wait(MagicPotionManager::kAutoBrewGap - 0.1);
    EXPECT_FALSE(s.bottle(r[2]).pouring);
    s.wait(0.2);
    EXPECT_TRUE(s.bottle(r[2]).pouring);
    EXPECT_FALSE(s.bottle(r[1]).pouring) << "a ticked slot's potion is not poured again";
    s.wait(3);
    EXPECT_TRUE(s.manager().gameFinished);
    // One pour by hand and two by the brew make three.
    EXPECT_EQ(s.voices("FruitInBlenderSound"), 3u);
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 0u);
    EXPECT_TRUE(s.closeInteractive());
}

TEST(PotionAutoBrew, WatchedDuringAPourItWaitsForThatPourAndOnceWonItDoesNothing) {
    PotionScene s;
    s.open();
    int k = s.wrongPotion();
    s.dropOnBlender(k);
    // The reward arrives while a wrong bottle is pouring. The brew must not work from the recipe
    // that this pour is about to replace.
    s.manager().VideoWatchedRewardPlayer();
    // The spoiled brew is renewed first; then the new recipe is brewed.
    s.wait(12);
    EXPECT_TRUE(s.manager().gameFinished);
    // The count is kept instead of a fixed number, because what matters is that a reward after the
    // win adds no pour.
    size_t pours = s.voices("FruitInBlenderSound");
    s.manager().VideoWatchedRewardPlayer();
    s.wait(3);
    EXPECT_EQ(s.voices("FruitInBlenderSound"), pours);
}

TEST(PotionAutoBrew, WithoutAVideoTheButtonStaysAndNothingIsPoured) {
    PotionScene s;
    s.open();
    // The capture has to exist before the call whose message it is meant to catch.
    log::Capture logs;
    s.manager().WatchVideoForAutomaticalyCreatePotion();
    s.wait(3);
    EXPECT_TRUE(s.autoButton->activeSelf());
    EXPECT_EQ(s.voices("FruitInBlenderSound"), 0u);
    EXPECT_TRUE(logs.contains("No video to show"));
    // A provider that plays the video to the end starts the brew.
    setRewardedVideoProvider(s.world, [](World&, std::function<void()> watched) {
        // This provider reports the video as watched before it even returns; true tells the caller
        // that there was one to show.
        watched();
        return true;
    });
    s.manager().WatchVideoForAutomaticalyCreatePotion();
    s.step(2);
    EXPECT_TRUE(s.manager().makingPotionAutomatically);
    EXPECT_FALSE(s.autoButton->activeSelf());
}

// ---- the win and the tap tool ------------------------------------------------------------------------------

TEST(PotionWin, TheLastTickUnlocksTheToolOnceAndReopeningShowsTheFinishedGame) {
    PotionScene s;
    s.open();
    log::Capture logs;
    for (int p : s.recipe()) s.pour(p);
    EXPECT_TRUE(s.manager().gameFinished);
    EXPECT_FALSE(s.blenderGroup->activeSelf());
    EXPECT_FALSE(s.blender->get<BoxCollider>()->enabled());
    EXPECT_TRUE(s.closeHint->activeSelf());
    EXPECT_TRUE(s.closeInteractive());
    EXPECT_FALSE(s.autoButton->activeSelf());
    EXPECT_TRUE(s.click().miniGameCompleted);
    EXPECT_FALSE(s.click().enabled());
    EXPECT_TRUE(s.realGraphics->activeSelf());
    EXPECT_FALSE(s.lockedGraphics->activeSelf());
    EXPECT_TRUE(s.tool().enabled());
    // The tool must switch to the animator of its real graphics, which were hidden while it was
    // locked.
    EXPECT_EQ(s.tool().visuals.anim.get(), s.realGraphics->get<Animator>());
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0) << "the panel counts nothing; the earned tool will";
    // Remembers the celebration sounds so far, so that a replay on reopening would show as a
    // higher count.
    size_t cheers = s.voices("BigParticle");
    // The message is written only after a delay, so it must be absent here and present once
    // kLogWait has passed.
    EXPECT_FALSE(logs.contains("Game finished!"));
    s.wait(MagicPotionManager::kLogWait);
    EXPECT_TRUE(logs.contains("Game finished!"));
    s.panel->setActive(false);
    // The panel is switched directly, because after the win a press on the tool picks it up and no
    // longer opens the panel.
    s.panel->setActive(true);
    s.wait(1);
    EXPECT_TRUE(s.manager().gameFinished);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.slot(i).potionUsed);
    EXPECT_EQ(s.voices("BigParticle"), cheers);
    // A bottle pressed now pours nothing.
    s.dropOnBlender(s.recipe()[0]);
    EXPECT_FALSE(s.bottle(s.recipe()[0]).pouring);
}

TEST(PotionWin, APanelThatIsPartOfThePhaseCountsItsWin) {
    PotionScene s({.partOfPhase = true});
    s.open();
    for (int p : s.recipe()) s.pour(p);
    // The same win leaves this count at 0 when the panel is not part of the phase.
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
}

TEST(PotionWin, AWinWhileTheSceneIsLeftTouchesNothingThatIsGone) {
    PotionScene s;
    s.open();
    std::vector<int> r = s.recipe();
    s.pour(r[0]);
    s.pour(r[1]);
    s.dropOnBlender(r[2]);
    // Tool and level are removed during the last pour, so the win arrives with nothing left to
    // unlock or to count it. The manager must still finish and report this in the log.
    s.world.destroy(&s.tool().node());
    s.world.destroy(&s.level().node());
    log::Capture logs;
    s.settle();
    EXPECT_TRUE(s.manager().gameFinished);
    EXPECT_TRUE(logs.contains("without a tool to unlock"));
    s.world.destroy(s.panel);
    s.wait(2);  // the pending log line goes with the panel
}

// The name becomes the end of the test's name, so it must be unique within the table and use only
// letters, digits and underscores.
struct ClickCase {
    const char* name;
    GameId game;
    bool locked;      // another tool's panel holds the tools (the drag behaviour is off)
    bool opensPanel;
};

class ClickItemPress : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickItemPress, BeforeTheWinATapOpensThePanelAndNeverPicksTheToolUp) {
    const ClickCase& c = GetParam();
    PotionScene s({.game = c.game});
    EXPECT_FALSE(s.tool().enabled());
    EXPECT_FALSE(s.realGraphics->activeSelf());
    EXPECT_TRUE(s.lockedGraphics->activeSelf());
    // Set after the scene is built and before the press, as if another panel had locked the tools
    // in the meantime.
    if (c.locked) s.toolNode().get<ItemDragScript>()->setEnabled(false);
    s.press();
    EXPECT_EQ(s.panel->activeSelf(), c.opensPanel);
    // Holds in every case, also when the tap opens nothing.
    EXPECT_FALSE(s.drag().isHoldingItem);
    s.release();
}

// The two locked rows differ only in the game: a switched-off drag stops the tap in Hospital but
// not in Ear.
INSTANTIATE_TEST_SUITE_P(Potion, ClickItemPress,
                         ::testing::Values(ClickCase{"hospital", GameId::Hospital, false, true},
                                           ClickCase{"hospital_locked", GameId::Hospital, true, false},
                                           ClickCase{"ear_locked", GameId::Ear, true, true},
                                           ClickCase{"dentist", GameId::Dentist, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    GameId game;
    bool stripHidden;  // the tool's hint strip goes with the panel
};

class PotionPanelClosed : public ::testing::TestWithParam<CloseCase> {};

TEST_P(PotionPanelClosed, UnwonItGivesTheButtonsBackAndTheToolOpensItAgainOnTheNextTap) {
    const CloseCase& c = GetParam();
    PotionScene s({.game = c.game});
    s.open();
    // Buttons and strip are both set opposite to what closing may change, so the checks below
    // cannot pass on leftover state.
    s.buttons->setActive(false);
    s.tutorial->setActive(true);
    s.panel->setActive(false);
    EXPECT_TRUE(s.buttons->activeSelf());
    // Only the Hospital row expects the strip to go; in the other two it must stay as it was set.
    EXPECT_EQ(s.tutorial->activeSelf(), !c.stripHidden);
    s.open();
    EXPECT_TRUE(s.panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Potion, PotionPanelClosed,
                         ::testing::Values(CloseCase{"hospital", GameId::Hospital, true},
                                           CloseCase{"ear", GameId::Ear, false},
                                           CloseCase{"dentist", GameId::Dentist, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClickItem, AfterTheWinAPressPicksTheToolUpAndItTreatsThePatient) {
    PotionScene s;
    s.open();
    for (int p : s.recipe()) s.pour(p);
    // Closed first, so the check after the press can show that the tool was picked up without
    // opening the panel again.
    s.panel->setActive(false);
    s.step();
    s.press();
    EXPECT_TRUE(s.drag().isHoldingItem);
    EXPECT_FALSE(s.panel->activeSelf());
    s.moveOnto(*s.drawn()[0]);
    // The treatment takes progressTime of contact; the margin covers the tool's way to the item.
    s.wait(s.opts.progressTime + 0.3);
    EXPECT_TRUE(s.tool().CheckIfAllItemsAreFinished());
    // The panel's own win counted nothing, so this 1 comes from treating the patient with the
    // earned tool.
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1);
}

}  // namespace
}  // namespace tw::game::potiontest
