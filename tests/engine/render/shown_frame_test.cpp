// The kept frame tells a new draw list from the one on screen by everything that reaches a pixel; a field it
// forgot would leave a changed screen undrawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/shown_frame.h"

using namespace tw;

namespace {

struct Frame {
    std::string label = "Hello";
    DrawList list;
    Frame() {
        DrawCommand sprite;
        sprite.asset = 3;
        sprite.center = {100, 200};
        sprite.size = {50, 40};
        DrawCommand words;
        words.kind = DrawKind::Text;
        words.asset = 1;
        words.text = &label;
        words.fontPixels = 24;
        DrawCommand fan;
        fan.kind = DrawKind::Geometry;
        fan.asset = 3;
        fan.vertexCount = 3;
        list.commands = {sprite, words, fan};
        list.vertices = {{{0, 0}, {0, 0}, {}}, {{10, 0}, {1, 0}, {}}, {{0, 10}, {0, 1}, {}}};
    }
};

}  // namespace

TEST(ShownFrame, AnyChangeThatReachesAPixelIsNew) {
    using Edit = std::function<void(Frame&)>;
    const std::pair<const char*, Edit> edits[] = {
        {"kind", [](Frame& f) { f.list.commands[0].kind = DrawKind::Rect; }},
        {"picture", [](Frame& f) { f.list.commands[0].asset = 4; }},
        {"place", [](Frame& f) { f.list.commands[0].center.y += 0.5f; }},
        {"size", [](Frame& f) { f.list.commands[0].size.x = 51; }},
        {"rotation", [](Frame& f) { f.list.commands[0].rotation = 1; }},
        {"mirror", [](Frame& f) { f.list.commands[0].flipY = true; }},
        {"tint", [](Frame& f) { f.list.commands[0].color.g = 0.5f; }},
        {"fill", [](Frame& f) { f.list.commands[0].u1 = 0.5f; }},
        {"text", [](Frame& f) { f.label = "Hellp"; }},
        {"font size", [](Frame& f) { f.list.commands[1].fontPixels = 25; }},
        {"alignment", [](Frame& f) { f.list.commands[1].align = TextAlign::UpperLeft; }},
        {"wrapping", [](Frame& f) { f.list.commands[1].wrap = true; }},
        {"a vertex", [](Frame& f) { f.list.vertices[2].uv.x = 0.5f; }},
        {"the vertices used", [](Frame& f) { f.list.commands[2].vertexCount = 2; }},
        {"background", [](Frame& f) { f.list.clear.r = 0; }},
        {"one command fewer", [](Frame& f) { f.list.commands.pop_back(); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        Frame f;
        ShownFrame shown;
        EXPECT_FALSE(shown.same(f.list));  // nothing is on screen yet
        shown.keep(f.list);
        EXPECT_TRUE(shown.same(f.list));
        edit(f);
        EXPECT_FALSE(shown.same(f.list));
        shown.keep(f.list);
        EXPECT_TRUE(shown.same(f.list));
        shown.forget();
        EXPECT_FALSE(shown.same(f.list));
    }
}

TEST(ShownFrame, TextsAreKeptByValue) {
    // A label that changes after its frame was kept must not change the kept frame with it.
    Frame shownOne;
    ShownFrame shown;
    shown.keep(shownOne.list);
    shownOne.label = "Bye";
    EXPECT_FALSE(shown.same(shownOne.list));
    Frame again;  // "Hello" in another string at another address
    EXPECT_TRUE(shown.same(again.list));
}
