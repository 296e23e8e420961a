#pragma once
// The hint bar a held tool shows: beside the tool's picture an arrow and one well per spot the tool treats,
// each holding that spot's picture; as spots are treated the wells fill with the done star, from the left.
// Wells beyond the tool's spots are hidden, and so is the arrow of a tool without spots, so the bar never
// shows an empty panel a child has to read.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace tw::game {

class HintBar : public Behaviour {
    TW_COMPONENT(HintBar)
public:
    static constexpr const char* kPicture = "Picture";  // child of a well: the spot's picture
    static constexpr const char* kDone = "Done";        // child of a well: shown once its spot is treated
    static constexpr float kDoneAlpha = 0.45f;          // a treated spot's picture steps back behind the star

    std::vector<NodeRef> slots;  // the wells, left to right
    NodeRef pointer;             // the arrow from the tool to the wells

    static void describe(TypeBuilder<HintBar>& t);

    // One well per picture (as many as there are wells), the first `done` of them filled.
    void show(const std::vector<SpriteName>& pictures, size_t done);
    // The picture a spot shows: the image of its "AnimationHolder", else its own; none for no node.
    static SpriteName pictureOf(const Node* target);
};

}  // namespace tw::game
