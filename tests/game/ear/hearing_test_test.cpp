// The hearing test: which answers count, what a right answer hands back to the test tool, and the music, which
// is quiet only while an instrument plays and comes back on every way out of the test.
#include <gtest/gtest.h>

#include <array>

#include "engine/audio/audio_source.h"
#include "game/ear/hearing_test.h"
#include "tests/game/level/hold_item_fixture.h"

namespace tw::game::EarDoctor {
namespace {

using holdtest::addAnimator;
using holdtest::HoldScene;
using holdtest::HoldSceneSetup;

HoldSceneSetup earTool(int targets) {
    HoldSceneSetup h;
    h.game = GameId::Ear;
    h.candidates = targets;
    // Minimum and maximum both equal the number of targets, so the tool is finished only when
    // every target is marked. With one target a single right answer finishes it; with two, one
    // right answer leaves it open.
    h.countMin = h.countMax = targets;
    h.phaseQuests = {1, 1};
    h.configure = [](HoldItemOverItem& tool) {
        tool.placement.justDragToAppropriatePlace = true;
        tool.panels.opensPanel = true;
        tool.panels.thisItemOpensMiniGame = true;
    };
    return h;
}

// The test tool on the shelf and, closed, the panel it opens: four instruments and the buttons' animator.
class HearingScene : public HoldScene {
public:
    static constexpr std::array<const char*, 4> kClips{"ear/Piano", "ear/Drums", "ear/Violin", "ear/Guitar"};

    explicit HearingScene(int targets = 1) : HoldScene(earTool(targets)) {
        for (const char* c : kClips) audio.addClip(c, 60);
        audio.addClip("shell/WrongFruitBlenderedSound", 60);
        world.setBuildContext("EarDoctor");
        world.beginBuild();
        panel = &world.createNode("HearingTestPanel");
        buttons = &world.createNode("Buttons", panel);
        addAnimator(*buttons, {"Empty", "ButtonsArrive", "CorrectSoundPiano", "CorrectSoundDrums",
                               "CorrectSoundViolin", "CorrectSoundGuitar", "WrongChoice", "RestartGame"});
        test = static_cast<HearingTest*>(addGameClass(*panel, "HearingTest"));
        // The order must match kClips, because the loop below gives clip i to field i. Swapping
        // entries in only one of the lists would give an instrument another's sound.
        std::array<Ref<AudioSource>*, 4> fields{&test->pianoSound, &test->drumSound, &test->violinSound,
                                                &test->guitarSound};
        for (size_t i = 0; i < kClips.size(); ++i) {
            auto& source = world.createNode(std::string("Instrument") + std::to_string(i), panel).add<AudioSource>();
            source.setClip(kClips[i]);
            *fields[i] = &source;
        }
        test->buttonsAnimator = buttons->get<Animator>();
        test->itemForThisGame = &tool();
        // The panel is switched off before the build ends, with the test's fields already wired,
        // so the arrival does not begin until something opens the panel.
        panel->setActive(false);
        world.endBuild();
        world.activateBuilt(*panel);
        tool().panels.itemPanel = panel;
        step();
    }

    // The child drops the tool on its target; the panel opens and, if asked, its buttons arrive.
    void open(bool untilListening = true) {
        drag().isHoldingItem = true;
        moveOnto(spot(0));
        step();
        moveHome();
        // The extra 0.05 s carries the clock past the end of the arrival, so callers find an
        // instrument already playing and testingSoundIndex chosen.
        if (untilListening) wait(HearingTest::kArriveDelay + HearingTest::kArriveSeconds + 0.05);
    }
    // Cuts the quotient down to whole steps and adds one, so the wait does not stop short of the
    // time asked. If kStep were 0.02, 0.15 s would give 7.5, cut to 7, plus one: 8 steps, or 0.16
    // s. Even a wait of zero runs one step.
    void wait(double seconds) { step(int(seconds / kStep) + 1); }
    float musicVolume() { return SoundManager::instance(world, GameId::Ear)->source("Music")->volume; }
    bool anyInstrumentPlaying() const {
        for (int i = 0; i < 4; ++i)
            if (test->instrument(i)->isPlaying()) return true;
        return false;
    }
    // The instrument after the right one, wrapping from 3 to 0, so it always differs from the
    // answer. It reads testingSoundIndex at the moment of the call, so ask only once an instrument
    // has been chosen.
    int wrong() const { return (test->testingSoundIndex + 1) % 4; }

