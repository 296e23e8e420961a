/*
 * Tests the sound managers of the five games against NullAudio, whose recorded voices can be
 * counted. The static calls take a world and a game, or a node whose context names the game, find
 * that game's manager and act on its child AudioSources. The sound and music switches are kept for
 * each game and also written to the store under keys the games share. At start the dentist reads
 * the stored sound switch, the hand game turns sound on, and the hospital and foot games keep the
 * value they have in the running world.
 */
#include "game/shell/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>

#include "engine/assets/asset_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio.h"
#include "engine/audio/sound_file.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/image.h"
#include "game/shell/sound_settings.h"
#include "game/variants/store_keys.h"
#include "support/scene_set.h"
#include "support/type_names.h"
#include "tests/support/game_nodes.h"

namespace tw::game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string managerType(GameId game) { return twtest::registeredName(game, "SoundManager"); }

// A menu stand-in: the toggle finds the sound button through it on the root "Canvas".
class TestSoundMenu : public Behaviour, public SoundButtonOwner {
    TW_COMPONENT(TestSoundMenu)
public:
    NodeRef soundButton;
    static void describe(TypeBuilder<TestSoundMenu>& t) { t.field("soundButton", &TestSoundMenu::soundButton); }
    Node* soundButtonNode() const override { return soundButton.get(); }
};
TW_REGISTER_AS(TestSoundMenu, "SoundManagerTest::Menu")

// Six scenes at build positions 0 to 5, each an empty root.
twtest::SceneSet sixScenes() {
    twtest::SceneSet scenes{"Scene0", "Scene1", "Scene2", "Scene3", "Scene4", "Scene5"};
    scenes.build = twtest::buildNamedRoot;
    return scenes;
}

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() : library(AssetLibrary::defaultRoot()), audio(soundsIn(library)) {
        world.services().store = store.get();
        world.services().assets = &library;
        installAudio(world, &audio);
        world.setSceneSource(&scenes);
    }

    // A manager as a scene file makes it, by its registered name; its sources are made on creation.
    SoundManager& enter(GameId game, bool firstFrame = true) {
        const TypeInfo* type = TypeRegistry::instance().find(managerType(game));
        EXPECT_NE(type, nullptr);
        Node& n = world.createNode("SoundManager");
        n.setContext(std::string(contextName(game)));
        auto* m = dynamic_cast<SoundManager*>(n.addComponent(*type));
        EXPECT_NE(m, nullptr);
        // The first frame runs the manager's start, where the switches are read and the music
        // begins. While an earlier manager of the same game is alive, the new one removes itself
        // in that frame, so the returned reference must not be used then.
        if (firstFrame) step();
        return *m;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(kFrame);
    }
    bool playing(GameId g, const char* name) { return SoundManager::isSoundPlaying(world, g, name); }
    // Counts the voices started for a clip, including those that have ended or been stopped, so a
    // test can prove that a call started a new one. For what can be heard now, use
    // audio.sounding().
    size_t voicesOf(const std::string& clip) const {
        return size_t(std::count_if(audio.voices().begin(), audio.voices().end(),
                                    [&](const NullAudio::Voice& v) { return v.sound == clip; }));
    }

    // world is declared last and so destroyed first, while the store, library, audio and scenes it
    // was given pointers to still exist. library stands before audio, which is built from it.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    AssetLibrary library;
    NullAudio audio;
    twtest::SceneSet scenes = sixScenes();
    World world;
};

TEST_F(SoundManagerTest, EveryGameHasItsRegisteredManagerAndSettings) {
    for (GameId g : kAllGames) {
        SCOPED_TRACE(std::string(contextName(g)));
        Node& n = world.createNode("SoundManager");
        auto* m = dynamic_cast<SoundManager*>(testing::addAsGame(n, managerType(g)));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->game(), g);

        auto* settings = dynamic_cast<SoundSettings*>(
            testing::addAsGame(world.createNode("Settings", &n), twtest::registeredName(g, "SoundSettings")));
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->game(), g);
    }
}

