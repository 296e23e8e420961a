/*
 * Builds a named scene unwoken, then hands its draw commands to the renderer a few per call until
 * the time budget is spent. step() drives it: the call that sees a new name builds, later calls
 * prepare, and the scene is dropped once the renderer has nothing pending.
 */
#include "engine/backend/sdl/scene_ahead.h"

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace tw {

std::unique_ptr<World> previewScene(World& world, const std::string& name, std::vector<WalkItem>& items,
                                    DrawList& list) {
    auto* assets = dynamic_cast<AssetLibrary*>(world.sceneSource());
    // One library serves the preview as both scene source and assets, so the world must use the
    // same one for both.
    if (!assets || assets != world.assets()) return nullptr;
    auto preview = std::make_unique<World>();
    preview->services().assets = assets;
    preview->setSceneSource(assets);
    preview->camera() = world.camera();
    if (!assets->buildScenePreview(*preview, name)) return nullptr;
    // What waking would do first: root canvases fit the screen.
    for (auto& root : preview->roots())
        for (Canvas* c : root->getAllInChildren<Canvas>()) c->fit();
    walkScene(*preview, items);
    buildDrawList(*preview, items, list);
    return preview;
}

// Defined here because the header only declares World, which unique_ptr must see whole to delete.
SceneAhead::SceneAhead() = default;
SceneAhead::~SceneAhead() = default;

void SceneAhead::reset() {
    list_.reset();
    items_.clear();
    preview_.reset();
    next_ = made_ = 0;
    built_ = false;
}

void SceneAhead::step(World& world, SdlRenderer& renderer, std::chrono::microseconds budget) {
    const std::string& wanted = world.sceneAhead();
    if (wanted != name_) {
        reset();
        name_ = wanted;
    }
    made_ += renderer.collectPrepared();
    // Built without a preview means finished or failed; either rests until the name changes.
    if (name_.empty() || (built_ && !preview_)) return;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + budget;
    if (!built_) {
        // Building is one slice of its own: the scene's file is read and its nodes made, nothing woken.
        built_ = true;
        preview_ = previewScene(world, name_, items_, list_);
        return;
    }
    while (next_ < list_.commands.size()) {
        if (renderer.prepare(list_.commands[next_++])) ++made_;
        // Checked after the work, so even a zero budget advances one command.
        if (Clock::now() >= until) return;
    }
    if (renderer.preparing()) return;
    // The list points into the preview, so it goes first.
    list_.reset();
    items_.clear();
    preview_.reset();
}

}  // namespace tw
