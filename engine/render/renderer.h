#pragma once
// The seam between the scene and the pixels. The engine turns a frame into a DrawList; a renderer draws it:
//   SceneRenderer scene;
//   scene.render(world, renderer);  // walk, build the list, renderer.render(list)
// The SDL renderer (engine/backend/sdl) makes pixels; NullRenderer, for tests that need none, only counts.
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/scene_walk.h"

namespace tw {

class World;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the list, back to front, and shows the frame.
    virtual void render(const DrawList& list) = 0;
};

// Draws nothing. It keeps what it was given as counts: a text command points into its label, so a kept copy
// of the list would outlive what it points to.
class NullRenderer : public Renderer {
public:
    void render(const DrawList& list) override;
    uint64_t frames() const { return frames_; }
    size_t lastCommandCount() const { return lastCommands_; }
    size_t lastCount(DrawKind kind) const { return lastByKind_[size_t(kind)]; }

private:
    uint64_t frames_ = 0;
    size_t lastCommands_ = 0;
    size_t lastByKind_[4] = {};
};

// A world's frame as a draw list, with the walk and the list kept between frames so that a steady scene
// allocates nothing.
class SceneRenderer {
public:
    SceneRenderer();
    void render(World& world, Renderer& renderer);
    // The walk and the list without drawing it (lastList() until the next build).
    const DrawList& build(World& world);
    const DrawList& lastList() const { return list_; }

private:
    std::vector<WalkItem> items_;
    DrawList list_;
};

}  // namespace tw
