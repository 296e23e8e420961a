#pragma once
// The in-game toast: a surviving root canvas "Toast" drawn above everything, with a rounded panel and a
// label, that fades out on its own. Real time drives it, so a game paused by time scale still loses its toast.
#include <string>

#include "engine/core/handle.h"

namespace tw {

class World;

class Toast {
public:
    explicit Toast(World& world) : world_(world) {}
    void show(const std::string& text, double seconds);

    static constexpr int kSortingOrder = 30000;
    static constexpr double kFadeSeconds = 0.4;

private:
    World& world_;
    NodeRef root_;
};

}  // namespace tw
