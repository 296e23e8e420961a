#pragma once
// A sound on a node: a clip name with volume, mute and loop. Music is a looping source.
//
// Whether a source is playing is decided here, in frame time, not by the output: a one-shot stops playing once
// its clip's length has passed, so headless runs on virtual clocks give the same answers as a real device.
// Audio follows unscaled time (a paused game, timeScale 0, still hears its sounds end) and holds while the
// application is paused. The output voice is fire-and-forget; it is stopped when the source stops, is disabled
// or destroyed. Without a device the source keeps its state silently, taking lengths from the asset library's
// files; with neither, the length is unknown and a one-shot plays until stopped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw {

class AudioSource : public Component {
    TW_COMPONENT(AudioSource)
public:
    SoundName clip;
    float volume = 1;  // 0..1
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;  // plays each time the source becomes enabled
    float pitch = 1;  // kept for the scenes; the output plays at normal speed

    static void describe(TypeBuilder<AudioSource>& t);

    void play();  // from the start, replacing what this source was playing
    void stop();
    bool isPlaying() const { return playing_; }
    double time() const { return playing_ ? position_ : 0.0; }  // seconds into the clip
    double clipLength() const { return length_; }  // of the clip last played; < 0 when unknown
    // Immediate; plain writes to volume and mute reach the output at the end of the frame's animation.
    void setVolume(float v);
    void setMute(bool m);
    void setClip(std::string name);  // a new clip stops the old one
    VoiceId voice() const { return voice_; }

    // Sources playing a clip of this name, anywhere in the world (the headless driver's "expect sound").
    static std::vector<AudioSource*> playingWithClip(World& world, std::string_view soundName);
    static std::vector<AudioSource*> playingSources(World& world);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void animate() override;

private:
    float effectiveVolume() const;
    void pushVolume();
    void endVoice();
    // Length of clip in seconds; < 0 unknown; nullopt when the sound is missing (logged).
    std::optional<double> lookUp(ClipId& id);

    bool playing_ = false;
    double position_ = 0;
    double length_ = -1;
    uint64_t startFrame_ = 0;
    AudioDevice* device_ = nullptr;  // the output voice_ belongs to
    VoiceId voice_ = 0;
    bool voiceLoops_ = false;
    float sentVolume_ = -1;
    bool warnedEmpty_ = false;
};

}  // namespace tw
