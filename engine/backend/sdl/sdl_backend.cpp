#include "engine/backend/sdl/sdl_backend.h"

#include "engine/core/world.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tw {

SdlBackend::~SdlBackend() { shutdown(); }

namespace {

void oneHeap() {
#ifdef __GLIBC__
    // One heap for every thread: a raster thread's own arena would keep the pixels it once held (17 MB more after
    // five scenes at 540 x 960), and the threads spend little time in the allocator.
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace

void SdlBackend::rasteriseEarly(World& world, const std::string& scene) {
    if (renderer_.opened()) return;
    oneHeap();  // before the first raster thread
    std::vector<WalkItem> items;
    DrawList list;
    std::unique_ptr<World> preview = previewScene(world, scene, items, list);
    if (!preview) return;
    renderer_.rasteriseEarly(world.assets(), list, world.camera().screenWidth(), world.camera().screenHeight());
}

bool SdlBackend::init(const BackendOptions& o) {
    shutdown();
    oneHeap();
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
            shown_.forget();
            renderer_.refreshOutputSize();
            window_.setDrawableSize(renderer_.width(), renderer_.height());
            syncCamera(world);
            break;
        case RenderRequest::LowMemory:
            renderer_.trimCaches();
            break;
        case RenderRequest::DeviceReset:
            shown_.forget();
            renderer_.dropTextures();
            break;
    }
    // The window system may have lost what was on screen.
    if (event.type == SDL_RENDER_TARGETS_RESET ||
        (event.type == SDL_WINDOWEVENT &&
         (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_RESTORED)))
        shown_.forget();
}

void SdlBackend::render(World& world) {
    if (!renderer_.opened()) return;
    syncCamera(world);
    renderer_.setAssets(world.assets());
    scene_.render(world, renderer_);
    trimAfterSceneLoad(world);
}

void SdlBackend::trimAfterSceneLoad(World& world) {
    if (world.scenesLoaded() == scenesDrawn_) return;
    // What the new scene's first frame did not draw belonged to the old one (or was made for it ahead and
    // turned out unused); it is made again should it come back.
    scenesDrawn_ = world.scenesLoaded();
    renderer_.trimCaches();
#ifdef __GLIBC__
    malloc_trim(0);  // the old scene's nodes and pixels leave holes the allocator would otherwise keep
#endif
}

void SdlBackend::prepareAhead(World& world, std::chrono::microseconds budget) {
    if (!renderer_.opened()) return;
    syncCamera(world);
    renderer_.setAssets(world.assets());
    ahead_.step(world, renderer_, budget);
}

bool SdlBackend::renderIfChanged(World& world) {
    if (!renderer_.opened()) return false;
    syncCamera(world);
    const DrawList& list = scene_.build(world);
    if (shown_.same(list)) return false;
    renderer_.setAssets(world.assets());
    uint64_t standIns = renderer_.stats().standIns;
    renderer_.render(list);
    trimAfterSceneLoad(world);
    if (renderer_.stats().standIns != standIns)
        shown_.forget();  // the right size is rasterised once it has been asked for a few frames running
    else
        shown_.keep(list);
    return true;
}

void SdlBackend::draw(const DrawList& list, AssetLibrary* assets) {
    renderer_.setAssets(assets);
    renderer_.render(list);
}

}  // namespace tw
