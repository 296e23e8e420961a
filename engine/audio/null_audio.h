#pragma once
// A silent device for tests and headless runs: clip lengths come from registered values or the files' headers,
// and every voice is recorded so a test can see what would have been heard.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace tw {

class NullAudio : public AudioDevice {
public:
    explicit NullAudio(SoundResolver resolver = {});

    // A clip that exists without a file (takes precedence over the resolver).
    void addClip(const std::string& soundName, double seconds);

    ClipId load(const std::string& soundName) override;
    double clipLength(ClipId clip) override;
    VoiceId play(ClipId clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void pauseAll(bool paused) override { paused_ = paused; }

    struct Voice {
        VoiceId id = 0;
        std::string sound;
        float volume = 0;
        bool loop = false;
        bool stopped = false;
    };
    const std::vector<Voice>& voices() const { return voices_; }  // every voice ever started, oldest first
    const Voice* voice(VoiceId id) const;
    std::vector<std::string> sounding() const;  // names of the voices not stopped, in start order
    bool paused() const { return paused_; }

private:
    struct Clip {
        std::string name;
        double length = 0;
    };
    SoundResolver resolver_;
    std::map<std::string, double> registered_;
    std::vector<Clip> clips_;  // ClipId = index + 1
    std::map<std::string, ClipId> byName_;  // 0 remembers a missing name
    std::vector<Voice> voices_;  // VoiceId = index + 1
    bool paused_ = false;
};

}  // namespace tw
