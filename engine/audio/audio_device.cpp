#include "engine/audio/audio_device.h"

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"

namespace tw {

AudioDevice::~AudioDevice() = default;

SoundResolver soundsIn(const AssetLibrary& library) {
    return [&library](const std::string& name) { return library.find(AssetKind::Sound, name); };
}

namespace {
struct AudioHook {
    bool listening = false;
};
}  // namespace

void installAudio(World& world, AudioDevice* device) {
    world.services().audio = device;
    auto& hook = world.state<AudioHook>();
    if (hook.listening) return;
    hook.listening = true;
    // Asks the world each time, so swapping the device later needs no new listener.
    world.addPauseListener([&world](bool paused) {
        if (AudioDevice* d = world.audio()) d->pauseAll(paused);
    });
}

}  // namespace tw
