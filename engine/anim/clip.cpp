/*
 * Converts track properties to and from their text names and evaluates a track at a given time.
 * sample() finds its key through keyAt() and blends towards the next one. Keys must be sorted by
 * time, and sample() needs at least one.
 */
#include "engine/anim/clip.h"

#include <algorithm>

namespace tw {

namespace {
struct PropertyName {
    TrackProperty property;
    const char* name;
};
constexpr PropertyName kProperties[] = {
    {TrackProperty::Position, "position"}, {TrackProperty::PositionX, "positionX"},
    {TrackProperty::PositionY, "positionY"}, {TrackProperty::AnchoredPosition, "anchoredPosition"},
    {TrackProperty::Rotation, "rotation"}, {TrackProperty::Scale, "scale"}, {TrackProperty::Alpha, "alpha"},
    {TrackProperty::Color, "color"}, {TrackProperty::Sprite, "sprite"}, {TrackProperty::Active, "active"},
    {TrackProperty::Fill, "fill"}, {TrackProperty::Interactable, "interactable"},
};
}  // namespace

const char* trackPropertyName(TrackProperty p) {
    for (auto& e : kProperties)
        if (e.property == p) return e.name;
    return "?";
}

bool parseTrackProperty(const std::string& name, TrackProperty& out) {
    for (auto& e : kProperties)
        if (name == e.name) {
            out = e.property;
            return true;
        }
    return false;
}

std::string Track::label() const {
    std::string p = trackPropertyName(property);
    return path.empty() ? p : path + "." + p;
}

size_t Track::keyAt(float t) const {
    // First key after t, minus one.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    // With keys at 0, 1 and 2, time 1 gives index 1; a time before the first key also gives index
    // 0.
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

void Track::sample(float t, float out[4]) const {
    size_t i = keyAt(t);
    const Keyframe& a = keys[i];
    // Values hold before the first key and after the last; step curves and discrete properties
    // never blend.
    if (i + 1 >= keys.size() || t <= a.time || curve == Curve::Step || isDiscrete(property)) {
        std::copy(a.v, a.v + 4, out);
        return;
    }
    const Keyframe& b = keys[i + 1];
    float span = b.time - a.time;
    float u = span > 0 ? clamp01((t - a.time) / span) : 1.0f;
    // Eases in and out: a quarter of the way gives about 0.156.
    if (curve == Curve::Smooth) u = u * u * (3 - 2 * u);
    for (int c = 0; c < 4; ++c) out[c] = a.v[c] + (b.v[c] - a.v[c]) * u;
}

}  // namespace tw
