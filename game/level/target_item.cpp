/*
 * Publishes the two picture slots under their field names; the component only holds them and runs
 * no logic of its own.
 */
#include "game/level/target_item.h"

#include "engine/core/reflect_builder.h"
#include "engine/ui/image.h"

namespace tw::game {

void TargetItem::describe(TypeBuilder<TargetItem>& t) {
    t.field("imageHolderForAnimatedSprite", &TargetItem::imageHolderForAnimatedSprite)
        .field("imageHolderForAnimatedSprite2", &TargetItem::imageHolderForAnimatedSprite2);
}
TW_REGISTER_GAME_CLASS(TargetItem, "TargetItem")

}  // namespace tw::game
