/*
 * Runs a listening round in which one hidden instrument must be matched by a tap. Two coroutines,
 * "Start" and "Restart", both end in listen(), which picks the instrument and sets gameStarted;
 * SoundSelected() accepts an answer only while that flag is set. StartGame() and RestartGame()
 * each stop the other's coroutine first, so the two sequences don't overlap. A right answer goes
 * through CompleteToolTarget to the tool in itemForThisGame, while leaving without an answer goes
 * through stopAndRestoreMusic().
 */
#include "game/ear/hearing_test.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "game/level/hold_item_over_item.h"
#include "game/minigames/item_game.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"

namespace tw::game::EarDoctor {

void HearingTest::describe(TypeBuilder<HearingTest>& t) {
    using H = HearingTest;
    t.field("pianoSound", &H::pianoSound)
        .field("drumSound", &H::drumSound)
        .field("violinSound", &H::violinSound)
        .field("guitarSound", &H::guitarSound)
        .field("testingSoundIndex", &H::testingSoundIndex)
        .field("buttonsAnimator", &H::buttonsAnimator)
        .field("gameStarted", &H::gameStarted)
        .field("itemForThisGame", &H::itemForThisGame);
    t.op("StartGame", &H::StartGame)
        .op("SoundSelected", &H::SoundSelected)
        .op("RestartGame", &H::RestartGame)
        .op("CloseButtonAction", &H::CloseButtonAction);
    // Lists the sounds and animator states this class plays by name. The four CorrectSound names
    // repeat kCorrectStates, so a change there has to be made here too.
    t.uses([](const H& h, std::vector<NameRef>& out) {
        usesSounds(out, {"SmallParticle", "WrongFruitBlenderedSound"});
        usesStates(out, h.buttonsAnimator.get(),
                   {"ButtonsArrive", "CorrectSoundPiano", "CorrectSoundDrums", "CorrectSoundViolin",
                    "CorrectSoundGuitar", "WrongChoice", "RestartGame", "Empty"});
    });
}

// The order must match kCorrectStates, since one index picks both the sound and the state. Any
// index outside 0 to 3 gives null, which the callers check for.
AudioSource* HearingTest::instrument(int index) const {
    switch (index) {
        case 0: return pianoSound.get();
        case 1: return drumSound.get();
        case 2: return violinSound.get();
        case 3: return guitarSound.get();
        default: return nullptr;
    }
}

void HearingTest::onEnable() { StartGame(); }

void HearingTest::onDisable() {
    // A panel closed mid-test, or its scene left: the instrument stops and the music comes back. The tools the
    // opening tool locked are free again, so the child is never left without tools.
    pausedWhileListening_ = false;
    stopAndRestoreMusic();
    if (node().activeInHierarchy()) return;  // destroyed with its scene: the tools go too
    if (HoldItemOverItem* tool = itemForThisGame.get()) CompleteToolTarget(tool, 0).releaseAllTools();
}

void HearingTest::onApplicationPause(bool paused) {
    if (paused) {
        // Must be read before the stops below, which end both sequences and clear gameStarted.
        // After an answer with no restart pending it is false, so coming back doesn't start a new
        // round.
        pausedWhileListening_ = gameStarted || isCoroutineRunning("Start") || isCoroutineRunning("Restart");
        stopCoroutine("Start");
        stopCoroutine("Restart");
        stopAndRestoreMusic();
        return;
    }
    if (pausedWhileListening_) {
        pausedWhileListening_ = false;
        RestartGame();
    }
}

void HearingTest::StartGame() {
    stopCoroutine("Restart");
    startCoroutine(startSequence(), "Start");
}

// The instrument sounds 0.5 + 2.0 = 2.5 s after the start, once the buttons have had their time to
// arrive.
Task HearingTest::startSequence() {
    co_await wait(kArriveDelay);
    playButtons("ButtonsArrive");
    co_await wait(kArriveSeconds);
    listen();
}

void HearingTest::RestartGame() {
    stopCoroutine("Start");
    startCoroutine(restartSequence(), "Restart");
}

Task HearingTest::restartSequence() {
    playButtons("RestartGame");
    co_await wait(kRestartSeconds);
    listen();
}

void HearingTest::listen() {
    setMusicVolume(0);
    // The upper end is left out, so this gives 0 to 3.
    testingSoundIndex = world().random().range(0, kInstruments);
    if (AudioSource* sound = instrument(testingSoundIndex))
        sound->play();
    else
        log::warn("Hearing test '", node().path(), "': no sound for instrument ", testingSoundIndex);
    // Set even when the sound is missing, so the round can still be answered.
    gameStarted = true;
}

void HearingTest::SoundSelected(int soundIndex) {
    if (!gameStarted) return;
    // Cleared at once so that a round takes one answer; further taps do nothing until listen()
    // runs again.
    gameStarted = false;
    if (AudioSource* sound = instrument(testingSoundIndex)) sound->stop();
    // If 2 was drawn, tapping 2 plays "CorrectSoundViolin", while tapping 0 plays "WrongChoice"
    // and leaves the tool's target unmarked.
    if (soundIndex == testingSoundIndex) {
        playButtons(kCorrectStates[testingSoundIndex]);
        SoundManager::playSound(world(), game(), "SmallParticle");
        if (HoldItemOverItem* tool = itemForThisGame.get()) {
            CompleteToolTarget done(tool, 0);
            // Marked before allDone() is asked, so that this target is counted. The tool goes home
            // below whether or not other targets remain.
            done.markTarget();
            if (done.allDone()) {
                done.countTool();
                done.playDoneMark();
                done.phaseCheck(true);  // the ear game moves on by itself once the phase is done
            }
            done.sendToolHome();
        }
    } else {
        playButtons("WrongChoice");
        SoundManager::playSound(world(), game(), "WrongFruitBlenderedSound");
    }
    setMusicVolume(1);
}

void HearingTest::CloseButtonAction() {
    playButtons("Empty");
    // A sequence still waiting would otherwise reach listen() and mute the music after the test
    // was closed.
    stopCoroutine("Start");
    stopCoroutine("Restart");
    stopAndRestoreMusic();
}

void HearingTest::stopAndRestoreMusic() {
    gameStarted = false;
    for (int i = 0; i < kInstruments; ++i)
        if (AudioSource* sound = instrument(i); sound && sound->isPlaying()) sound->stop();
    setMusicVolume(1);
}

void HearingTest::setMusicVolume(float volume) {
    SoundManager* sounds = SoundManager::instance(world(), game());
    AudioSource* music = sounds ? sounds->source("Music") : nullptr;
    if (music) music->setVolume(volume);
}

void HearingTest::playButtons(const char* state) {
    if (Animator* buttons = buttonsAnimator.get()) buttons->play(state);
}

TW_REGISTER_GAME_CLASS_IN(HearingTest, "HearingTest", GameId::Ear)

}  // namespace tw::game::EarDoctor
