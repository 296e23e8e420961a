/*
 * Drives one level manager through its four phases and checks the buttons, marks, patient and
 * sounds that follow. Most tests call build() first and then act through the manager's own calls:
 * a finished tool task raises the current phase's count, and the step buttons move currentPhase
 * and slide the shelf. Phases count from 0 in currentPhase but from 1 in the shelf's state names.
 * Delayed effects appear only as the world is stepped, so tests on timing advance it by hand. Some
 * tests write currentPhase or the counts directly to reach a phase without playing the ones before
 * it.
 */
#include <gtest/gtest.h>

#include "level_manager_fixture.h"
#include "support/scene_set.h"

namespace tw::game::leveltest {
namespace {

TEST_F(LevelManagerTest, PhaseFinishesOnlyAtItsExactCount) {
    build();
    ASSERT_TRUE(manager->created());
    auto& particles = *success->get<ParticleSystem>();
    // The first phase has three tasks, so the calls return false, false, true. The sound, the
    // particles and the button may only come with the third.
    EXPECT_FALSE(manager->completeToolTask());
    EXPECT_FALSE(manager->completeToolTask());
    EXPECT_FALSE(nextPhase->activeSelf());
    EXPECT_EQ(voices("BigParticle"), 0u);
    EXPECT_TRUE(manager->completeToolTask());
    EXPECT_EQ(voices("BigParticle"), 1u);
    EXPECT_TRUE(particles.isEmitting());
    EXPECT_TRUE(nextPhase->activeSelf());
    // Pushed past its total the phase never reports finished again.
    particles.stop();
    // The particles and the button are put back by hand, since a second finish would otherwise
    // leave no trace here.
    nextPhase->setActive(false);
    EXPECT_FALSE(manager->completeToolTask());
    EXPECT_FALSE(manager->CheckIfPhaseIsFinished());
    EXPECT_FALSE(particles.isEmitting());
    EXPECT_FALSE(nextPhase->activeSelf());
    EXPECT_EQ(voices("BigParticle"), 1u);
    // The extra task is still counted: three to finish plus one more gives 4, and a test for the
    // exact total of 3 no longer matches.
    EXPECT_EQ(manager->phaseQuestsCompleted, (std::vector<int>{4, 0, 0, 0}));

    // The last phase plays its particles but shows no next-phase button.
    manager->currentPhase = 3;
    EXPECT_TRUE(manager->completeToolTask());
    EXPECT_TRUE(particles.isEmitting());
    EXPECT_FALSE(nextPhase->activeSelf());
    // Past the last phase nothing is counted anywhere.
    manager->currentPhase = 4;
    // Index 4 lies beyond the four counts, so the call must return false before it touches the
    // list. The 1 in the last place comes from the task finished just before.
    EXPECT_FALSE(manager->completeToolTask());
    EXPECT_EQ(manager->phaseQuestsCompleted, (std::vector<int>{4, 0, 0, 1}));
}

// Setup fails here because the scene has a single mark. The buttons stay callable on such a
// manager, so each handler has to cope with the empty count list.
TEST_F(LevelManagerTest, ButtonsOfAManagerThatWasNotSetUpAreHarmless) {
    SceneSetup setup;
    setup.markers = 1;
    {
        log::Mute mute;
        build(setup);
    }
    ASSERT_FALSE(manager->created());
    // Five clicks end at 4, one past the last phase. The checks that follow therefore meet an
    // index out of range as well as an empty list.
    for (int i = 0; i < 5; ++i) manager->NextPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 4);
    EXPECT_FALSE(manager->CheckIfPhaseIsFinished());
    EXPECT_FALSE(manager->completeToolTask());
    for (int i = 0; i < 5; ++i) manager->PreviousPhaseClicked();
    manager->ToggleTurnHandButton();
    callOperation(*manager, "ActivatePhase", {});
    // ActivatePhase does its work a tenth of a second after the call. Stepping 0.2 seconds makes
    // that delayed part run on the unprepared manager too.
    world.step(0.2);
    EXPECT_TRUE(manager->phaseQuestsCompleted.empty());
}

TEST_F(LevelManagerTest, BackwardStepsShowTheButtonsAndSlideBack) {
    build();
    // In the first phase a step back is ignored: the index stays 0 and the shelf keeps its opening
    // state.
    manager->PreviousPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 0);
    EXPECT_EQ(stateOf(shelf), "Phase1");
    manager->NextPhaseClicked();
    manager->NextPhaseClicked();
    // The button is faded out and locked by hand, so the step back has to restore the values
    // itself for the checks to pass.
    nextPhase->get<CanvasGroup>()->alpha = 0;
    nextPhase->get<CanvasGroup>()->interactable = false;

