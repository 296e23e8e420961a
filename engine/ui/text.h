#pragma once
#include <string>

#include "engine/core/input.h"  // graphic.h uses Camera without including it
#include "engine/render/graphic.h"

namespace tw {

// A text label filling its UI rectangle. fontSize is in reference pixels and scales with the canvas.
class Text : public Graphic {
    TW_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 32;
    std::string font;  // name under assets/fonts; empty: the default font
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;
    // Shrinks (or grows) the size so the text fits its rectangle, within these bounds.
    bool bestFit = false;
    float bestFitMin = 10, bestFitMax = 80;

    static void describe(TypeBuilder<Text>& t);
    void emit(DrawContext& ctx) const override;
    void setText(std::string s) { text = std::move(s); }
    // The size in reference pixels that this frame draws at (fontSize unless bestFit).
    float effectiveFontSize() const;

private:
    mutable uint32_t fontId_ = 0;
    mutable std::string fontResolved_;
    mutable const class AssetLibrary* fontLib_ = nullptr;
};

}  // namespace tw
