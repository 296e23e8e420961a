/*
 * Turns a world into a draw list and hands it to a renderer, or merely counts the commands.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace tw {

void NullRenderer::render(const DrawList& list) {
    ++frames_;
    lastCommands_ = list.commands.size();
    std::fill(std::begin(lastByKind_), std::end(lastByKind_), 0);
    for (const DrawCommand& c : list.commands) ++lastByKind_[size_t(c.kind)];
}

SceneRenderer::SceneRenderer() {
    items_.reserve(1024);
    list_.commands.reserve(1024);
    list_.vertices.reserve(4096);
}

const DrawList& SceneRenderer::build(World& world) {
    // walkScene empties its output itself, but buildDrawList appends, so the list must be reset in
    // between.
    walkScene(world, items_);
    list_.reset();
    buildDrawList(world, items_, list_);
    return list_;
}

void SceneRenderer::render(World& world, Renderer& renderer) { renderer.render(build(world)); }

}  // namespace tw