    manager->PreviousPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 1);
    // Going from index 2 to index 1 plays "Phase3To2", because the state names count from 1.
    EXPECT_EQ(stateOf(shelf), "Phase3To2");
    EXPECT_EQ(nextPhase->get<CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(nextPhase->get<CanvasGroup>()->interactable);
    EXPECT_TRUE(nextPhase->get<CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(previousPhase->get<CanvasGroup>()->alpha, 1);

    manager->PreviousPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 0);
    EXPECT_EQ(stateOf(shelf), "Phase2To1");
    // Nothing lies before the first phase, so its back button vanishes. Alpha alone would leave an
    // invisible button that still takes clicks, hence the two other flags.
    EXPECT_EQ(previousPhase->get<CanvasGroup>()->alpha, 0);
    EXPECT_FALSE(previousPhase->get<CanvasGroup>()->interactable);
    EXPECT_FALSE(previousPhase->get<CanvasGroup>()->blocksRaycasts);
}

TEST_F(LevelManagerTest, SteppingForwardIntoAFinishedPhaseShowsTheNextPhaseButtonAgain) {
    build();
    // Repeats the task until the call reports the finish. Use it only on a phase still below its
    // total: past the total the call keeps returning false and the loop would not end.
    auto finishPhase = [&] {
        while (!manager->completeToolTask()) {}
    };
    finishPhase();
    manager->NextPhaseClicked();
    EXPECT_FALSE(nextPhase->activeSelf());  // phase 2 is still to do
    finishPhase();
    ASSERT_TRUE(nextPhase->activeSelf());
    manager->PreviousPhaseClicked();
    // This raises the first phase's count to 4 of 3. It must not disturb the second phase, whose
    // own count already stands at its total.
    manager->completeToolTask();  // a tool touched again in the finished first phase
    manager->NextPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 1);
    EXPECT_TRUE(nextPhase->activeSelf()) << "the child would be stuck in a finished phase";

    // The phase after it was never played: the button waits for its tasks.
    manager->NextPhaseClicked();
    EXPECT_FALSE(nextPhase->activeSelf());
    // The last phase never shows it, finished or not.
    finishPhase();
    manager->NextPhaseClicked();
    // The last count is set straight to its total, and the index is put back to 2 by hand because
    // the back button does not leave the last phase. The next click then enters a phase that is
    // already finished.
    manager->phaseQuestsCompleted[3] = manager->phaseQuests[3];
    manager->currentPhase = 2;
    manager->NextPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 3);
    EXPECT_FALSE(nextPhase->activeSelf());
}

TEST_F(LevelManagerTest, NoStepBackFromTheLastPhaseWhoseViewCannotSlideBack) {
    build();
    // Three clicks lead from index 0 to index 3. The refused step back must leave both the index
    // and the shelf's state alone, or the two would disagree about the phase on screen.
    for (int i = 0; i < 3; ++i) manager->NextPhaseClicked();
    manager->PreviousPhaseClicked();
    EXPECT_EQ(manager->currentPhase, 3);
    EXPECT_EQ(stateOf(shelf), "Phase3To4");
    EXPECT_TRUE(manager->completeToolTask());  // the last phase's single tool still finishes it
}

TEST_F(LevelManagerTest, TheSharedMarksFollowThePhaseOnScreenAndShowFinishedTools) {
    build();
    tool(11)->finished = true;  // list position 0
    manager->NextPhaseClicked();
    tool(2)->finished = true;  // list position 3, finished while its phase is on screen
    manager->PreviousPhaseClicked();
    // The marks are handed out anew at each step. Here the first tool of the first phase gets
    // markers[0] back, after a tool of the second phase had it.
    EXPECT_EQ(tool(11)->mark.get(), markers[0]);
    expectAt(markers[0], -200 + 45, -635);
    EXPECT_EQ(stateOf(markers[0]), "ItemDoneAnimation");
    // The second mark now belongs to an unfinished tool, so the done state must not spread from
    // its neighbour.
    EXPECT_EQ(stateOf(markers[1]), "ItemNotDone");
    manager->NextPhaseClicked();
    EXPECT_EQ(tool(2)->mark.get(), markers[0]);
    // The same 45 is added to x in both phases: -200 + 45 = -155 before, 880 + 45 = 925 here. A
    // mark that kept its old place would fail.
    expectAt(markers[0], 880 + 45, -635);
    EXPECT_EQ(stateOf(markers[0]), "ItemDoneAnimation");
    EXPECT_EQ(stateOf(markers[1]), "ItemNotDone");
}

