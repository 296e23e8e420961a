#include "engine/backend/sdl/sdl_backend.h"

#include "engine/core/world.h"

namespace tw {

SdlBackend::~SdlBackend() { shutdown(); }

bool SdlBackend::init(const BackendOptions& o) {
    shutdown();
    if (!window_.open(o)) return false;
    if (!renderer_.open(window_.window(), o.width, o.height, o.vsync)) {
        window_.close();
        return false;
    }
    window_.setDrawableSize(renderer_.width(), renderer_.height());
    return true;
}

void SdlBackend::shutdown() {
    renderer_.close();
    window_.close();
}

void SdlBackend::syncCamera(World& world) {
    int w = renderer_.width(), h = renderer_.height();
    if (w <= 0 || h <= 0) return;
    Camera& cam = world.camera();
    if (cam.screenWidth() != w || cam.screenHeight() != h) cam.setScreenSize(w, h);
}

void SdlBackend::pumpEvents(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(world, e);
    syncCamera(world);
}

void SdlBackend::handleEvent(World& world, const SDL_Event& event) {
    switch (window_.handleEvent(world, event)) {
        case RenderRequest::None:
            break;
        case RenderRequest::Resized:
            renderer_.refreshOutputSize();
            window_.setDrawableSize(renderer_.width(), renderer_.height());
            syncCamera(world);
            break;
        case RenderRequest::LowMemory:
            renderer_.trimCaches();
            break;
        case RenderRequest::DeviceReset:
            renderer_.dropTextures();
            break;
    }
}

void SdlBackend::render(World& world) {
    if (!renderer_.opened()) return;
    syncCamera(world);
    renderer_.setAssets(world.assets());
    scene_.render(world, renderer_);
}

void SdlBackend::draw(const DrawList& list, AssetLibrary* assets) {
    renderer_.setAssets(assets);
    renderer_.render(list);
}

}  // namespace tw
