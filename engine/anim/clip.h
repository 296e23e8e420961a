#pragma once
// Keyframed clips as the animator plays them: tracks of one property on one node, and timed events.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace tw {

enum class TrackProperty : uint8_t {
    Position, PositionX, PositionY, AnchoredPosition, Rotation, Scale, Alpha, Color, Sprite, Active, Fill,
    Interactable  // a canvas group's interactable and blocks-input flags together
};
enum class Curve : uint8_t { Linear, Step, Smooth };

const char* trackPropertyName(TrackProperty p);
bool parseTrackProperty(const std::string& name, TrackProperty& out);
// Sprite and active switch at keys; everything else interpolates.
inline bool isDiscrete(TrackProperty p) {
    return p == TrackProperty::Sprite || p == TrackProperty::Active || p == TrackProperty::Interactable;
}

struct Keyframe {
    float time = 0;
    float v[4] = {0, 0, 0, 0};  // numbers, vectors, colours (r, g, b, a), active as 0/1
    std::string text;           // sprite name
};

struct Track {
    std::string path;  // relative to the animator's node; "" is the node itself
    TrackProperty property = TrackProperty::Position;
    Curve curve = Curve::Linear;
    int width = 1;     // components used in v: position/scale keys with two leave z alone
    std::vector<Keyframe> keys;  // time ascending, never empty
    std::string label() const;   // "Panel.alpha", or "alpha" on the node itself
    // Interpolated value at a clip time (clamped to the first and last key).
    void sample(float t, float out[4]) const;
    // Index of the key in force at t (the last one at or before it; 0 before the first).
    size_t keyAt(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string op;
    OpArg arg;
};

struct Clip {
    std::string name;   // file name, or "" for a clip written inside its controller
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<ClipEvent> events;  // time ascending
};

}  // namespace tw