TEST_F(LevelManagerTest, MovingOnClearsWhatAFinishedPhasesHoldOverToolsLeftOnThePatient) {
    SceneSetup setup;
    setup.kinds[1] = Kind::Taping;  // list position 2
    build(setup);
    for (int i : {11, 0, 1}) tool(i)->finished = true;  // phase 1: list positions 0 to 2
    // A later tool that treats one of the same spots keeps it on the patient.
    tool(3)->targets.push_back(spots[0][1]);
    // Leaving the phase is what clears the targets; setting the finished flags alone does not. A
    // target goes only if no unfinished tool also lists it, which is why spots[0][1] survives.
    manager->NextPhaseClicked();
    EXPECT_FALSE(spots[11][0]->activeSelf());
    EXPECT_FALSE(spots[11][1]->activeSelf());
    EXPECT_FALSE(spots[0][0]->activeSelf());
    EXPECT_TRUE(spots[0][1]->activeSelf()) << "an unfinished tool still needs it";
    EXPECT_TRUE(spots[1][0]->activeSelf()) << "a plaster stays on";
    EXPECT_TRUE(spots[2][0]->activeSelf()) << "the next phase's spots are untouched";

    // Back and forward again over a phase whose tool is not finished clears nothing of it.
    manager->PreviousPhaseClicked();
    manager->NextPhaseClicked();
    // This click leaves the second phase, index 1, with its tools unfinished. Their targets must
    // stay, and so must the spot shared with tool 3.
    manager->NextPhaseClicked();
    EXPECT_TRUE(spots[2][0]->activeSelf());
    EXPECT_TRUE(spots[0][1]->activeSelf());
}

TEST_F(LevelManagerTest, MovingOnTakesOffATapingToolsTargetsThatDoNotStayOn) {
    SceneSetup setup;
    setup.kinds[0] = Kind::Taping;  // list position 1: a blood-pressure pump and its cuff
    setup.kinds[1] = Kind::Taping;  // list position 2: plasters
    build(setup);
    // Both tools are of the Taping kind and both are finished, so this flag alone decides which
    // one's targets are taken off.
    tool(0)->targetsStay = false;
    for (int i : {11, 0, 1}) tool(i)->finished = true;
    manager->NextPhaseClicked();
    EXPECT_FALSE(spots[0][0]->activeSelf()) << "the cuff comes off";
    EXPECT_TRUE(spots[1][0]->activeSelf()) << "a plaster stays on";
}

TEST_F(LevelManagerTest, ActivatePhaseShowsOnlyTheCurrentHolderAfterATenthOfASecond) {
    build();
    Node* phases[3];
    for (int i = 0; i < 3; ++i) {
        phases[i] = &world.createNode("Phase" + std::to_string(i + 1), shelf);
        manager->phasesHolder.emplace_back(phases[i]);
    }
    manager->currentPhase = 1;
    // The wanted holder starts hidden and the other two shown, so the call has to change all three
    // and cannot pass by doing nothing.
    phases[1]->setActive(false);
    callOperation(*manager, "ActivatePhase", {});
    world.step(0.05);
    EXPECT_FALSE(phases[1]->activeSelf());
    EXPECT_TRUE(phases[0]->activeSelf());
    // The two steps add up to 0.05 + 0.06 = 0.11 seconds, just past the delay of 0.1. The checks
    // before this line show that nothing changes early.
    world.step(0.06);
    EXPECT_FALSE(phases[0]->activeSelf());
    EXPECT_TRUE(phases[1]->activeSelf());
    EXPECT_FALSE(phases[2]->activeSelf());
}

TEST_F(LevelManagerTest, SettingsPressedWhileThePanelMovesAreIgnored) {
    build();
    Animator* panel = settings->child(0)->get<Animator>();
    world.step(0.1);  // the idle state has played through
    manager->OpenSettings();
    EXPECT_EQ(panel->currentStateName(), "OpenSettings");
    world.step(0.02);
    // The state name alone would not reveal a restart of the same animation, so the time reached
    // is kept for comparison.
    float t = panel->normalizedTime();
    manager->OpenSettings();
    manager->CloseSettings();
    EXPECT_EQ(panel->currentStateName(), "OpenSettings");
    EXPECT_FLOAT_EQ(panel->normalizedTime(), t);  // not started over
    // This lets the opening play out, after which the close request is accepted.
    world.step(0.1);
    manager->CloseSettings();
    EXPECT_EQ(panel->currentStateName(), "CloseSettings");
}

