// The completion contract as each game's copy applies it: what ItemGame counts and plays, and which of the
// hand-back steps a won stitching game takes in each game.
#include <gtest/gtest.h>

#include "tests/game/minigames/stitching_fixture.h"

namespace tw::game::stitchtest {
namespace {

// One row gives a game, whether its panel counts towards the phase and the quests each phase
// needs, followed by the state expected after a single GameFinished call.
struct FinishCase {
    GameId game;
    bool partOfPhase;
    std::vector<int> phaseQuests;
    int counted;          // quests of phase 0 afterwards
    size_t bigParticles;  // "BigParticle" started
    bool nextPhaseShown;
    std::string patient;
};

class ItemGameFinished : public ::testing::TestWithParam<FinishCase> {};

// Calls GameFinished directly, without playing the stitching, so what is seen comes from ItemGame
// alone and not from the tool's hand-back.
TEST_P(ItemGameFinished, CountsThePanelWhenAskedAndCelebratesAsTheGameDoes) {
    const FinishCase& c = GetParam();
    StitchScene s({.game = c.game, .partOfPhase = c.partOfPhase, .phaseQuests = c.phaseQuests});
    // The sound is compared as a difference, so voices started while the scene was set up do not
    // count.
    size_t before = s.voices("BigParticle");
    s.panel->get<ItemGame>()->GameFinished();
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], c.counted);
    EXPECT_EQ(s.voices("BigParticle") - before, c.bigParticles);
    EXPECT_EQ(s.nextPhase->activeSelf(), c.nextPhaseShown);
    EXPECT_EQ(s.patientState(), c.patient);
}

// In the hospital a second particle means the phase check passed. With {1, 1} one quest fills
// phase 0, giving two particles and the next phase; with {2, 1} the count is 1 of 2, giving one
// particle and no next phase.
INSTANTIATE_TEST_SUITE_P(
    Contract, ItemGameFinished,
    ::testing::Values(
        FinishCase{GameId::Hospital, true, {1, 1}, 1, 2, true, "CharacterIdle"},
        // The last phase: the check plays again, but there is no next phase to offer.
        FinishCase{GameId::Hospital, true, {1}, 1, 2, false, "CharacterIdle"},
        FinishCase{GameId::Hospital, true, {2, 1}, 1, 1, false, "CharacterIdle"},
        FinishCase{GameId::Hospital, false, {1, 1}, 0, 1, false, "CharacterIdle"},
        FinishCase{GameId::Ear, true, {1, 1}, 1, 2, true, "CharacterIdle"},
        // Hand and foot leave the phase check to the tools and the patient alone.
        FinishCase{GameId::Hand, true, {1, 1}, 1, 1, false, "Neutral"},
        FinishCase{GameId::Foot, true, {1, 1}, 1, 1, false, "Neutral"}),
    [](const auto& info) {
        // Test names must be unique, so they are built from the fields that differ between rows.
        // The {2, 1} row ends in "_counted_of_2_phases_needing_2".
        const FinishCase& c = info.param;
        return std::string(contextName(c.game)) + (c.partOfPhase ? "_counted" : "_not_counted") + "_of_" +
               std::to_string(c.phaseQuests.size()) + "_phases_needing_" + std::to_string(c.phaseQuests[0]);
    });

TEST(ItemGameFinished, PastTheLastPhaseNothingIsCountedAndNothingBreaks) {
    StitchScene s({.partOfPhase = true, .phaseQuests = {1}});
    // With a single phase, index 1 is one past the end, so GameFinished must neither index the
    // quest list with it nor add to phase 0.
    s.level().currentPhase = 1;
    s.panel->get<ItemGame>()->GameFinished();
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
}

// The flags are the hand-back steps that differ between games. Steps shared by all five, such as
// counting the quest and freeing the tools, are checked in the test body instead.
struct StepsCase {
    GameId game;
    const char* stitchSound;
    bool stripShown;  // the tool's hint strip while the game finishes
    bool closeHint;
    bool checkIcon;
    bool doneMark;
    bool nextPhase;
};

