/*
 * Turns a sprite name into a library id and keeps the last answer; info() goes through resolve(),
 * so both share that one entry.
 */
#include "engine/ui/sprite_cache.h"

#include "engine/assets/asset_library.h"
#include "engine/core/log.h"

namespace tw {

uint32_t SpriteCache::resolve(AssetLibrary* lib, const SpriteName& name, const Node& owner) {
    if (valid_ && lib == lib_ && name.name == name_) return id_;
    lib_ = lib;
    name_ = name.name;
    // A failed lookup is kept too, so a missing sprite isn't logged again each frame.
    valid_ = true;
    id_ = lib && !name_.empty() ? lib->spriteId(name_) : 0;
    if (lib && !name_.empty() && id_ == 0) log::error("Sprite '", name_, "' not found (on '", owner.path(), "')");
    return id_;
}

const SpriteInfo* SpriteCache::info(AssetLibrary* lib, const SpriteName& name, const Node& owner) {
    uint32_t id = resolve(lib, name, owner);
    return id && lib ? lib->sprite(id) : nullptr;
}

}  // namespace tw