TEST_F(LevelManagerTest, TheGearOpensAndClosesThePanelInTurn) {
    build();
    Animator* panel = settings->child(0)->get<Animator>();
    world.step(0.1);
    for (const char* expected : {"OpenSettings", "CloseSettings", "OpenSettings"}) {
        callOperation(*manager, "ToggleSettings", {});
        EXPECT_EQ(panel->currentStateName(), expected);
        // The ignored press must not be remembered either. If it flipped the direction, the next
        // round would see the wrong state.
        callOperation(*manager, "ToggleSettings", {});  // while it moves: ignored
        EXPECT_EQ(panel->currentStateName(), expected);
        world.step(0.1);
    }
}

TEST_F(LevelManagerTest, ClockShowsForThreePointNineSeconds) {
    build();
    manager->PlayClockAnimation();
    EXPECT_EQ(voices("SmallClockSound"), 1u);
    EXPECT_TRUE(clock->activeSelf());
    EXPECT_EQ(stateOf(clock->child(0)), "SmallClockActive");
    // 38 steps of 0.1 make 3.8 seconds, still inside the 3.9. The further 0.15 brings it to 3.95
    // and the clock is gone.
    for (int i = 0; i < 38; ++i) world.step(0.1);
    EXPECT_TRUE(clock->activeSelf());
    world.step(0.15);
    EXPECT_FALSE(clock->activeSelf());

    // A second clock during the first one runs its full time.
    manager->PlayClockAnimation();
    for (int i = 0; i < 20; ++i) world.step(0.1);
    manager->PlayClockAnimation();
    // The first clock's end, at 3.9 seconds, falls 1.9 seconds into the second one. At 2 + 3 = 5
    // seconds the clock must still show, so the old timer may not hide it. Ten more steps bring
    // the second clock to 4 seconds.
    for (int i = 0; i < 30; ++i) world.step(0.1);
    EXPECT_TRUE(clock->activeSelf());
    for (int i = 0; i < 10; ++i) world.step(0.1);
    EXPECT_FALSE(clock->activeSelf());
}

TEST_F(LevelManagerTest, MovementSwitchesReachOnlyDragBehaviours) {
    build();
    manager->innerItemsHolder = world.find("Canvas/Shelf/Items");
    // The list mixes a tool, another node and an empty reference, and the switch has to get past
    // the last two without harm.
    manager->outerItems = {tools[3], plain, NodeRef()};
    manager->DeactivateInnerItemsMovement();
    for (Node* t : tools) EXPECT_FALSE(t->get<ItemDragScript>()->enabled());
    manager->ActivateInnerItemsMovement();
    for (Node* t : tools) EXPECT_TRUE(t->get<ItemDragScript>()->enabled());
    manager->DeactivateOuterItemsMovement();
    EXPECT_FALSE(tools[3]->get<ItemDragScript>()->enabled());
    // tools[4] is not in the outer list, so switching off the outer items must leave it movable.
    EXPECT_TRUE(tools[4]->get<ItemDragScript>()->enabled());
}

// Only the end of the whole treatment makes the patient cheer; a patient without that state is left as it is.
TEST_F(LevelManagerTest, ThePatientCheersWhenTheLastPhaseIsDone) {
    build();
    ASSERT_TRUE(manager->created());
    manager->characterAnimator->setController(controller({"CharacterIdle", "CharacterHappy"}));
    for (int i = 0; i < 3; ++i) manager->completeToolTask();
    EXPECT_EQ(manager->characterAnimator->currentStateName(), "CharacterIdle");
    manager->currentPhase = 3;
    EXPECT_TRUE(manager->completeToolTask());
    EXPECT_EQ(manager->characterAnimator->currentStateName(), "CharacterHappy");

    manager->characterAnimator->setController(controller({"CharacterIdle"}));
    // With the count back at 0, the single task of the last phase can reach its total a second
    // time. Without this the call would return false and never come to the cheer.
    manager->phaseQuestsCompleted[3] = 0;
    log::Capture logs;
    EXPECT_TRUE(manager->completeToolTask());
    EXPECT_EQ(manager->characterAnimator->currentStateName(), "CharacterIdle");
    EXPECT_FALSE(logs.contains("no state"));
}

