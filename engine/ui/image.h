#pragma once
#include "engine/core/input.h"  // graphic.h uses Camera without including it
#include "engine/render/graphic.h"
#include "engine/ui/sprite_cache.h"

namespace tw {

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// A UI picture. Without a sprite it is a plain colour panel. Fills show part of it:
// horizontal (origin 0 left, 1 right), vertical (0 bottom, 1 top), radial (origin 0 bottom, 1 right, 2 top, 3 left).
class Image : public Graphic {
    TW_COMPONENT(Image)
public:
    SpriteName sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    static void describe(TypeBuilder<Image>& t);
    void emit(DrawContext& ctx) const override;
    void setSprite(std::string name) { sprite.name = std::move(name); }
    // Sizes the rectangle to the sprite's native pixels (one reference pixel each).
    void setNativeSize();

private:
    // The rectangle actually drawn: the UI rect, narrowed to the sprite's aspect when asked.
    void drawRect(const struct SpriteInfo* info, Vec2& mn, Vec2& mx) const;
    void emitRadial(DrawContext& ctx, DrawCommand cmd, Vec2 mn, Vec2 mx, float amount) const;
    mutable SpriteCache cache_;
};

}  // namespace tw