TEST_F(SoundManagerTest, EverySoundOfEveryGameIsAShortMonoFile) {
    const std::set<std::string_view> handOnly = {"GrickalicaSound", "PolishingSound", "ZanokticaSound",
                                                 "BlueDirtSound"};
    std::set<std::string> tunes;
    for (GameId g : kAllGames) {
        SCOPED_TRACE(std::string(contextName(g)));
        auto names = soundNames(g);
        // Hand and foot share the short list of 25 names; the other three games have 36. The set
        // in the second check drops duplicates, so equal sizes prove that the names are unique.
        bool small = g == GameId::Hand || g == GameId::Foot;
        EXPECT_EQ(names.size(), small ? 25u : 36u);
        EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
        for (std::string_view name : names) {
            SCOPED_TRACE(std::string(name));
            // Holds in both directions: a hand or foot name that the hospital does not know must
            // be one of the four, and one of the four in a hospital-style list fails. Adding a
            // sound to the hand game alone therefore means extending handOnly.
            EXPECT_EQ(handOnly.count(name) > 0, small && !knowsSound(GameId::Hospital, name));
            auto file = library.find(AssetKind::Sound, soundClip(g, name));
            ASSERT_TRUE(file.has_value()) << soundClip(g, name);
            std::ifstream in(*file, std::ios::binary);
            // The checks read a plain 44-byte WAV header at fixed offsets: channels at 22, sample
            // rate at 24, bits per sample at 34. A file shorter than that leaves zeros in the
            // buffer and fails them.
            std::string head(44, '\0');
            in.read(head.data(), 44);
            // Joins two bytes, low byte first. The cast to uint8_t keeps a byte of 0x80 or more
            // from turning negative. For the rate, 0x22 and 0x56 give 0x5622, which is 22050, and
            // the upper half at 26 is 0.
            auto u16 = [&](int at) { return unsigned(uint8_t(head[at])) | unsigned(uint8_t(head[at + 1])) << 8; };
            EXPECT_EQ(head.substr(0, 4), "RIFF");
            EXPECT_EQ(u16(22), 1u) << "mono";
            EXPECT_EQ(u16(24) | u16(26) << 16, 22050u);
            EXPECT_EQ(u16(34), 16u) << "16-bit";
            auto length = soundFileLength(*file);
            ASSERT_TRUE(length.has_value());
            // The tune loops, so it is held to 8 to 16 s, while the effects must stay under 2 s.
            // Paths go into a set, so two games using the same tune file would leave fewer than
            // five entries.
            if (name == "Music") {
                EXPECT_GE(*length, 8.0);
                EXPECT_LE(*length, 16.0);
                tunes.insert(file->string());
            } else {
                EXPECT_GT(*length, 0.03);
                EXPECT_LT(*length, 2.0);
            }
        }
    }
    EXPECT_EQ(tunes.size(), 5u) << "each game has its own tune";
}

TEST_F(SoundManagerTest, PrefabsHoldEveryGamesSourcesAndButtonPictures) {
    for (GameId g : kAllGames) {
        SCOPED_TRACE(std::string(contextName(g)));
        // Has to be set before the prefab is instanced, since its nodes take their game from the
        // build context.
        world.setBuildContext(std::string(contextName(g)));  // as the game's scene instances it
        Node* root = library.instantiatePrefab(world, "Shell/SoundManager_" + std::string(contextName(g)));
        ASSERT_NE(root, nullptr);
        auto* m = root->get<SoundManager>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->game(), g);
        EXPECT_EQ(root->childCount(), soundNames(g).size()) << "nothing left for the code to add";
        for (std::string_view name : soundNames(g)) {
            AudioSource* s = m->source(name);
            ASSERT_NE(s, nullptr) << name;
            EXPECT_EQ(s->clip.name, soundClip(g, name));
            // The tune is the one source that loops. A looping effect would go on until something
            // stopped it.
            EXPECT_EQ(s->loop, name == "Music");
            EXPECT_FLOAT_EQ(s->volume, 1.0f);
        }
        for (const SpriteName* sprite :
             {&m->musicOffImageHolder, &m->musicOffSprite, &m->musicOnImageHolder, &m->musicOnSprite})
            EXPECT_TRUE(library.exists(AssetKind::Sprite, sprite->name)) << sprite->name;
        world.destroyImmediate(root);
    }
}

