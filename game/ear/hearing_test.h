#pragma once
// The ear game's hearing test ("EarDoctor::HearingTest"), on the panel its test tool opens. After the buttons
// arrive the music goes quiet and one of four instruments plays; the child taps the one heard. A right answer
// finishes the test tool's target and sends the tool home; a wrong one stops the sound until the restart
// button. The music comes back on every way out: an answer, the close button, the panel going away, and a
// pause of the application (after which the test restarts with a new instrument).
#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw {
class Animator;
class AudioSource;
}  // namespace tw

namespace tw::game {
class HoldItemOverItem;
}

namespace tw::game::EarDoctor {

class HearingTest : public Behaviour {
    TW_COMPONENT(HearingTest)
public:
    static constexpr double kArriveDelay = 0.5;
    static constexpr double kArriveSeconds = 2.0;
    static constexpr double kRestartSeconds = 2.5;
    static constexpr int kInstruments = 4;  // 0 piano, 1 drums, 2 violin, 3 guitar
    static constexpr const char* kCorrectStates[kInstruments] = {"CorrectSoundPiano", "CorrectSoundDrums",
                                                                  "CorrectSoundViolin", "CorrectSoundGuitar"};

    Ref<AudioSource> pianoSound;
    Ref<AudioSource> drumSound;
    Ref<AudioSource> violinSound;
    Ref<AudioSource> guitarSound;
    int testingSoundIndex = 0;
    Ref<Animator> buttonsAnimator;
    bool gameStarted = false;
    Ref<HoldItemOverItem> itemForThisGame;

    static void describe(TypeBuilder<HearingTest>& t);
    GameId game() const { return gameOf(*this); }

    void onEnable() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;

    void StartGame();
    void SoundSelected(int soundIndex);
    void RestartGame();
    void CloseButtonAction();

    AudioSource* instrument(int index) const;

private:
    Task startSequence();
    Task restartSequence();
    void listen();
    void stopAndRestoreMusic();
    void setMusicVolume(float volume);
    void playButtons(const char* state);

    bool pausedWhileListening_ = false;
};

}  // namespace tw::game::EarDoctor
