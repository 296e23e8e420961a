/*
 * Walks a node tree depth first and turns each node into a JSON object, with components and
 * children as arrays in their own order. Field values come from the reflection table, so a newly
 * registered field appears in the dump without a change here.
 */
#include "tree_dump.h"

#include "engine/core/component.h"
#include "engine/core/reflect_builder.h"

namespace twtest {
namespace {
nlohmann::json v2(tw::Vec2 v) { return {tw::detail::shortFloat(v.x), tw::detail::shortFloat(v.y)}; }
nlohmann::json v3(tw::Vec3 v) {
    return {tw::detail::shortFloat(v.x), tw::detail::shortFloat(v.y), tw::detail::shortFloat(v.z)};
}
}  // namespace

nlohmann::json dumpTree(const tw::Node& n) {
    nlohmann::json j;
    j["name"] = n.name();
    j["active"] = n.activeSelf();
    j["tags"] = n.tags();
    j["position"] = v3(n.localPosition());
    j["rotation"] = tw::detail::shortFloat(n.localRotation());
    j["scale"] = v3(n.localScale());
    // A node without a rect gets no "rect" key, so having a layout is itself a visible difference.
    if (n.hasRect()) {
        const tw::RectLayout& r = n.rect();
        j["rect"] = {v2(r.anchorMin), v2(r.anchorMax), v2(r.pivot), v2(r.anchoredPosition), v2(r.sizeDelta)};
    }
    j["components"] = nlohmann::json::array();
    for (auto& c : n.components()) {
        nlohmann::json cj;
        cj["type"] = c->typeInfo().name;
        cj["enabled"] = c->enabled();
        c->typeInfo().forEachField([&](const tw::FieldInfo& f) {
            nlohmann::json v;
            // A field with no save function is still listed, with null as its value.
            if (f.save) f.save(*c, v);
            cj[f.name] = v;
        });
        j["components"].push_back(cj);
    }
    // Starts as an array so that a leaf gives [] and not null.
    j["children"] = nlohmann::json::array();
    for (auto& ch : n.children()) j["children"].push_back(dumpTree(*ch));
    return j;
}

}  // namespace twtest
