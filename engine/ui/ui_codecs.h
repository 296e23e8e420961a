#pragma once
// Field codecs for UI enums that scene files may write by name ("UpperLeft") or by number (0).
// Include from the .cpp that describes such a field, before describe().
#include <array>
#include <string>

#include "engine/core/reflect_builder.h"
#include "engine/render/draw_list.h"

namespace tw::detail {
template <class E, size_t N>
void loadNamedEnum(E& v, const nlohmann::json& j, LoadContext& ctx, const std::array<const char*, N>& names) {
    if (j.is_number_integer()) {
        int i = j.get<int>();
        if (i < 0 || size_t(i) >= N) return ctx.error("value " + std::to_string(i) + " is out of range 0.." +
                                                      std::to_string(N - 1));
        v = static_cast<E>(i);
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) {
                v = static_cast<E>(i);
                return;
            }
        std::string all;
        for (size_t i = 0; i < N; ++i) all += (i ? ", " : "") + std::string(names[i]);
        return ctx.error("unknown value '" + s + "' (one of " + all + ")");
    }
    ctx.error("expected a name or a whole number, got " + jsonBrief(j));
}
}  // namespace tw::detail

// Declares FieldCodec<Type> for an enum whose values are 0..N-1 in the order of the names given.
#define TW_NAMED_ENUM_CODEC(Type, ...)                                                      \
    template <>                                                                             \
    struct FieldCodec<Type> {                                                               \
        static constexpr const char* kind = "int";                                          \
        static constexpr std::array names{__VA_ARGS__};                                     \
        static void load(Type& v, const nlohmann::json& j, LoadContext& ctx) {              \
            detail::loadNamedEnum(v, j, ctx, names);                                        \
        }                                                                                   \
        static void copy(const Type& s, Type& d, const CloneMap&) { d = s; }                \
        static void save(const Type& v, nlohmann::json& j) {                                \
            size_t i = size_t(v);                                                           \
            j = i < names.size() ? nlohmann::json(names[i]) : nlohmann::json(int(i));       \
        }                                                                                   \
    };

namespace tw {
TW_NAMED_ENUM_CODEC(TextAlign, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")

// Horizontal (0 left .. 1 right) and vertical (0 bottom .. 1 top) factors of an alignment.
inline Vec2 alignFactors(TextAlign a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}
}  // namespace tw