TEST_F(SoundManagerTest, FirstFrameSurvivesLoadsAndStartsTheMusic) {
    SoundManager& m = enter(GameId::Hospital);
    EXPECT_TRUE(m.node().surviveLoads());
    EXPECT_EQ(SoundManager::instance(world, GameId::Hospital), &m);
    EXPECT_TRUE(playing(GameId::Hospital, "Music"));
    EXPECT_EQ(audio.sounding(), std::vector<std::string>{"hospital/Music"});

    // Scene0 is not among the build positions where the hospital restarts its music, so a tune
    // that plays after this load has survived it and was not started anew.
    world.loadSceneNow("Scene0");
    ASSERT_NE(world.findQuiet("SoundManager"), nullptr);
    EXPECT_TRUE(playing(GameId::Hospital, "Music"));
}

TEST_F(SoundManagerTest, PlayedSoundsPlayUntilTheirClipEnds) {
    enter(GameId::Ear);
    SoundManager::playSound(world, GameId::Ear, "ButtonClick");
    EXPECT_TRUE(playing(GameId::Ear, "ButtonClick"));
    // The click is a clip under "shell/", while the tune has a clip of its own for each game, as
    // in "hospital/Music".
    EXPECT_EQ(voicesOf("shell/ButtonClick"), 1u);
    step(12);  // 0.2 s, longer than the click
    EXPECT_FALSE(playing(GameId::Ear, "ButtonClick"));
    EXPECT_TRUE(playing(GameId::Ear, "Music"));
}

// The fade takes 0.03 per step, the first at once: from 1.0 the 34th step reaches 0, from 0.5 the 17th.
TEST_F(SoundManagerTest, StopSoundFadesOutAndRestoresFullVolume) {
    struct Case {
        float start;
        int stepsToSilence;
    };
    for (Case c : {Case{1.0f, 34}, Case{0.5f, 17}}) {
        SCOPED_TRACE(c.start);
        SoundManager& m = enter(GameId::Hospital);
        AudioSource* dryer = m.source("DryerSound");  // 1 s: outlasts the fade
        // Set before playing, because playSound outside a fade keeps the volume it finds. That
        // gives the second case its start at 0.5.
        dryer->setVolume(c.start);
        SoundManager::playSound(world, GameId::Hospital, "DryerSound");
        VoiceId voice = dryer->voice();

        SoundManager::stopSound(world, GameId::Hospital, "DryerSound");  // step 1
        EXPECT_NEAR(dryer->volume, c.start - 0.03f, 1e-5);
        // stopSound has already taken one step, so this stops one short of silence: 33 of 34 steps
        // leave 1.0 - 0.99 = 0.01, and 16 of 17 leave 0.5 - 0.48 = 0.02.
        step(c.stepsToSilence - 2);
        EXPECT_TRUE(dryer->isPlaying());
        EXPECT_GT(dryer->volume, 0.0f);
        EXPECT_NEAR(dryer->volume, c.start - 0.03f * float(c.stepsToSilence - 1), 1e-4);
        EXPECT_TRUE(m.fading("DryerSound"));

        step();  // the last step
        EXPECT_FALSE(dryer->isPlaying());
        // The volume goes back to full, not to where the fade began: the source that started at
        // 0.5 ends at 1.0 too. Otherwise the next play would be silent.
        EXPECT_FLOAT_EQ(dryer->volume, 1.0f);
        EXPECT_TRUE(audio.voice(voice)->stopped);
        EXPECT_FALSE(m.fading("DryerSound"));
        // Removed at once, or the manager entered for the next case would find this one alive and
        // remove itself.
        world.destroyImmediate(&m.node());
    }
}