// The end of the whole treatment celebrates a moment after the phase's own sparkle, once; an earlier phase does
// not, and a scene without a celebration ends the treatment as before.
TEST_F(LevelManagerTest, TheEndOfTheTreatmentCelebratesOnce) {
    auto runFor = [&](double seconds) {
        // The division is cut to a whole number of frames, and the extra frame makes up for it, so
        // the run is not shorter than asked.
        for (int i = 0; i < int(seconds / kFrame) + 1; ++i) world.step(kFrame);
    };
    for (bool withCelebration : {true, false}) {
        SCOPED_TRACE(withCelebration ? "with a celebration" : "without one");
        reset();
        build();
        ASSERT_TRUE(manager->created());
        if (!withCelebration) manager->celebrationHolder = NodeRef();
        ErrorLines errors;
        // Sounds are compared with the number at the start of the round, so any voice already
        // counted does not matter.
        size_t fanfares = voices(LevelManager::kCelebrationSound);

        for (int i = 0; i < 3; ++i) manager->completeToolTask();
        runFor(1);
        EXPECT_FALSE(celebration->activeSelf()) << "the first phase is not the end";

        manager->currentPhase = 3;
        EXPECT_TRUE(manager->completeToolTask());
        EXPECT_FALSE(celebration->activeSelf()) << "the phase's sparkle goes first";
        runFor(LevelManager::kCelebrationDelay);
        EXPECT_EQ(celebration->activeSelf(), withCelebration);
        EXPECT_EQ(voices(LevelManager::kCelebrationSound) - fanfares, withCelebration ? 1u : 0u);
        if (withCelebration) {
            EXPECT_EQ(stateOf(celebration), LevelManager::kCelebrate);
        }

        // A task pushed past the phase's total does not celebrate again.
        celebration->setActive(false);
        EXPECT_FALSE(manager->completeToolTask());
        runFor(1);
        EXPECT_FALSE(celebration->activeSelf());
        EXPECT_EQ(voices(LevelManager::kCelebrationSound) - fanfares, withCelebration ? 1u : 0u);
        // The message after the check is evaluated only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    }
}

TEST_F(LevelManagerTest, TurnHandToggleAndTheClothesState) {
    build();
    Node& hand = world.createNode("Hand");
    auto& handAnimator = hand.add<Animator>();
    handAnimator.setController(controller({"HandIdle", "FrontToBackTurn", "BackToFrontTurn"}));
    manager->handAnimator = &handAnimator;
    manager->characterAnimator->setController(controller({"CharacterIdle", "CharacterClothes"}));
    // From a state that is neither of the two turns the hand stays as it is, but the patient still
    // changes to the clothes state.
    manager->ToggleTurnHandButton();
    EXPECT_EQ(handAnimator.currentStateName(), "HandIdle");
    EXPECT_EQ(manager->characterAnimator->currentStateName(), "CharacterClothes");
    // The test starts the first turn itself. From then on each toggle picks the opposite of the
    // state now playing.
    handAnimator.play("FrontToBackTurn");
    manager->ToggleTurnHandButton();
    EXPECT_EQ(handAnimator.currentStateName(), "BackToFrontTurn");
    manager->ToggleTurnHandButton();
    EXPECT_EQ(handAnimator.currentStateName(), "FrontToBackTurn");
}

TEST_F(LevelManagerTest, NextPatientButtonLoadsPatientSelectionThroughTheMenuManager) {
    twtest::SceneSet scenes;  // by name only: nothing is built
    world.setSceneSource(&scenes);
    build();
    manager->menuManager = &world.find("Canvas")->add<MenuManager>();
    log::Capture logs;
    manager->NextPatientButtonClicked();
    // The scene set has no names yet, so the request is refused with a log line and nothing is
    // left pending.
    EXPECT_FALSE(world.sceneLoadPending());
    EXPECT_TRUE(logs.contains("Can't load scene"));
    scenes.names = {"HospitalLevel", "HospitalCharacterSelect"};
    manager->NextPatientButtonClicked();
    // The button only asks for the scene; the change is seen after the next step of the world.
    world.step(kFrame);
    EXPECT_EQ(world.activeSceneName(), "HospitalCharacterSelect");
    // The scene set is a local of this test while the world belongs to the fixture and outlives
    // it, so the pointer is taken back before the set is destroyed.
    world.setSceneSource(nullptr);
}

}  // namespace
}  // namespace tw::game::leveltest
