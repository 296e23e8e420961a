#pragma once
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/draw_list.h"

namespace tw {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active UI children of its node in a row or column, every frame before drawing; their sizes
// stay as they are. childAlignment places the row (or column) inside the padded rectangle.
// fitContent resizes the node along the layout direction to hold its children (a growing list).
// A non-zero cellSize gives every laid-out child that size first (a list of equal cards).
class LayoutGroup : public Component {
    TW_COMPONENT(LayoutGroup)
public:
    float spacing = 0;
    Vec2 cellSize{0, 0};
    Padding padding;
    TextAlign childAlignment = TextAlign::UpperLeft;
    bool fitContent = false;
    static void describe(TypeBuilder<LayoutGroup>& t);
    void lateUpdate() override { layoutNow(); }
    void start() override { layoutNow(); }
    void layoutNow();

protected:
    virtual bool isVertical() const = 0;
};

class HorizontalLayout : public LayoutGroup {
    TW_COMPONENT(HorizontalLayout)
public:
    static void describe(TypeBuilder<HorizontalLayout>& t);

protected:
    bool isVertical() const override { return false; }
};

class VerticalLayout : public LayoutGroup {
    TW_COMPONENT(VerticalLayout)
public:
    static void describe(TypeBuilder<VerticalLayout>& t);

protected:
    bool isVertical() const override { return true; }
};

}  // namespace tw