class StitchHandBack : public ::testing::TestWithParam<StepsCase> {};

TEST_P(StitchHandBack, TakesTheStepsOfItsGame) {
    const StepsCase& c = GetParam();
    // A single thread makes the expected number of stitch sounds exactly one.
    StitchScene s({.game = c.game, .threads = 1});
    s.openOn(0);
    // Hidden by hand first, so a strip that is visible afterwards must have been shown by the
    // finishing game.
    s.tutorial->setActive(false);
    s.stitchAll();
    EXPECT_EQ(s.voices(c.stitchSound), 1u);
    EXPECT_EQ(s.tutorial->activeSelf(), c.stripShown);
    // The hand-back has two stages: results are due after kFinishWait, while the tools and buttons
    // are checked after the further kReleaseWait.
    s.wait(NeedleControls::kFinishWait);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1) << "every game counts the finished tool itself";
    EXPECT_EQ(s.closeHint->activeSelf(), c.closeHint);
    // Comparing against a flag also makes a row fail when its game takes a step it should leave
    // out.
    EXPECT_EQ(s.checkIconState() == "CheckIconFinished", c.checkIcon);
    EXPECT_EQ(s.markState() == "ItemDoneAnimation", c.doneMark);
    EXPECT_EQ(s.nextPhase->activeSelf(), c.nextPhase);
    s.wait(NeedleControls::kReleaseWait);
    EXPECT_TRUE(s.drag().enabled());
    EXPECT_TRUE(s.buttons->activeSelf());
}

// No flag follows from another: the dentist offers the next phase without the done mark, the ear
// sets the mark without offering the phase, and hand and foot differ in the mark alone.
INSTANTIATE_TEST_SUITE_P(
    Contract, StitchHandBack,
    ::testing::Values(StepsCase{GameId::Hospital, "WoundStichedSound", true, true, true, true, true},
                      StepsCase{GameId::Dentist, "WoundStichedSound", false, true, false, false, true},
                      StepsCase{GameId::Ear, "WoundStichedSound", false, true, false, true, false},
                      StepsCase{GameId::Hand, "BlueDirtSound", true, false, true, false, false},
                      StepsCase{GameId::Foot, "BlueDirtSound", true, false, true, true, false}),
    [](const auto& info) { return std::string(contextName(info.param.game)); });

TEST(StitchPointerLimit, TheEarKeepsItsNeedleInTheBoxAndJudgesTheCatchUpByTheFinger) {
    // Both games get the same press and the same far point, so a different result can come just
    // from the game's own pointer rule.
    for (GameId g : {GameId::Ear, GameId::Hospital}) {
        StitchScene s({.game = g});
        s.openOn(0);
        Vec3 p = s.world.camera().worldToScreen(s.needle->position());
        s.world.input().pushDown({p.x, p.y});
        s.step();
        Vec3 far{2.7f, -4.9f, 0};
        Vec3 q = s.world.camera().worldToScreen(far);
        s.world.input().pushMove({q.x, q.y});
        // Enough frames for the needle to catch up with the finger, so its resting place is judged
        // and not a point on the way.
        s.step(40);
        Vec3 at = s.needle->position();
        bool collider = s.needle->get<BoxCollider>()->enabled();
        if (g == GameId::Ear) {
            // The needle stops at the lower right corner of the box, held back on both axes. Its
            // collider stays off because the distance is taken from the finger, although the
            // needle itself has reached its limit.
            EXPECT_NEAR(at.x, NeedleControls::kBoxX, 0.01);
            EXPECT_NEAR(at.y, -NeedleControls::kBoxY, 0.01);
            EXPECT_FALSE(collider) << "the finger is more than 2 units from the box's edge";
        } else {
            // Without the box the needle arrives at the finger, so the catch-up is complete and
            // the collider is on.
            EXPECT_NEAR(at.x, far.x, 0.05);
            EXPECT_NEAR(at.y, far.y, 0.05);
            EXPECT_TRUE(collider);
        }
    }
}

}  // namespace
}  // namespace tw::game::stitchtest
