/*
 * Plays a named clip from a node and keeps its playing state by the world's frames, with the
 * output voice only following along. play() gets the clip's length from lookUp(), notes the
 * current frame and starts a voice if a device loaded the clip. animate() then sends volume
 * changes, advances the position, and wraps a loop or ends a one-shot through stop(). A source can
 * therefore count as playing with no voice at all. A voice is touched only while the device that
 * started it is still the world's output.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/asset_library.h"
#include "engine/audio/sound_file.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"

namespace tw {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("pitch", &AudioSource::pitch)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}
TW_REGISTER(AudioSource)

namespace {
// Lengths read from files when the world has no output; nullopt remembers a missing sound (logged once).
struct SilentLengths {
    std::map<std::string, std::optional<double>, std::less<>> byName;
};
}  // namespace

float AudioSource::effectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// Gives a length, -1 when the world has neither a device nor an asset library, or nullopt when the
// sound cannot be used. id is nonzero only after a device has loaded the clip, and play() starts a
// voice only then.
std::optional<double> AudioSource::lookUp(ClipId& id) {
    id = 0;
    if (AudioDevice* device = world().audio()) {
        id = device->load(clip.name);
        if (!id) return std::nullopt;
        return device->clipLength(id);
    }
    AssetLibrary* library = world().assets();
    if (!library) return -1.0;
    auto& memo = world().state<SilentLengths>().byName;
    if (auto it = memo.find(clip.name); it != memo.end()) return it->second;
    std::optional<double> length;
    if (auto file = library->find(AssetKind::Sound, clip.name)) {
        length = soundFileLength(*file);
        if (!length) log::error("Sound '", clip.name, "' could not be read: ", file->string());
    } else {
        log::error("Sound '", clip.name, "' not found");
    }
    // Failures are stored too, as an empty optional, so the search above answers them without
    // reading the file or logging again.
    return memo[clip.name] = length;
}

// The old voice and position are cleared before any check, so a call that fails (disabled, empty
// clip, missing sound) still ends what was playing.
void AudioSource::play() {
    endVoice();
    playing_ = false;
    position_ = 0;
    if (!isActiveAndEnabled()) {
        log::warn("Audio source on '", node().path(), "' cannot play while disabled");
        return;
    }
    if (clip.empty()) {
        if (!warnedEmpty_) log::warn("Audio source on '", node().path(), "' has no clip to play");
        warnedEmpty_ = true;
        return;
    }
    ClipId id = 0;
    auto length = lookUp(id);
    if (!length) return;
    length_ = *length;
    playing_ = true;
    startFrame_ = world().frameCount();
    if (id) {
        device_ = world().audio();
        sentVolume_ = effectiveVolume();
        // A result of 0 leaves playing_ true: the clip's time runs on even if the device could not
        // start it.
        voice_ = device_->play(id, sentVolume_, loop);
        voiceLoops_ = loop;
    }
}

void AudioSource::stop() {
    endVoice();
    playing_ = false;
    position_ = 0;
}

void AudioSource::endVoice() {
    // A device swapped out since the voice started may be gone; its voice is not ours to touch.
    if (voice_ && device_ && device_ == world().audio()) device_->stop(voice_);
    voice_ = 0;
    device_ = nullptr;
}

void AudioSource::pushVolume() {
    float v = effectiveVolume();
    // animate() comes here every frame while playing; the device is called only when the effective
    // volume has changed.
    if (v == sentVolume_) return;
    sentVolume_ = v;
    if (voice_ && device_ && device_ == world().audio()) device_->setVolume(voice_, v);
}

void AudioSource::setVolume(float v) {
    volume = v;
    pushVolume();
}

void AudioSource::setMute(bool m) {
    mute = m;
    pushVolume();
}

void AudioSource::setClip(std::string name) {
    // Setting the same name again lets the running clip carry on.
    if (name == clip.name) return;
    stop();
    clip.name = std::move(name);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::animate() {
    if (!playing_) return;
    // Stands before the pause check, so volume and mute changes reach the output during an
    // application pause as well.
    pushVolume();
    World& w = world();
    // A clip started during this frame's update has not yet sounded for any of this frame's time.
    if (w.paused() || startFrame_ == w.frameCount()) return;
    position_ += w.unscaledDeltaTime();
    if (length_ < 0) return;  // unknown length: plays until stopped
    if (position_ < length_) return;
    if (loop && length_ > 0) {
        // Keeps the overshoot so that loops do not drift: at 2.03 s into a 2 s clip the position
        // becomes 0.03.
        position_ = std::fmod(position_, length_);
        // Looping was switched on after a one-shot voice started: start a looping one at the wrap.
        if (voice_ && !voiceLoops_ && device_ == w.audio()) {
            ClipId id = device_->load(clip.name);
            device_->stop(voice_);
            voice_ = id ? device_->play(id, sentVolume_, true) : 0;
            voiceLoops_ = true;
        }
        return;
    }
    // Only a looping clip of length 0 gets here; it skips fmod, which has no result for a zero
    // divisor, and plays on until stopped.
    if (loop) {
        position_ = 0;
        return;
    }
    stop();
}

std::vector<AudioSource*> AudioSource::playingSources(World& world) {
    std::vector<AudioSource*> out;
    for (Component* c : world.liveComponents())
        if (auto* s = dynamic_cast<AudioSource*>(c); s && !s->destroyed() && s->playing_) out.push_back(s);
    return out;
}

std::vector<AudioSource*> AudioSource::playingWithClip(World& world, std::string_view soundName) {
    auto all = playingSources(world);
    std::erase_if(all, [&](AudioSource* s) { return s->clip.name != soundName; });
    return all;
}

}  // namespace tw
