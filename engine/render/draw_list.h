#pragma once
// What one frame draws, in back-to-front order, in screen pixels (origin lower left, y up).
// The backend turns it into pixels; nothing here knows SDL.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace tw {

enum class DrawKind : uint8_t { Sprite, Text, Rect, Geometry };
enum class TextAlign : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                                 LowerLeft, LowerCenter, LowerRight };

struct DrawVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // 0..1 over the sprite
    Color color;
};

struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;
    uint32_t asset = 0;      // sprite id (AssetLibrary::spriteId) or font id for text
    Vec2 center;             // screen position of the quad's centre
    Vec2 size;               // screen size in pixels (before rotation)
    float rotation = 0;      // degrees, counter-clockwise on screen
    bool flipX = false, flipY = false;
    // The size changes from frame to frame (a scale animation above it): a neighbouring raster stands in
    // for as long as it does, instead of a new raster at every size the animation lingers on.
    bool sizeInMotion = false;
    Color color;             // tint with alpha already multiplied by canvas groups
    // Part of the sprite to show (fills): u0,v0 .. u1,v1 with v = 0 at the top of the picture.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Geometry: a triangle list in DrawList::vertices.
    uint32_t firstVertex = 0, vertexCount = 0;
    // Text.
    const std::string* text = nullptr;
    float fontPixels = 0;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;
    // A mask above: nothing of it is drawn outside clipMin..clipMax (screen pixels).
    bool clip = false;
    Vec2 clipMin, clipMax;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    Color clear{0.1f, 0.1f, 0.12f, 1};
    void reset() {
        commands.clear();
        vertices.clear();
    }
};

}  // namespace tw
