/*
 * Checks three layers: reading a sound's length from its bytes, the AudioSource component's play
 * state, and the SDL_mixer output device. The inputs are WAV and Ogg bytes built in memory,
 * written into a temporary assets folder where a file is needed. The component tests step a World
 * by fixed 1/8 s frames and compare the source's state with the voices a NullAudio has recorded,
 * so no real time has to pass. The MixerDevice tests pick SDL's driver through the environment
 * before opening the device. Declaration order matters throughout: a device or library is declared
 * before the World that points to it, so that it is destroyed after it.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/asset_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio.h"
#include "engine/audio/sound_file.h"
#include "engine/backend/sdl/mixer_device.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "support/temp_dir.h"

using namespace tw;
namespace fs = std::filesystem;

namespace {

// 1/8 s frames add up exactly, so "the clip has ended" is never a rounding question.
constexpr double kFrame = 0.125;

// Appends the low bytes of v, least significant first, and drops what does not fit: 22050 (0x5622)
// in 4 bytes becomes 22 56 00 00. The count must not exceed 8, the width of v.
void putLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// The defaults describe a valid half-second clip (11025 frames at 22050 Hz), so a case changes
// just the fields it is about.
struct WavSpec {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint16_t format = 1;  // PCM
    uint32_t frames = 11025;
    uint32_t claimedData = 0;  // 0: the real size
    std::string extraChunk;    // inserted before "fmt "
};

// Lays out the header, then the samples. A frame is one sample for each channel, so the default
// spec has 2 bytes per frame and 22050 bytes of data.
std::string wavBytes(const WavSpec& s) {
    uint32_t frameBytes = s.channels * s.bits / 8;
    std::string data;
    for (uint32_t i = 0; i < s.frames * frameBytes; ++i) data.push_back(char((i * 37) & 0x3f));  // quiet noise
    std::string out = "RIFF";
    putLe(out, 0, 4);  // fixed below
    out += "WAVE";
    out += s.extraChunk;
    out += "fmt ";
    putLe(out, 16, 4);
    putLe(out, s.format, 2);
    putLe(out, s.channels, 2);
    putLe(out, s.rate, 4);
    putLe(out, s.rate * frameBytes, 4);
    putLe(out, frameBytes, 2);
    putLe(out, s.bits, 2);
    out += "data";
    // A claimed size changes the header alone; the data that follows keeps its real length.
    putLe(out, s.claimedData ? s.claimedData : uint32_t(data.size()), 4);
    out += data;
    std::string size;
    // The RIFF size leaves out the first 8 bytes, the tag and the size field itself, and is known
    // only once everything has been appended.
    putLe(size, out.size() - 8, 4);
    out.replace(4, 4, size);
    return out;
}

// The size field holds the body length without padding, while the next chunk must start at an even
// offset. "abc" gives size 3 and takes 8 + 3 + 1 = 12 bytes.
std::string chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    putLe(out, body.size(), 4);
    out += body;
    if (body.size() & 1) out.push_back('\0');
    return out;
}

// Builds a page with a single segment. Its length is one byte and 255 would mean the packet goes
// on, so packets must stay below 255 bytes. The granule, the stream position at the end of the
// page, takes bytes 6 to 13.
std::string oggPage(uint32_t serial, uint64_t granule, const std::string& packet) {
    std::string out = "OggS";
    out.push_back('\0');  // version
    out.push_back('\0');  // header type
    putLe(out, granule, 8);
    putLe(out, serial, 4);
    putLe(out, 0, 4);  // sequence
    putLe(out, 0, 4);  // checksum (not checked)
    out.push_back(char(1));
    out.push_back(char(packet.size()));
    return out + packet;
}

// The rate written here turns a granule into seconds: 132300 at 44100 Hz is 3 s. The explicit
// length 7 counts the leading 0x01 byte.
std::string vorbisId(uint32_t rate) {
    std::string p("\x01vorbis", 7);
    putLe(p, 0, 4);  // version
    p.push_back(char(2));
    putLe(p, rate, 4);
    return p + std::string(13, '\0');
}

// Opus granules run at 48 kHz whatever input rate the header names, and include the pre-skip
// samples. The 44100 here would therefore give a wrong length if a reader used it.
std::string opusHead(uint16_t preSkip) {
    std::string p = "OpusHead";
    p.push_back(char(1));
    p.push_back(char(2));
    putLe(p, preSkip, 2);
    putLe(p, 44100, 4);
    return p + std::string(3, '\0');
}

// A throw-away assets folder with generated sounds.
class SoundFolder {
public:
    SoundFolder() {
        fs::create_directories(dir_ / "sounds");
        dir_.write("build.json", R"({ "scenes": [] })");
    }
    // The name may hold a subfolder, as "ui/click" does. It is also the clip name a source uses,
    // without "sounds/" and the suffix.
    fs::path write(const std::string& name, const std::string& bytes, const std::string& suffix = ".wav") {
        return dir_.write("sounds/" + name + suffix, bytes);
    }
    // The frame count is cut to a whole number, so tests choose durations that divide evenly, such
    // as 0.25 s at 8000 Hz = 2000 frames.
    fs::path wav(const std::string& name, double seconds, uint32_t rate = 22050) {
        WavSpec s;
        s.rate = rate;
        s.frames = uint32_t(seconds * rate);
        return write(name, wavBytes(s));
    }
    const fs::path& root() const { return dir_.path(); }

private:
    // Owns the files on disk, so the folder has to stay in scope as long as a library or device
    // reads from it.
    twtest::TempDir dir_{"tw-audio"};
};

}  // namespace

TEST(SoundFile, LengthsFromHeaders) {
    WavSpec stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 8000;
    stereo8.frames = 2000;
    WavSpec floats;
    // Format 3 is IEEE float; 12000 frames at 48000 Hz last 0.25 s.
    floats.format = 3;
    floats.bits = 32;
    floats.rate = 48000;
    floats.frames = 12000;
    WavSpec truncated;  // header claims 10 s, the file holds 0.5 s
    // Claims 441000 bytes where 22050 follow. The length has to come from the smaller number,
    // 22050 / 2 / 22050 = 0.5 s.
    truncated.claimedData = 22050 * 2 * 10;
    WavSpec padded;  // an odd-sized chunk before the format must be skipped with its pad byte
    padded.extraChunk = chunk("LIST", "abc");
    WavSpec noRate;
    // There is no length to compute without a rate, so the result must be empty and not a division
    // by zero.
    noRate.rate = 0;

    // The last page belongs to stream 9. Taking its position would give about 22.7 s, so the end
    // page must match the serial of the stream that carried the header.
    std::string vorbis = oggPage(7, 0, vorbisId(44100)) + oggPage(7, 44100 * 3, "audio") + oggPage(9, 999999, "x");
    // The expected length is (48312 - 312) / 48000 = 1 s.
    std::string opus = oggPage(3, 0, opusHead(312)) + oggPage(3, 48000 + 312, "audio");
    std::string noEnd = oggPage(7, 0, vorbisId(44100));
    // Overwrites the granule with all ones, which in Ogg means that no packet ends on this page,
    // so the file offers no end position.
    noEnd.replace(6, 8, std::string(8, '\xff'));

    struct Case {
        const char* what;
        std::string bytes;
        std::optional<double> seconds;
    } cases[] = {
        {"pcm16 mono", wavBytes(WavSpec{}), 0.5},
        {"pcm8 stereo", wavBytes(stereo8), 0.25},
        {"float", wavBytes(floats), 0.25},
        {"truncated data", wavBytes(truncated), 0.5},
        {"odd chunk before fmt", wavBytes(padded), 0.5},
        {"zero rate", wavBytes(noRate), std::nullopt},
        {"riff without fmt", "RIFF\x04\0\0\0WAVEdata\0\0\0\0", std::nullopt},
        {"vorbis, other stream's page last", vorbis, 3.0},
        {"opus with pre-skip", opus, 1.0},
        {"ogg without a final position", noEnd, std::nullopt},
        {"not a sound", "hello, world", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (auto& c : cases) {
        auto got = soundLength(c.bytes);
        // Comparing presence first makes both dereferences below valid, since a mismatch leaves
        // the test here.
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(*got, *c.seconds, 1e-9) << c.what;
        }
    }
}

TEST(SoundFile, LargeFileReadsHeadAndTailOnly) {
    SoundFolder folder;
    // Longer than the read window, so the Ogg end page is found in the tail.
    std::string big = oggPage(5, 0, vorbisId(22050)) + std::string(200000, 'z') + oggPage(5, 22050 * 60, "end");
    // The fallback of -1 turns a missing length into an ordinary failed comparison.
    EXPECT_NEAR(soundFileLength(folder.write("tune", big, ".ogg")).value_or(-1), 60.0, 1e-9);
    // Five seconds hold 220500 bytes of samples, so the length has to be right for a WAV that is
    // also larger than the Ogg filler above.
    EXPECT_NEAR(soundFileLength(folder.wav("long", 5.0)).value_or(-1), 5.0, 1e-9);
    EXPECT_FALSE(soundFileLength(folder.root() / "sounds" / "absent.wav"));
}

namespace {

// Plays its sibling source during update, as a game behaviour would.
class PlayInUpdate : public Behaviour {
    TW_COMPONENT(PlayInUpdate)
public:
    bool armed = false;
    static void describe(TypeBuilder<PlayInUpdate>&) {}
    // Disarms before playing, so one arming starts the source once, however many frames follow.
    void update() override {
        if (!armed) return;
        armed = false;
        get<AudioSource>()->play();
    }
};
TW_REGISTER(PlayInUpdate)

class AudioSourceTest : public ::testing::Test {
protected:
    // Both clips last 0.5 s, which is four frames; the frame counts in the tests below rest on
    // that.
    AudioSourceTest() {
        audio.addClip("beep", 0.5);
        audio.addClip("tune", 0.5);
        installAudio(world, &audio);
    }
    AudioSource& source(const std::string& clip, Node* parent = nullptr) {
        Node& n = world.createNode("Sound" + std::to_string(++count), parent);
        auto& s = n.add<AudioSource>();
        s.clip.name = clip;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    // Looks up the voice the source holds now, which changes when it restarts. If there is none,
    // the test fails but goes on with an empty voice instead of following a null pointer.
    const NullAudio::Voice& voice(const AudioSource& s) {
        const NullAudio::Voice* v = audio.voice(s.voice());
        EXPECT_NE(v, nullptr);
        static NullAudio::Voice none;
        return v ? *v : none;
    }

    // Members are destroyed in reverse order, and the world is given this object's address.
    NullAudio audio;  // outlives the world
    World world;
    int count = 0;
};

}  // namespace

TEST_F(AudioSourceTest, OneShotPlaysForItsClipLengthInFrameTime) {
    auto& s = source("beep");
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.sounding(), std::vector<std::string>{"beep"});
    frames(3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.375);
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    EXPECT_TRUE(audio.sounding().empty()) << "the voice ends with the source";
}

// The frame in which play() is called from update() adds no time, so the clip still needs four
// whole frames. Counting that frame would end it one frame early.
TEST_F(AudioSourceTest, PlayedDuringUpdateCountsFromTheEndOfThatFrame) {
    auto& s = source("beep");
    auto& trigger = s.node().add<PlayInUpdate>();
    frames(1);
    trigger.armed = true;
    frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    frames(3);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
    auto& s = source("tune");
    s.loop = true;
    s.play();
    // Ten frames are 1.25 s: two full laps of 0.5 s and 0.25 s into the third.
    frames(10);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.25);
    ASSERT_EQ(audio.voices().size(), 1u) << "one looping voice, not one per lap";
    EXPECT_TRUE(audio.voices()[0].loop);

    // Looping switched off: the current lap ends, then the source stops.
    s.loop = false;
    // The lap stood at 0.25 s, so this frame reaches 0.375 s and the next one reaches the end.
    frames(1);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio.sounding().empty());
}

// The first voice was started as a one-shot because loop was still false at play(). The wrap comes
// on the fourth frame, so by the fifth the source must hold a new voice that loops.
TEST_F(AudioSourceTest, LoopSwitchedOnDuringOneShotStartsLoopingVoiceAtTheWrap) {
    auto& s = source("beep");
    s.play();
    s.loop = true;
    frames(5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.sounding(), std::vector<std::string>{"beep"});
    EXPECT_TRUE(voice(s).loop);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    auto& s = source("beep");
    s.play();
    VoiceId first = s.voice();
    frames(3);
    s.play();
    EXPECT_EQ(s.time(), 0);
    // A stopped voice can still be looked up in NullAudio, which lets the tests check how an old
    // id ended.
    EXPECT_TRUE(audio.voice(first)->stopped);
    EXPECT_NE(s.voice(), first);
    frames(3);  // 0.75 s since the first play: only the restart keeps it going
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.sounding().size(), 1u);
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, StopEndsStateAndVoice) {
    auto& s = source("beep");
    s.play();
    frames(1);
    // Keep the id before stopping, since the check below is about this voice and not about what
    // the source holds afterwards.
    VoiceId v = s.voice();
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    EXPECT_TRUE(audio.voice(v)->stopped);
    s.stop();  // stopping a stopped source is harmless
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheVoice) {
    auto& s = source("tune");
    s.loop = true;
    s.volume = 0.8f;
    s.play();
    EXPECT_FLOAT_EQ(voice(s).volume, 0.8f);
    s.setVolume(0.3f);
    EXPECT_FLOAT_EQ(voice(s).volume, 0.3f);
    s.setMute(true);
    EXPECT_FLOAT_EQ(voice(s).volume, 0.0f);
    EXPECT_TRUE(s.isPlaying()) << "a muted source still plays";

    // Plain field writes (as game code does) reach the voice within the frame.
    s.mute = false;
    // The source's field may exceed 1, but the voice gets the value limited to 1.
    s.volume = 1.5f;
    frames(1);
    EXPECT_FLOAT_EQ(voice(s).volume, 1.0f);

    s.mute = true;
    s.play();
    EXPECT_FLOAT_EQ(voice(s).volume, 0.0f) << "a muted source starts silent";
}

// With a time scale of 0 the world's clock stays at 0, yet four frames still use up the 0.5 s
// clip.
TEST_F(AudioSourceTest, AudioFollowsUnscaledTime) {
    auto& s = source("beep");
    world.setTimeScale(0);
    s.play();
    frames(4);
    EXPECT_EQ(world.time(), 0);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ApplicationPauseHoldsOutputAndState) {
    auto& s = source("beep");
    s.play();
    frames(2);
    world.applicationPause(true);
    EXPECT_TRUE(audio.paused());
    // Eight frames would be a full second, twice the clip's length, so the position holds only if
    // paused steps add nothing. The remaining 0.25 s then takes two frames.
    frames(8);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.25);
    world.applicationPause(false);
    EXPECT_FALSE(audio.paused());
    frames(2);
    EXPECT_FALSE(s.isPlaying());
}

// Two sources and three attempts share one name, so the message is limited per sound name and not
// per source or call.
TEST_F(AudioSourceTest, MissingSoundIsLoggedOnceAndDoesNotPlay) {
    log::Capture capture;
    auto& a = source("nope");
    auto& b = source("nope");
    a.play();
    b.play();
    a.play();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_TRUE(audio.voices().empty());
    int lines = 0;
    for (auto& l : capture.lines()) lines += l.find("Sound 'nope' not found") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Looping keeps the clip from ending by itself, so a stopped voice can only come from the action
// under test.
TEST_F(AudioSourceTest, EndingTheSourceStopsItsVoice) {
    struct Case {
        const char* what;
        void (*end)(World&, AudioSource&);
    } cases[] = {
        {"node destroyed", [](World& w, AudioSource& s) { w.destroy(&s.node()); }},
        {"source destroyed", [](World& w, AudioSource& s) { w.destroy(&s); }},
        {"source disabled", [](World&, AudioSource& s) { s.setEnabled(false); }},
        {"parent deactivated", [](World&, AudioSource& s) { s.node().parent()->setActive(false); }},
    };
    for (auto& c : cases) {
        Node& parent = world.createNode(std::string("Parent ") + c.what);
        auto& s = source("tune", &parent);
        s.loop = true;
        s.play();
        frames(1);
        // The source may be gone after the action, so its voice id is saved first and the source
        // is not touched again.
        VoiceId v = s.voice();
        c.end(world, s);
        frames(1);
        EXPECT_TRUE(audio.voice(v)->stopped) << c.what;
        // All cases share one world and clip, so this also fails if an earlier case left a source
        // playing.
        EXPECT_TRUE(AudioSource::playingWithClip(world, "tune").empty()) << c.what;
    }
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndPlayOnAwakePlaysWhenEnabled) {
    Node& n = world.createNode("Music");
    // The node is inactive before the component is added, so the fields are set before anything
    // could start, and the direct play() below must have no effect.
    n.setActive(false);
    auto& s = n.add<AudioSource>();
    s.clip.name = "tune";
    s.loop = true;
    s.playOnAwake = true;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    n.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    n.setActive(false);
    n.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.sounding(), std::vector<std::string>{"tune"}) << "re-enabling restarts, never doubles";
}

TEST_F(AudioSourceTest, WorldQueryFindsPlayingSourcesByClip) {
    auto& a = source("beep");
    auto& b = source("beep");
    auto& t = source("tune");
    a.play();
    b.play();
    t.play();
    b.stop();
    EXPECT_EQ(AudioSource::playingWithClip(world, "beep"), std::vector<AudioSource*>{&a});
    EXPECT_EQ(AudioSource::playingSources(world).size(), 2u);
    EXPECT_TRUE(AudioSource::playingWithClip(world, "other").empty());
}

// The world has a library but no audio device. The source still keeps its play state, with the
// length read from the file: 0.25 s is two frames.
TEST(AudioSourceSilent, WithoutDeviceLengthsComeFromTheLibrary) {
    SoundFolder folder;
    folder.wav("ui/click", 0.25, 8000);
    AssetLibrary library(folder.root());
    World world;
    world.services().assets = &library;
    auto& s = world.createNode("Click").add<AudioSource>();
    s.clip.name = "ui/click";
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.clipLength(), 0.25);
    world.step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    world.step(kFrame);
    EXPECT_FALSE(s.isPlaying());

    log::Capture capture;
    s.clip.name = "ui/absent";
    s.play();
    s.play();
    EXPECT_FALSE(s.isPlaying());
    int lines = 0;
    for (auto& l : capture.lines()) lines += l.find("Sound 'ui/absent' not found") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// With neither device nor library the length is unknown, so the source cannot end by itself: it is
// still playing after 100 frames, or 12.5 s.
TEST(AudioSourceSilent, WithNothingToAskAOneShotPlaysUntilStopped) {
    World world;
    auto& s = world.createNode("Beep").add<AudioSource>();
    s.clip.name = "beep";
    s.play();
    for (int i = 0; i < 100; ++i) world.step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSourceScene, FieldsLoadFromSceneFilesAndPlayOnAwakeStartsMusic) {
    SoundFolder folder;
    folder.wav("music/menu", 1.0);
    AssetLibrary library(folder.root());
    NullAudio audio(soundsIn(library));
    World world;
    world.services().assets = &library;
    // Library and audio must be in place before the scene is built, because playOnAwake starts the
    // music without a single world step.
    installAudio(world, &audio);
    std::vector<std::string> errors;
    ASSERT_TRUE(library.buildSceneFromText(world, R"({ "context": "Engine", "nodes": [
        { "name": "SoundManager", "children": [
          { "name": "Music", "components": [ { "type": "AudioSource", "clip": "music/menu", "volume": 0.5,
              "loop": true, "playOnAwake": true, "pitch": 1.2 } ] } ] } ] })", "scenes/Engine/Audio.scene.json", &errors));
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    Node* music = world.find("SoundManager/Music");
    ASSERT_NE(music, nullptr);
    auto* s = music->get<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->pitch, 1.2f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(audio.voice(s->voice())->volume, 0.5f);
    EXPECT_TRUE(audio.voice(s->voice())->loop);
    // The pitch of 1.2 is loaded but does not shorten the reported length.
    EXPECT_DOUBLE_EQ(s->clipLength(), 1.0);
}

namespace {
// SDL reads the driver name when audio starts; tests pick it and put the old one back.
class AudioDriver {
public:
    // Must be created before the device that should use the driver. The old value is copied
    // because setenv may invalidate the pointer getenv returned.
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    // Declared first in each test, this runs after the device is gone. An absent old value is
    // removed again, not set to an empty string.
    ~AudioDriver() {
        if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};
}  // namespace

TEST(MixerDevice, PlaysGeneratedWavOnTheDummyDriver) {
    AudioDriver driver("dummy");
    SoundFolder folder;
    folder.wav("beep", 0.5, 22050);  // resampled to the output rate on load
    AssetLibrary library(folder.root());
    log::Capture capture;
    MixerDevice device(soundsIn(library));
    ASSERT_TRUE(device.isOpen());

    ClipId clip = device.load("beep");
    ASSERT_NE(clip, 0u);
    EXPECT_EQ(device.load("beep"), clip);
    // The looser tolerance leaves room for rounding when the clip is resampled; lengths taken from
    // the header are compared to 1e-9.
    EXPECT_NEAR(device.clipLength(clip), 0.5, 1e-3);

    VoiceId a = device.play(clip, 0.5f, false);
    VoiceId b = device.play(clip, 1.0f, true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    device.setVolume(a, 0.2f);
    device.pauseAll(true);
    device.pauseAll(false);
    device.stop(a);
    device.stop(a);  // stale: ignored
    device.stop(b);

    // Clip id 0 stands for "no sound". Playing it gives voice 0, and the repeated load must not
    // log a second message.
    EXPECT_EQ(device.load("missing"), 0u);
    EXPECT_EQ(device.load("missing"), 0u);
    EXPECT_EQ(device.play(0, 1.0f, false), 0u);
    int notFound = 0;
    for (auto& l : capture.lines()) notFound += l.find("Sound 'missing' not found") != std::string::npos;
    EXPECT_EQ(notFound, 1);

    // A second output cannot open while this one is, and still answers lengths.
    MixerDevice second(soundsIn(library));
    EXPECT_FALSE(second.isOpen());
    EXPECT_NEAR(second.clipLength(second.load("beep")), 0.5, 1e-9);
}

// The source ends by world steps, not by the mixer: two frames use up the 0.25 s without waiting
// for real playback.
TEST(MixerDevice, DrivesAnAudioSource) {
    AudioDriver driver("dummy");
    SoundFolder folder;
    folder.wav("beep", 0.25, 44100);
    AssetLibrary library(folder.root());
    MixerDevice device(soundsIn(library));
    ASSERT_TRUE(device.isOpen());
    World world;
    installAudio(world, &device);
    auto& s = world.createNode("Beep").add<AudioSource>();
    s.clip.name = "beep";
    s.play();
    EXPECT_NE(s.voice(), 0u);
    world.step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    world.step(kFrame);
    EXPECT_FALSE(s.isPlaying());
}

// Music streams from its file: one long clip at a time on the stream, a second one sounding at once from memory.
TEST(MixerDevice, LongClipsStreamOneAtATime) {
    AudioDriver driver("dummy");
    SoundFolder folder;
    // Two clips are long enough for the music stream, while the half-second one always goes to a
    // channel.
    folder.wav("tune", 6.0, 22050);
    folder.wav("other", 5.0, 22050);
    folder.wav("beep", 0.5, 22050);
    AssetLibrary library(folder.root());
    MixerDevice device(soundsIn(library));
    ASSERT_TRUE(device.isOpen());
    ClipId tune = device.load("tune"), other = device.load("other"), beep = device.load("beep");
    EXPECT_NEAR(device.clipLength(tune), 6.0, 1e-9);  // from the header: nothing decoded
    EXPECT_NEAR(device.clipLength(other), 5.0, 1e-9);

    VoiceId first = device.play(tune, 0.25f, true);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(Mix_PlayingMusic());
    // Passing -1 reads the music volume without changing it. With a maximum of 128, a voice volume
    // of 0.25 gives 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    device.setVolume(first, 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    VoiceId second = device.play(other, 1.0f, true);  // the stream is taken: a channel plays it
    VoiceId click = device.play(beep, 1.0f, false);
    ASSERT_NE(second, 0u);
    ASSERT_NE(click, 0u);
    // SDL_mixer counts channels apart from music, so the two are the second tune and the beep, not
    // the streamed voice.
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(Mix_PlayingMusic());

    device.pauseAll(true);
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_EQ(Mix_Paused(-1), 2);
    device.pauseAll(false);
    EXPECT_FALSE(Mix_PausedMusic());

    device.stop(first);
    EXPECT_FALSE(Mix_PlayingMusic());
    VoiceId again = device.play(tune, 1.0f, true);  // the stream is free again
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 2);
    // Both voices play the same clip, so an old voice must be told from the new one by its id and
    // not by its clip.
    device.stop(first);  // stale: the newer voice keeps the stream
    EXPECT_TRUE(Mix_PlayingMusic());
    // Setting the volume through the old id must not silence the new voice, which was started at
    // full volume.
    device.setVolume(first, 0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    device.stop(again);
    device.stop(second);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_LE(Mix_Playing(-1), 1);  // the beep may still sound
}

TEST(MixerDevice, UnavailableOutputIsSilentButKeepsLengths) {
    AudioDriver driver("no-such-driver");
    SoundFolder folder;
    folder.wav("beep", 0.5);
    // Has the outer RIFF tags but no chunks, so no length can be read and loading returns 0 even
    // without an output.
    folder.write("broken", "RIFF....WAVE");
    AssetLibrary library(folder.root());
    log::Capture capture;
    MixerDevice device(soundsIn(library));
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(capture.contains("Audio unavailable"));
    ClipId clip = device.load("beep");
    EXPECT_NEAR(device.clipLength(clip), 0.5, 1e-9);
    // A nonzero id lets callers treat a silent device like a working one.
    VoiceId v = device.play(clip, 1.0f, false);
    EXPECT_NE(v, 0u) << "a silent voice still stands for the sound";
    device.stop(v);
    EXPECT_EQ(device.load("broken"), 0u);
}