TEST_F(SoundManagerTest, FadeIsNotDoubledAndDoesNotCutOffASoundPlayedAgain) {
    SoundManager& m = enter(GameId::Dentist);
    AudioSource* dryer = m.source("DryerSound");
    SoundManager::playSound(world, GameId::Dentist, "DryerSound");
    SoundManager::stopSound(world, GameId::Dentist, "DryerSound");
    // The second call must not take a step of its own or start a second fade: the volume is 0.97
    // and not 0.94, and ten frames later 0.67 instead of falling twice as fast.
    SoundManager::stopSound(world, GameId::Dentist, "DryerSound");
    EXPECT_NEAR(dryer->volume, 0.97f, 1e-5);
    step(10);
    EXPECT_NEAR(dryer->volume, 0.97f - 0.3f, 1e-4);

    // Playing again has to cancel the fade as well as restore the volume. The old fade had taken
    // 11 of its 34 steps, so 23 were left, and the 40 frames below would run into its end.
    SoundManager::playSound(world, GameId::Dentist, "DryerSound");
    EXPECT_FLOAT_EQ(dryer->volume, 1.0f);
    step(40);  // past the end of the old fade, still inside the 1 s clip
    EXPECT_TRUE(dryer->isPlaying());
    EXPECT_FLOAT_EQ(dryer->volume, 1.0f);
}

TEST_F(SoundManagerTest, CameraAndPumpSoundsAlwaysPlayToTheirEnd) {
    SoundManager& m = enter(GameId::Hospital);
    for (const char* name : {"CameraSound", "PressurePumpSound"}) {
        SCOPED_TRACE(name);
        SoundManager::playSound(world, GameId::Hospital, name);
        SoundManager::stopSound(world, GameId::Hospital, name);
        step();
        // Asks the source itself, because isSoundPlaying answers false for the camera sound even
        // while it runs.
        EXPECT_TRUE(m.source(name)->isPlaying());
        EXPECT_FLOAT_EQ(m.source(name)->volume, 1.0f);
        EXPECT_FALSE(m.fading(name));
    }
    // The camera sound is never reported as playing; the pump is.
    EXPECT_FALSE(playing(GameId::Hospital, "CameraSound"));
    EXPECT_TRUE(playing(GameId::Hospital, "PressurePumpSound"));
}

TEST_F(SoundManagerTest, ToggleMutesEverySourceAndStoresTheSwitch) {
    SoundManager& m = enter(GameId::Hospital);
    AudioSource* music = m.source("Music");
    // Moves the tune about 0.5 s on, so that a restart at 0 can later be told from a tune that
    // just went on.
    step(30);
    ASSERT_GT(music->time(), 0.4);

    SoundManager::toggleSound(world, GameId::Hospital);
    EXPECT_FALSE(SoundManager::soundOn(world, GameId::Hospital));
    // The fallback of -1 differs from both switch values, so the check proves that the toggle
    // wrote the key.
    EXPECT_EQ(store->getInt(keys::kSoundOn, -1), 0);
    for (auto& child : m.node().children()) EXPECT_TRUE(child->get<AudioSource>()->mute) << child->name();
    EXPECT_TRUE(music->isPlaying()) << "the music runs on, muted";
    // The query answers whether the sound can be heard, so it is false for a muted source even
    // though the source itself is playing.
    EXPECT_FALSE(playing(GameId::Hospital, "Music"));
    // While muted, a play request starts no voice and a stop request starts no fade, so nothing is
    // left over to be heard when the sound comes back.
    size_t clicks = voicesOf("shell/ButtonClick");
    SoundManager::playSound(world, GameId::Hospital, "ButtonClick");
    EXPECT_EQ(voicesOf("shell/ButtonClick"), clicks);
    SoundManager::stopSound(world, GameId::Hospital, "Music");
    EXPECT_FALSE(m.fading("Music"));

    // Voices are counted before the switch goes back on, since unmuting must start exactly one new
    // voice for the tune.
    size_t tunes = voicesOf("hospital/Music");
    SoundManager::toggleSound(world, GameId::Hospital);
    EXPECT_TRUE(SoundManager::soundOn(world, GameId::Hospital));
    EXPECT_EQ(store->getInt(keys::kSoundOn, -1), 1);
    for (auto& child : m.node().children()) EXPECT_FALSE(child->get<AudioSource>()->mute) << child->name();
    EXPECT_EQ(voicesOf("hospital/Music"), tunes + 1) << "the music starts again from the beginning";
    EXPECT_EQ(music->time(), 0.0);
    EXPECT_TRUE(playing(GameId::Hospital, "Music"));
}

