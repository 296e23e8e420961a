#pragma once
// Sound output through SDL_mixer: 44.1 kHz stereo, 32 voices, clips decoded into memory (WAV or Ogg). Long
// clips (music) stream from their files instead, so loading one costs no decoding; SDL_mixer streams one at a
// time, and a second long clip sounding at once is decoded into memory when it starts.
// When the output cannot be opened (no sound card, a broken driver) it logs once and carries on silently,
// still reading clip lengths from the files so the game behaves the same. One device may be open at a time.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace tw {

class MixerDevice : public AudioDevice {
public:
    explicit MixerDevice(SoundResolver resolver);
    ~MixerDevice() override;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    bool isOpen() const { return open_; }  // false: silent

    ClipId load(const std::string& soundName) override;
    double clipLength(ClipId clip) override;
    VoiceId play(ClipId clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void pauseAll(bool paused) override;

private:
    struct Clip {
        std::string name;
        std::string file;
        Mix_Chunk* chunk = nullptr;   // decoded; for a streamed clip only once two voices of long clips overlap
        _Mix_Music* music = nullptr;  // streamed
        double length = 0;
    };
    int channelOf(VoiceId voice) const;  // -1 when the voice no longer owns its channel
    bool decode(Clip& clip);
    VoiceId playStream(Clip& clip, VoiceId serial, float volume, bool loop);
    bool ownsStream(VoiceId voice) const;

    SoundResolver resolver_;
    bool sdlAudio_ = false, mixInit_ = false, open_ = false, paused_ = false;
    int rate_ = 0, frameBytes_ = 0;
    std::vector<Clip> clips_;  // ClipId = index + 1
    std::map<std::string, ClipId> byName_;  // 0 remembers a missing name
    std::vector<VoiceId> channelVoice_;  // the voice last started on each channel
    VoiceId streamVoice_ = 0;            // the voice last started on SDL_mixer's music stream
    uint64_t serial_ = 0;
    bool warnedFull_ = false;
};

}  // namespace tw
