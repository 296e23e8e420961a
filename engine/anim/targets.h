#pragma once
// What animation tracks write to, found the same way by the animator and by the asset check.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw {

// The first component of a node with a described field of that name and kind ("sprite"/"sprite",
// "fillAmount"/"float"). Found by reflection so the animator does not depend on picture types.
Component* componentWithField(const Node& n, std::string_view field, std::string_view kind,
                              const FieldInfo** info = nullptr);

}  // namespace tw