// The parents' corner silences the tune alone; the sound switch neither brings it back nor loses it.
TEST_F(SoundManagerTest, MusicOffKeepsTheTuneMutedThroughTheSwitchAndTheNextStart) {
    SoundManager& m = enter(GameId::Dentist);
    SoundManager::setMusicOn(world, GameId::Dentist, false);
    EXPECT_EQ(store->getInt(keys::kMusicOn, -1), 0);
    EXPECT_TRUE(m.source("Music")->mute);
    EXPECT_FALSE(m.source("ButtonClick")->mute);
    // Two flips turn the sound off and on again. Unmuting the sources must skip the tune, because
    // the music switch is still off.
    for (int flip = 0; flip < 2; ++flip) SoundManager::toggleSound(world, GameId::Dentist);
    EXPECT_TRUE(SoundManager::soundOn(world, GameId::Dentist));
    EXPECT_TRUE(m.source("Music")->mute);
    EXPECT_FALSE(m.source("ButtonClick")->mute);

    // Another game's manager reads the stored answer at its start.
    world.resetState<SoundState>(std::string(contextName(GameId::Hospital)));
    SoundManager& hospital = enter(GameId::Hospital);
    EXPECT_FALSE(SoundManager::musicOn(world, GameId::Hospital));
    EXPECT_TRUE(hospital.source("Music")->mute);

    SoundManager::setMusicOn(world, GameId::Hospital, true);
    EXPECT_FALSE(hospital.source("Music")->mute);
    EXPECT_EQ(store->getInt(keys::kMusicOn, -1), 1);
}

TEST_F(SoundManagerTest, ToggleGivesTheButtonItsPictures) {
    struct Case {
        GameId game;
        // Tells whether the toggle also changes the picture of the button itself, as in the hand
        // and foot games. The icon on its first child changes in all five.
        bool buttonPicture;
    };
    for (Case c : {Case{GameId::Hospital, false}, Case{GameId::Dentist, false}, Case{GameId::Ear, false},
                   Case{GameId::Hand, true}, Case{GameId::Foot, true}}) {
        SCOPED_TRACE(std::string(contextName(c.game)));
        World w;
        // The five worlds share one store. A case flips the switch twice and leaves it at 1, so
        // the dentist, which reads the store at its start, begins with sound on like the others.
        w.services().store = store.get();
        w.setBuildContext(std::string(contextName(c.game)));  // every node is the game's scene's
        Node& managerNode = w.createNode("SoundManager");
        auto* m =
            dynamic_cast<SoundManager*>(managerNode.addComponent(*TypeRegistry::instance().find(managerType(c.game))));
        // The manager is made bare, without its prefab, so its four picture names have to be
        // filled in here.
        m->musicOnImageHolder.name = "shell/button_circle_blue";
        m->musicOffImageHolder.name = "shell/button_circle_grey";
        m->musicOnSprite.name = "shell/icon_sound_on";
        m->musicOffSprite.name = "shell/icon_sound_off";
        Node& canvas = w.createUiNode("Canvas");
        Node& button = w.createUiNode("SoundButton", &canvas);
        auto& picture = button.add<Image>();
        // A marker that no toggle sets, so a button picture left alone can be recognised.
        picture.setSprite("before");
        auto& icon = w.createUiNode("Icon", &button).add<Image>();
        canvas.add<TestSoundMenu>().soundButton = &button;
        w.step(kFrame);

        SoundManager::toggleSound(w, c.game);  // the button found through the menu on "Canvas"
        EXPECT_EQ(icon.sprite.name, "shell/icon_sound_off");
        EXPECT_EQ(picture.sprite.name, c.buttonPicture ? "shell/button_circle_grey" : "before");
        SoundManager::toggleSound(w, c.game, &button);  // or handed over by the caller
        EXPECT_EQ(icon.sprite.name, "shell/icon_sound_on");
        EXPECT_EQ(picture.sprite.name, c.buttonPicture ? "shell/button_circle_blue" : "before");
    }
}

