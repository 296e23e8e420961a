/*
 * Plays sounds through SDL_mixer, with short clips decoded into memory on mixer channels and long
 * ones streamed through the single music slot. load() settles a clip's kind and length once per
 * name, and play() picks the stream or a free channel and returns a voice id that packs a serial
 * with the place it plays in. stop() and setVolume() first match that id against the current
 * holder of the place, so an old id cannot affect a newer voice. If the output does not open,
 * clips still load with lengths from their headers and voices are silent.
 */
#include "engine/backend/sdl/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"

namespace tw {

namespace {
constexpr int kChannels = 32;
// Serial 3 on channel 5 gives 0x30005. The two values below lie far above kChannels, so
// channelOf() never takes them for a real channel.
constexpr int kChannelBits = 16;  // a voice id is (serial << 16) | channel
constexpr VoiceId kSilentChannel = 0xFFFF;
constexpr VoiceId kStreamChannel = 0xFFFE;
constexpr double kStreamFrom = 4.0;  // seconds; shorter clips are decoded once and played from memory
bool gOpen = false;  // SDL_mixer has one output per process

// Scales 0..1 to the mixer's integer range, so 0.5 becomes 64 of 128; values outside the range are
// clamped.
int mixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

// Each early return leaves open_ false but the object usable. sdlAudio_ and mixInit_ record how
// far the setup got, so the destructor undoes only those steps.
MixerDevice::MixerDevice(SoundResolver resolver) : resolver_(std::move(resolver)) {
    if (gOpen) {
        log::warn("Audio: an output is already open; this one stays silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("Audio unavailable (", SDL_GetError(), "); sounds stay silent");
        return;
    }
    sdlAudio_ = true;
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing Ogg one shows up when a clip loads
    mixInit_ = true;
    // The dummy driver (headless runs) is heard by nobody: a short buffer lets its thread end at once on close
    // instead of finishing a sleep of two long buffers.
    const char* current = SDL_GetCurrentAudioDriver();
    int frames = current && std::string_view(current) == "dummy" ? 128 : 1024;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, frames) != 0) {
        log::warn("Audio output could not be opened (", Mix_GetError(), "); sounds stay silent");
        return;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have been opened with other values than requested, and load() needs the real
    // ones to turn decoded bytes into seconds. Stereo with 16-bit samples gives 2 * 16 / 8 = 4
    // bytes a frame.
    Mix_QuerySpec(&rate, &format, &channels);
    rate_ = rate;
    frameBytes_ = channels * int(SDL_AUDIO_BITSIZE(format)) / 8;
    if (rate_ <= 0 || frameBytes_ <= 0) {
        log::warn("Audio output reports an unusable format; sounds stay silent");
        // Closed here because the destructor closes the output only when open_ is set.
        Mix_CloseAudio();
        return;
    }
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
    open_ = gOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    log::info("Audio: ", driver ? driver : "?", " driver, ", rate_, " Hz, ", channels, " channels");
}

MixerDevice::~MixerDevice() {
    if (open_) {
        // Everything is halted before its data is freed, and the data is freed before the mixer
        // closes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& c : clips_) {
            if (c.chunk) Mix_FreeChunk(c.chunk);
            if (c.music) Mix_FreeMusic(c.music);
        }
        Mix_CloseAudio();
        gOpen = false;
    }
    if (mixInit_) Mix_Quit();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Failures are remembered as 0, so a bad name is searched for and logged once.
ClipId MixerDevice::load(const std::string& soundName) {
    if (auto it = byName_.find(soundName); it != byName_.end()) return it->second;
    auto file = resolver_ ? resolver_(soundName) : std::nullopt;
    if (!file) {
        log::error("Sound '", soundName, "' not found");
        return byName_[soundName] = 0;
    }
    Clip clip{soundName, file->string()};
    if (open_) {
        // Opening a stream reads the file's header only.
        auto length = soundFileLength(*file);
        // A long clip that cannot be opened as a stream falls through to full decoding below, as
        // does one whose length the header reader could not find.
        if (length && *length >= kStreamFrom) clip.music = Mix_LoadMUS(clip.file.c_str());
        if (clip.music) {
            clip.length = *length;
        } else {
            if (!decode(clip)) return byName_[soundName] = 0;
            // Decoded data is already in the output's format, so its size gives the length: 352800
            // bytes at 4 bytes a frame and 44100 Hz are 2 s.
            clip.length = double(clip.chunk->alen) / (double(frameBytes_) * rate_);
        }
    } else {
        auto length = soundFileLength(*file);
        if (!length) {
            log::error("Sound '", soundName, "' could not be read: ", file->string());
            return byName_[soundName] = 0;
        }
        clip.length = *length;
    }
    clips_.push_back(std::move(clip));
    return byName_[soundName] = ClipId(clips_.size());
}

bool MixerDevice::decode(Clip& clip) {
    SDL_RWops* rw = SDL_RWFromFile(clip.file.c_str(), "rb");
    // The 1 hands rw over to the mixer, which closes it whether or not loading succeeds.
    clip.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!clip.chunk)
        log::error("Sound '", clip.name, "' could not be loaded from ", clip.file, ": ", Mix_GetError());
    return clip.chunk != nullptr;
}

// True only while this very voice holds the music slot. A stream that has ended fails the
// Mix_PlayingMusic() test, which frees the slot without any stop(); a paused one still counts as
// playing.
bool MixerDevice::ownsStream(VoiceId voice) const {
    return open_ && voice != 0 && voice == streamVoice_ && (voice & 0xFFFF) == kStreamChannel && Mix_PlayingMusic();
}

VoiceId MixerDevice::playStream(Clip& clip, VoiceId serial, float volume, bool loop) {
    SDL_LockAudio();
    Mix_VolumeMusic(mixVolume(volume));
    int got = Mix_PlayMusic(clip.music, loop ? -1 : 0);
    // During an application pause the music starts held, and pauseAll(false) later resumes it.
    if (got == 0 && paused_) Mix_PauseMusic();
    SDL_UnlockAudio();
    if (got != 0) {
        log::warn("Audio: '", clip.name, "' could not start: ", Mix_GetError());
        return 0;
    }
    return streamVoice_ = serial | kStreamChannel;
}

double MixerDevice::clipLength(ClipId clip) {
    return clip >= 1 && clip <= clips_.size() ? clips_[clip - 1].length : 0.0;
}

VoiceId MixerDevice::play(ClipId clip, float volume, bool loop) {
    if (clip < 1 || clip > clips_.size()) return 0;
    VoiceId serial = ++serial_ << kChannelBits;
    // With no output the caller still gets a nonzero id, so it sees a started voice; later calls
    // with that id do nothing.
    if (!open_) return serial | kSilentChannel;
    Clip& c = clips_[clip - 1];
    // Asks whether the latest stream is still going. If so, a second long clip is decoded whole
    // and takes a channel like a short one; its chunk is kept for the next time this happens.
    if (c.music && !ownsStream(streamVoice_)) return playStream(c, serial, volume, loop);
    if (!c.chunk && !decode(c)) return 0;  // a long clip while another one streams
    // Pick the channel here so its volume is set before the first sample is mixed.
    int channel = -1;
    for (int i = 0; i < kChannels && channel < 0; ++i)
        if (!Mix_Playing(i)) channel = i;
    // Running voices are never cut off to make room: the new one is dropped, and the warning
    // appears once per device.
    if (channel < 0) {
        if (!warnedFull_) log::warn("Audio: all ", kChannels, " voices busy; '", clips_[clip - 1].name, "' not heard");
        warnedFull_ = true;
        return 0;
    }
    SDL_LockAudio();  // a voice started during an application pause must not sound for a buffer
    Mix_Volume(channel, mixVolume(volume));
    int got = Mix_PlayChannel(channel, clips_[clip - 1].chunk, loop ? -1 : 0);
    if (got >= 0 && paused_) Mix_Pause(got);
    SDL_UnlockAudio();
    if (got < 0) {
        log::warn("Audio: '", clips_[clip - 1].name, "' could not start: ", Mix_GetError());
        return 0;
    }
    VoiceId voice = serial | VoiceId(got);
    // Replaces the channel's previous holder, so that voice's id stops matching in channelOf().
    channelVoice_[size_t(got)] = voice;
    return voice;
}

// Gives the channel only if the whole id matches, serial included: once 0x70005 has taken channel
// 5, 0x30005 yields -1. Stream and silent ids fail the size check.
int MixerDevice::channelOf(VoiceId voice) const {
    if (!open_ || voice == 0) return -1;
    size_t channel = size_t(voice & ((VoiceId(1) << kChannelBits) - 1));
    return channel < channelVoice_.size() && channelVoice_[channel] == voice ? int(channel) : -1;
}

void MixerDevice::stop(VoiceId voice) {
    if (ownsStream(voice)) {
        Mix_HaltMusic();
        // Forgets the id so that a repeated stop() cannot match the stream again.
        streamVoice_ = 0;
        return;
    }
    int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[size_t(channel)] = 0;
}

void MixerDevice::setVolume(VoiceId voice, float volume) {
    if (ownsStream(voice)) Mix_VolumeMusic(mixVolume(volume));
    // For a stream's id this yields -1, so only one of the two volume calls applies.
    int channel = channelOf(voice);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

void MixerDevice::pauseAll(bool paused) {
    if (paused == paused_) return;
    // Stored even without an output; play() and playStream() read it to hold voices started during
    // the pause.
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace tw
