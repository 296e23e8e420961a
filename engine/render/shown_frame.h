#pragma once
// The draw list last put on screen, kept as a copy (texts by value, since a list's text points into its label),
// so that a window can tell whether a new frame would show anything new and skip drawing it when not.
// Steady frames reuse the copy's storage and allocate nothing.
#include <string>
#include <vector>

#include "engine/render/draw_list.h"

namespace tw {

class ShownFrame {
public:
    ShownFrame() = default;
    ShownFrame(const ShownFrame&) = delete;  // the kept texts are pointed into
    ShownFrame& operator=(const ShownFrame&) = delete;

    // True when drawing `list` would give the same pixels as the kept frame, textures being the same.
    bool same(const DrawList& list) const;
    void keep(const DrawList& list);
    // The screen no longer shows the kept frame (exposed, resized, a lost device): the next frame is drawn.
    void forget() { valid_ = false; }
    bool valid() const { return valid_; }
    const DrawList& list() const { return list_; }  // the kept frame, when valid()

private:
    bool valid_ = false;
    DrawList list_;  // its texts point into texts_
    std::vector<std::string> texts_;
};

}  // namespace tw
