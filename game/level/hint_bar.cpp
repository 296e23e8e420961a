/*
 * Lays a tool's spot pictures out over a fixed set of wells and marks the leading ones as treated.
 * HoldItemOverItem collects the sprites with pictureOf and hands them to show when the tool is
 * grabbed and whenever a spot is finished.
 */
#include "game/level/hint_bar.h"

#include "engine/core/reflect_builder.h"
#include "engine/ui/image.h"
#include "game/variants/game_class.h"

namespace tw::game {

void HintBar::describe(TypeBuilder<HintBar>& t) {
    t.field("slots", &HintBar::slots).field("pointer", &HintBar::pointer);
}

// Pictures beyond the last well are dropped. With five wells, three pictures and done = 1, the
// first well is dimmed with its star on, the next two are plain, and the last two are hidden.
void HintBar::show(const std::vector<SpriteName>& pictures, size_t done) {
    size_t shown = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        Node* slot = slots[i].get();
        if (!slot) continue;
        bool used = i < pictures.size();
        slot->setActive(used);
        if (!used) continue;
        ++shown;
        bool treated = i < done;
        if (Node* picture = slot->childNamed(kPicture)) {
            // A spot without a picture leaves its well plain; the star still counts it.
            picture->setActive(!pictures[i].empty());
            if (auto* image = picture->get<Image>()) {
                image->sprite = pictures[i];
                image->color.a = treated ? kDoneAlpha : 1.0f;
            }
        }
        if (Node* star = slot->childNamed(kDone)) star->setActive(treated);
    }
    // Counts wells really shown, so missing slot nodes do not keep the arrow up.
    if (Node* arrow = pointer.get()) arrow->setActive(shown > 0);
}

SpriteName HintBar::pictureOf(const Node* target) {
    if (!target) return {};
    if (const Node* holder = target->childNamed("AnimationHolder"))
        if (auto* image = holder->get<Image>()) return image->sprite;
    if (auto* image = target->get<Image>()) return image->sprite;
    return {};
}

// The games whose tools show a hint panel.
TW_REGISTER_GAME_CLASS_IN(HintBar, "HintBar", GameId::Hospital, GameId::Hand, GameId::Foot)

}  // namespace tw::game
