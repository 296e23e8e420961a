#pragma once
// What the engine asks of a sound output. The engine keeps every source's playing state itself, in frame time;
// a device only has to start, stop and adjust voices and tell how long a clip is, so a silent device and a
// real one give the game the same answers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tw {

class AssetLibrary;
class World;

using ClipId = uint32_t;   // 0: no such sound
using VoiceId = uint64_t;  // 0: nothing was started

// Finds the file of a sound name ("hospital/sponge" -> .../sounds/hospital/sponge.wav); nullopt when absent.
using SoundResolver = std::function<std::optional<std::filesystem::path>(const std::string&)>;
SoundResolver soundsIn(const AssetLibrary& library);  // the library must outlive the resolver

class AudioDevice {
public:
    virtual ~AudioDevice();
    // Loads once per name; 0 when missing or unreadable (logged once per name).
    virtual ClipId load(const std::string& soundName) = 0;
    virtual double clipLength(ClipId clip) = 0;  // seconds; 0 for an unknown clip
    // Starts a voice from the beginning; 0 when it cannot. A voice that ends on its own needs no stop.
    virtual VoiceId play(ClipId clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;  // stale or finished voices are ignored
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void pauseAll(bool paused) = 0;  // application pause: output holds, voices keep their place
};

// Makes device the world's audio output and pauses its output while the application is paused.
void installAudio(World& world, AudioDevice* device);

}  // namespace tw