TEST_F(SoundManagerTest, DentistStartsWithTheStoredSwitchOthersDoNot) {
    store->setInt(keys::kSoundOn, 0);
    SoundManager& dentist = enter(GameId::Dentist);
    EXPECT_FALSE(SoundManager::soundOn(world, GameId::Dentist));
    EXPECT_TRUE(dentist.source("Music")->mute);
    // No voice was started at all, which is more than a muted tune: the start has to check the
    // switch before it plays.
    EXPECT_EQ(voicesOf("dentist/Music"), 0u);

    SoundManager& hospital = enter(GameId::Hospital);  // same store, same run: starts on
    EXPECT_TRUE(SoundManager::soundOn(world, GameId::Hospital));
    EXPECT_FALSE(hospital.source("Music")->mute);
    EXPECT_TRUE(playing(GameId::Hospital, "Music"));
    EXPECT_EQ(store->getInt(keys::kSoundOn), 0) << "only the toggle writes the switch";
    EXPECT_FALSE(SoundManager::soundOn(world, GameId::Dentist)) << "each game has its own switch";
}

// With no stored value the dentist writes 1 and counts as on, but this first start plays no tune.
// A later load of one of its build positions 1 to 3 can still start the music.
TEST_F(SoundManagerTest, DentistWritesAMissingSwitchAndStillLeavesTheMusicOff) {
    enter(GameId::Dentist);
    EXPECT_EQ(store->getInt(keys::kSoundOn, -1), 1);
    EXPECT_TRUE(SoundManager::soundOn(world, GameId::Dentist));
    EXPECT_FALSE(playing(GameId::Dentist, "Music"));
}

TEST_F(SoundManagerTest, DentistTakesAnOddStoredSwitchAsOn) {
    // A value other than 0 and 1 is logged and treated as on, so the next toggle stores 0 and the
    // odd value is gone.
    store->setInt(keys::kSoundOn, 7);
    log::Capture logs;
    enter(GameId::Dentist);
    EXPECT_TRUE(SoundManager::soundOn(world, GameId::Dentist));
    EXPECT_TRUE(logs.contains("'SoundOn' holds 7; taken as on"));
    SoundManager::toggleSound(world, GameId::Dentist);
    EXPECT_EQ(store->getInt(keys::kSoundOn), 0) << "the switch can be flipped";
}

TEST_F(SoundManagerTest, HandGameStartsWithSoundOnEveryTime) {
    // Both switches are put to 0 ahead of the managers. The hand game's start sets its own back to
    // 1, while the foot game keeps 0 and stays silent.
    soundState(world, GameId::Hand).soundOn = 0;
    soundState(world, GameId::Foot).soundOn = 0;
    enter(GameId::Hand);
    enter(GameId::Foot);
    EXPECT_TRUE(SoundManager::soundOn(world, GameId::Hand));
    EXPECT_TRUE(playing(GameId::Hand, "Music"));
    EXPECT_FALSE(SoundManager::soundOn(world, GameId::Foot));
    EXPECT_FALSE(playing(GameId::Foot, "Music"));
}

TEST_F(SoundManagerTest, MusicRestartsOnlyAfterTheGamesBuildPositions) {
    // positions holds the build positions whose load starts stopped music. Position 1 does so in
    // the hospital, dentist and foot games, but not in the ear and hand games, which begin at 2.
    struct Case {
        GameId game;
        std::set<int> positions;
    };
    for (Case c : {Case{GameId::Hospital, {1, 2, 3}}, Case{GameId::Dentist, {1, 2, 3}}, Case{GameId::Ear, {2, 3, 4}},
                   Case{GameId::Hand, {2, 3, 4}}, Case{GameId::Foot, {1, 2, 3}}}) {
        SCOPED_TRACE(std::string(contextName(c.game)));
        World w;
        w.setSceneSource(&scenes);
        Node& n = w.createNode("SoundManager");
        auto* m = dynamic_cast<SoundManager*>(testing::addAsGame(n, managerType(c.game)));
        w.step(kFrame);
        AudioSource* music = m->source("Music");
        for (bool on : {true, false}) {
            // Written straight into the state, not toggled, because a toggle would itself start
            // the music and hide what the load does.
            soundState(w, c.game).soundOn = on ? 1 : 0;
            for (int b = 0; b < 6; ++b) {
                // Stopped before each load, so that a playing tune afterwards can only come from
                // the scene-load rule. Positions 0 and 5 are tried as well and must stay silent in
                // all five games.
                music->stop();
                w.loadSceneNow("Scene" + std::to_string(b));
                EXPECT_EQ(music->isPlaying(), on && c.positions.count(b) > 0) << "position " << b << " on " << on;
            }
        }
        // Music that plays already goes on where it is.
        soundState(w, c.game).soundOn = 1;
        // Two frames move the tune off 0. The load then goes to the lowest position that would
        // start stopped music, and the unchanged time shows that a running tune is not started
        // again.
        music->play();
        w.step(kFrame);
        w.step(kFrame);
        double at = music->time();
        ASSERT_GT(at, 0.0);
        w.loadSceneNow("Scene" + std::to_string(*c.positions.begin()));
        EXPECT_EQ(music->time(), at);
    }
}

