#pragma once
// The pictures of the scene that comes after a designed wait, made while the wait runs: the scene is built
// without waking it into a world of its own, its first frame's draw list is taken, and each frame a slice of
// that list is rasterised into the renderer's caches. Its first real frame then finds them there.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/scene_walk.h"

namespace tw {

class World;
class SdlRenderer;

// The named scene built without waking it into a world of its own, on the world's assets and camera, and its
// first frame's draw list (which points into that world). Null when it cannot be built: the real load reports why.
std::unique_ptr<World> previewScene(World& world, const std::string& name, std::vector<WalkItem>& items,
                                    DrawList& list);

class SceneAhead {
public:
    SceneAhead();
    ~SceneAhead();
    SceneAhead(const SceneAhead&) = delete;
    SceneAhead& operator=(const SceneAhead&) = delete;

    // Follows the world's scene ahead and spends about budget on it; a new name starts over, none stops.
    void step(World& world, SdlRenderer& renderer, std::chrono::microseconds budget);
    const std::string& scene() const { return name_; }
    bool done() const { return !name_.empty() && built_ && !preview_; }
    bool working() const { return !name_.empty() && !done(); }  // named and not yet all made
    size_t made() const { return made_; }  // textures made for it so far

private:
    void reset();

    std::string name_;
    std::unique_ptr<World> preview_;  // the built scene; its texts are what the list points at
    std::vector<WalkItem> items_;
    DrawList list_;
    size_t next_ = 0, made_ = 0;
    bool built_ = false;
};

}  // namespace tw
