/*
 * Imitates a sound output by bookkeeping alone. load() turns a name into a clip id, play() appends
 * a voice record, and stop() and setVolume() edit that record. Clips and voices are never removed,
 * so an id is its vector index plus one and stays valid.
 */
#include "engine/audio/null_audio.h"

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"

namespace tw {

NullAudio::NullAudio(SoundResolver resolver) : resolver_(std::move(resolver)) {}

// A clip already loaded gets its new length in place and keeps its id. A name remembered as
// missing is forgotten, so the next load() finds the registered length.
void NullAudio::addClip(const std::string& soundName, double seconds) {
    registered_[soundName] = seconds;
    if (auto it = byName_.find(soundName); it != byName_.end()) {
        if (it->second) clips_[it->second - 1].length = seconds;
        else byName_.erase(it);
    }
}

ClipId NullAudio::load(const std::string& soundName) {
    if (auto it = byName_.find(soundName); it != byName_.end()) return it->second;
    std::optional<double> length;
    if (auto r = registered_.find(soundName); r != registered_.end()) {
        length = r->second;
    } else if (auto file = resolver_ ? resolver_(soundName) : std::nullopt) {
        length = soundFileLength(*file);
        if (!length) log::error("Sound '", soundName, "' could not be read: ", file->string());
    } else {
        log::error("Sound '", soundName, "' not found");
    }
    if (!length) return byName_[soundName] = 0;
    clips_.push_back({soundName, *length});
    return byName_[soundName] = ClipId(clips_.size());
}

double NullAudio::clipLength(ClipId clip) {
    return clip >= 1 && clip <= clips_.size() ? clips_[clip - 1].length : 0.0;
}

VoiceId NullAudio::play(ClipId clip, float volume, bool loop) {
    if (clip < 1 || clip > clips_.size()) return 0;
    voices_.push_back({VoiceId(voices_.size() + 1), clips_[clip - 1].name, volume, loop, false});
    return voices_.back().id;
}

// The device never ends a voice itself: a one-shot stays in sounding() until its owner calls
// stop().
void NullAudio::stop(VoiceId voice) {
    if (voice >= 1 && voice <= voices_.size()) voices_[voice - 1].stopped = true;
}

void NullAudio::setVolume(VoiceId voice, float volume) {
    // A stopped voice keeps the last volume it had while sounding.
    if (voice >= 1 && voice <= voices_.size() && !voices_[voice - 1].stopped) voices_[voice - 1].volume = volume;
}

// The pointer leads into voices_, so a later play() may invalidate it; null for an unknown id.
const NullAudio::Voice* NullAudio::voice(VoiceId id) const {
    return id >= 1 && id <= voices_.size() ? &voices_[id - 1] : nullptr;
}

std::vector<std::string> NullAudio::sounding() const {
    std::vector<std::string> out;
    for (auto& v : voices_)
        if (!v.stopped) out.push_back(v.sound);
    return out;
}

}  // namespace tw
