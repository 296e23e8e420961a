#pragma once
#include <cstdint>
#include <string>

#include "engine/core/reflect.h"

namespace tw {

class AssetLibrary;
struct SpriteInfo;
class Node;

// Remembers a component's sprite id so that a frame costs a name comparison, not a lookup;
// it resolves again when the name or the library changes.
class SpriteCache {
public:
    uint32_t resolve(AssetLibrary* lib, const SpriteName& name, const Node& owner);
    const SpriteInfo* info(AssetLibrary* lib, const SpriteName& name, const Node& owner);

private:
    const AssetLibrary* lib_ = nullptr;
    std::string name_;
    uint32_t id_ = 0;
    bool valid_ = false;
};

}  // namespace tw
