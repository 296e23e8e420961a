#pragma once
// A node tree as data: names, keys, components and every field value, so that two ways of writing a scene
// can be compared as what they build.
#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace twtest {

nlohmann::json dumpTree(const tw::Node& n);

}  // namespace twtest