    // The world owns these. The buttons and the test live under the panel, so destroying the panel
    // leaves all three pointers dangling.
    Node* panel = nullptr;
    Node* buttons = nullptr;
    HearingTest* test = nullptr;
};

TEST(HearingTest, AnswersDuringTheArrivalAreIgnoredThenOneInstrumentPlaysWithTheMusicQuiet) {
    HearingScene s;
    s.open(false);
    EXPECT_TRUE(s.panel->activeInHierarchy());
    // Stops just before the arrival ends: the buttons are still arriving here, and the 0.15 s
    // waited further down is enough to cross into listening. Changing the arrival times means
    // changing both numbers.
    s.wait(2.4);
    EXPECT_EQ(s.state(*s.buttons), "ButtonsArrive");
    for (int i = 0; i < 4; ++i) s.test->SoundSelected(i);
    EXPECT_FALSE(s.tool().targets.itemsDone[0]) << "no answer counts before an instrument plays";
    EXPECT_EQ(s.musicVolume(), 1.0f);
    s.wait(0.15);
    ASSERT_TRUE(s.test->gameStarted);
    EXPECT_EQ(s.musicVolume(), 0.0f);
    EXPECT_TRUE(s.test->instrument(s.test->testingSoundIndex)->isPlaying());
    int playing = 0;
    // Adds up the booleans, since checking the chosen instrument alone would not notice a second
    // one playing over it.
    for (int i = 0; i < 4; ++i) playing += s.test->instrument(i)->isPlaying();
    EXPECT_EQ(playing, 1);
}

TEST(HearingTest, AWrongInstrumentThenTheRightOneAfterTheRestart) {
    HearingScene s;
    s.open();
    // Kept because the restart may pick another instrument. Below, this same right answer is sent
    // after the wrong one to show that even it is ignored until the restart.
    int first = s.test->testingSoundIndex;
    s.test->SoundSelected(s.wrong());
    EXPECT_EQ(s.state(*s.buttons), "WrongChoice");
    EXPECT_EQ(s.voices("WrongFruitBlenderedSound"), 1u);
    EXPECT_FALSE(s.test->instrument(first)->isPlaying());
    EXPECT_EQ(s.musicVolume(), 1.0f);
    s.test->SoundSelected(first);
    EXPECT_FALSE(s.tool().targets.itemsDone[0]) << "after a wrong answer nothing counts until the restart";

    s.test->RestartGame();
    EXPECT_EQ(s.state(*s.buttons), "RestartGame");
    s.wait(HearingTest::kRestartSeconds + 0.05);
    ASSERT_TRUE(s.test->gameStarted);
    EXPECT_EQ(s.musicVolume(), 0.0f);
    int right = s.test->testingSoundIndex;
    s.test->SoundSelected(right);
    EXPECT_EQ(s.state(*s.buttons), HearingTest::kCorrectStates[right]);
    EXPECT_FALSE(s.anyInstrumentPlaying());
    EXPECT_EQ(s.musicVolume(), 1.0f);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 1) << "the test tool's one target finished it: counted";
    EXPECT_EQ(s.markState(), "ItemDoneAnimation");
    EXPECT_TRUE(s.drag().returningToStartPosition) << "the tool glides home";
    EXPECT_TRUE(s.drag().enabled());
}

TEST(HearingTest, ARightAnswerOnOneOfTwoTargetsMarksItWithoutCountingTheTool) {
    HearingScene s(2);
    s.open();
    s.test->SoundSelected(s.test->testingSoundIndex);
    EXPECT_TRUE(s.tool().targets.itemsDone[0]);
    EXPECT_EQ(s.level().phaseQuestsCompleted[0], 0);
    EXPECT_NE(s.markState(), "ItemDoneAnimation");
}

// Every way out of a playing test stops the instrument and gives the music back.
TEST(HearingTest, EveryWayOutStopsTheInstrumentAndRestoresTheMusic) {
    struct Case {
        const char* name;
        void (*leave)(HearingScene&);
    };
    const Case cases[] = {
        {"the close button", [](HearingScene& s) { s.test->CloseButtonAction(); }},
        {"the panel closed", [](HearingScene& s) { s.panel->setActive(false); }},
        {"a pause", [](HearingScene& s) { s.world.applicationPause(true); }},
        {"the scene going away", [](HearingScene& s) { s.world.destroy(s.panel); }},
        {"a right answer", [](HearingScene& s) { s.test->SoundSelected(s.test->testingSoundIndex); }},
        {"a wrong answer", [](HearingScene& s) { s.test->SoundSelected(s.wrong()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HearingScene s;
        s.open();
        // Without this the last check could pass on music that had never gone quiet.
        ASSERT_EQ(s.musicVolume(), 0.0f);
        // Compared as std::string so that the text counts, not the pointer. The name in the table
        // and the one here must change together, or the checks below would read sources that are
        // gone.
        const bool destroyed = std::string(c.name) == "the scene going away";
        c.leave(s);
        s.step();
        if (!destroyed) {  // the sources went with the panel
            EXPECT_FALSE(s.anyInstrumentPlaying());
            EXPECT_FALSE(s.test->gameStarted);
        }
        // Holds for the destroyed panel too, because the volume is read through the SoundManager
        // and not through the panel.
        EXPECT_EQ(s.musicVolume(), 1.0f);
    }
}

TEST(HearingTest, ClosingDuringTheArrivalKeepsTheMusicAndTheToolsAreFreeAgain) {
    HearingScene s;
    s.open(false);
    s.wait(0.6);  // the tools are locked 0.4 s after the panel opens
    s.test->CloseButtonAction();
    s.panel->setActive(false);
    // Longer than the whole arrival would have taken, so an instrument still due to start would be
    // playing by now.
    s.wait(3);
    EXPECT_EQ(s.musicVolume(), 1.0f) << "the arrival stopped: no instrument starts after the close";
    EXPECT_FALSE(s.anyInstrumentPlaying());
    EXPECT_EQ(s.state(*s.buttons), "Empty");
    EXPECT_TRUE(s.drag().enabled()) << "the tools are unlocked";
}

TEST(HearingTest, AResumedApplicationRestartsTheTestWithTheMusicQuietAgain) {
    HearingScene s;
    s.open();
    s.world.applicationPause(true);
    s.step();
    EXPECT_EQ(s.musicVolume(), 1.0f);
    s.world.applicationPause(false);
    // Checked with no step in between: the resume itself must put the buttons into the restart,
    // not into a new arrival.
    EXPECT_EQ(s.state(*s.buttons), "RestartGame");
    s.wait(HearingTest::kRestartSeconds + 0.05);
    EXPECT_TRUE(s.test->gameStarted);
    EXPECT_EQ(s.musicVolume(), 0.0f);
}

TEST(HearingTest, ReopeningThePanelStartsAgainAfterARightAnswer) {
    HearingScene s;
    s.open();
    s.test->SoundSelected(s.test->testingSoundIndex);
    s.panel->setActive(false);
    s.step();
    s.panel->setActive(true);
    s.wait(HearingTest::kArriveDelay + HearingTest::kArriveSeconds + 0.05);
    EXPECT_TRUE(s.test->gameStarted);
    EXPECT_EQ(s.musicVolume(), 0.0f);
}

}  // namespace
}  // namespace tw::game::EarDoctor