TEST_F(SoundManagerTest, UnknownNamesAreLoggedOnceAndIgnored) {
    SoundManager& m = enter(GameId::Hand);
    log::Capture logs;
    size_t before = audio.voices().size();
    // Names are compared with their case, so this is not "ButtonClick". Two plays, a stop and a
    // query on it must leave a single log line, or a repeated request would flood the log.
    SoundManager::playSound(world, GameId::Hand, "Buttonclick");
    SoundManager::playSound(world, GameId::Hand, "Buttonclick");
    // Known to other games but not in the hand game's list: a name is checked against the
    // manager's own game and has no source there.
    SoundManager::playSound(world, GameId::Hand, "DryerSound");  // a hospital sound, not the hand game's
    SoundManager::stopSound(world, GameId::Hand, "Buttonclick");
    EXPECT_FALSE(playing(GameId::Hand, "Buttonclick"));
    EXPECT_EQ(audio.voices().size(), before);
    EXPECT_EQ(m.source("DryerSound"), nullptr);
    // Counts the lines that hold the text, because the point is that there is one and not just
    // that there is some.
    auto mentions = [&](const std::string& text) {
        return std::count_if(logs.lines().begin(), logs.lines().end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(mentions("Sound 'Buttonclick' is not one of the HandDoctor game's sounds; ignored"), 1);
    EXPECT_EQ(mentions("Sound 'DryerSound' is not one of the HandDoctor game's sounds; ignored"), 1);
}

// With no manager in the world, play requests are dropped with one log line, however often they
// come. The toggle still works, since the switch lives in the world's state and the store and not
// in the manager.
TEST_F(SoundManagerTest, WithoutAManagerSoundsAreSilentButTheSwitchStillFlips) {
    log::Capture logs;
    SoundManager::playSound(world, GameId::Ear, "ButtonClick");
    SoundManager::playSound(world, GameId::Ear, "ButtonClick");
    EXPECT_FALSE(playing(GameId::Ear, "ButtonClick"));
    EXPECT_TRUE(audio.voices().empty());
    EXPECT_EQ(
        std::count_if(logs.lines().begin(), logs.lines().end(),
                      [](const std::string& l) { return l.find("No EarDoctor sound manager") != std::string::npos; }),
        1);
    SoundManager::toggleSound(world, GameId::Ear);
    EXPECT_FALSE(SoundManager::soundOn(world, GameId::Ear));
    EXPECT_EQ(store->getInt(keys::kSoundOn, -1), 0);
}

TEST_F(SoundManagerTest, AManagerLookedForInVainIsFoundOnceItsNodeComesOn) {
    // Turned off before the manager is added below it, so the manager exists but does not come on,
    // and instance must not find it.
    Node& holder = world.createNode("Holder");
    holder.setActive(false);
    const TypeInfo* type = TypeRegistry::instance().find(managerType(GameId::Hand));
    ASSERT_NE(type, nullptr);
    Node& n = world.createNode("SoundManager", &holder);
    n.setContext(std::string(contextName(GameId::Hand)));
    auto* m = dynamic_cast<SoundManager*>(n.addComponent(*type));
    ASSERT_NE(m, nullptr);
    step();
    EXPECT_EQ(SoundManager::instance(world, GameId::Hand), nullptr);
    EXPECT_EQ(SoundManager::instance(world, GameId::Hand), nullptr);  // the absence is remembered
    // Coming on has to clear the remembered absence; otherwise instance would go on returning null
    // for a manager that is there.
    holder.setActive(true);
    EXPECT_EQ(SoundManager::instance(world, GameId::Hand), m);
}

TEST_F(SoundManagerTest, DestroyedManagerIsForgottenAndItsListenerRemoved) {
    SoundManager& old = enter(GameId::Foot);
    // The node goes at the end of the step, not in this call, so old must not be used after step.
    world.destroy(&old.node());
    step();
    EXPECT_EQ(SoundManager::instance(world, GameId::Foot), nullptr);
    // Scene1 is a position where the foot game starts its music, so a listener left behind by the
    // old manager would act on this load.
    world.loadSceneNow("Scene1");  // the old manager's scene-load rule must not run
    EXPECT_TRUE(audio.sounding().empty());

    SoundManager& fresh = enter(GameId::Foot);
    EXPECT_EQ(SoundManager::instance(world, GameId::Foot), &fresh);
    EXPECT_TRUE(playing(GameId::Foot, "Music"));
}

TEST_F(SoundManagerTest, ASecondManagerBesideASurvivingOneRemovesItself) {
    SoundManager& first = enter(GameId::Hospital);
    // The first manager and its node are kept for comparison; the one made next must be the one to
    // go.
    Node* firstNode = &first.node();
    enter(GameId::Hospital);
    EXPECT_EQ(SoundManager::instance(world, GameId::Hospital), &first);
    int managers = 0;
    for (auto& r : world.roots())
        if (r->get<SoundManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    // The count alone would also pass if the newcomer had stayed, so the surviving root is
    // compared too.
    EXPECT_EQ(world.roots().front().get(), firstNode);
    // One voice means that the second manager gave way before it started a tune over the first
    // one's.
    EXPECT_EQ(voicesOf("hospital/Music"), 1u);
}

TEST_F(SoundManagerTest, NodesReachTheirOwnGamesManager) {
    SoundManager& ear = enter(GameId::Ear);
    SoundManager& hospital = enter(GameId::Hospital);
    Node& tool = world.createNode("Sponge");
    // The context is what picks the manager: with this name the node overload reaches the ear
    // game's manager, although the hospital's is alive in the same world.
    tool.setContext("EarDoctor");
    SoundManager::playSound(tool, "SpongeSound");
    EXPECT_TRUE(ear.source("SpongeSound")->isPlaying());
    EXPECT_FALSE(hospital.source("SpongeSound")->isPlaying());
    EXPECT_TRUE(SoundManager::isSoundPlaying(tool, "SpongeSound"));

    SoundManager::toggleSound(world, GameId::Hospital);
    EXPECT_TRUE(SoundManager::soundOn(tool)) << "muting one game leaves the other's sound on";
    EXPECT_FALSE(ear.source("Music")->mute);

    log::Capture logs;
    // A node whose context is no game's name gets no manager: the play is dropped with a log line
    // and the query answers false.
    Node& stray = world.createNode("Stray");
    stray.setContext("Engine");
    SoundManager::playSound(stray, "SpongeSound");
    EXPECT_FALSE(SoundManager::isSoundPlaying(stray, "SpongeSound"));
    EXPECT_TRUE(logs.contains("belongs to no game"));
}

TEST_F(SoundManagerTest, OperationsWorkFromBindings) {
    SoundManager& m = enter(GameId::Hand);
    // callOperation finds the operation by its registered name, so renaming one breaks bindings as
    // well as this test. The stop right after the play has to leave a running fade, which shows
    // that it takes the same path as stopSound.
    EXPECT_TRUE(callOperation(m, "PlaySound", std::string("BlueDirtSound")));
    EXPECT_TRUE(m.source("BlueDirtSound")->isPlaying());
    EXPECT_TRUE(callOperation(m, "StopSound", std::string("BlueDirtSound")));
    EXPECT_TRUE(m.fading("BlueDirtSound"));
    EXPECT_TRUE(callOperation(m, "ToggleSound", OpArg{}));
    EXPECT_FALSE(SoundManager::soundOn(world, GameId::Hand));
}

}  // namespace
}  // namespace tw::game
