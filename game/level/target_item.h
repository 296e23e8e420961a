#pragma once
// The picture slots of a treatment target: the picture a placed tool or a chosen picker entry puts on the
// spot (a plaster's design). The dentist and ear games have a second slot.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw {
class Image;
}

namespace tw::game {

class TargetItem : public Behaviour {
    TW_COMPONENT(TargetItem)
public:
    Ref<Image> imageHolderForAnimatedSprite;
    Ref<Image> imageHolderForAnimatedSprite2;  // dentist and ear games

    static void describe(TypeBuilder<TargetItem>& t);
};

}  // namespace tw::game
