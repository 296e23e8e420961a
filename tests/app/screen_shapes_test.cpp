// Every scene of the game at screens of every shape: each button a child can press now, and each tool it can
// drag, lies wholly on the screen. Things inside a scroll view may sit past its ends (the child scrolls to
// them), so there only the viewport and the axis that does not scroll are checked. What a mask hides wholly
// (the shelves of other phases) takes no press; of the rest only the part the mask shows counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/coords.h"
#include "app/driver.h"
#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/render/scene_walk.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "game/level/item_drag_script.h"
#include "game/shell/menu_manager.h"

namespace {

struct Shape {
    int w, h;
    const char* what;
};

std::ostream& operator<<(std::ostream& o, const Shape& s) { return o << s.w << "x" << s.h << " (" << s.what << ")"; }

const Shape kShapes[] = {
    {540, 960, "9:16, the reference"},
    {768, 1024, "3:4 tablet"},
    {600, 800, "3:4 small window"},
    {900, 700, "a window wider than tall"},
    {1280, 720, "landscape window"},
    {1080, 2340, "9:19.5 phone"},
    {1080, 2520, "9:21 phone"},
};

bool pressableNow(const tw::Node& n) {
    if (auto* b = n.get<tw::Button>(); b && b->isActiveAndEnabled() && b->isInteractable()) return true;
    auto* drag = n.get<tw::game::ItemDragScript>();
    return drag && drag->isActiveAndEnabled() && drag->acceptsPress();
}

// The scroll view whose content holds n, if any.
const tw::ScrollRect* scrolledBy(const tw::Node& n) {
    for (const tw::Node* p = n.parent(); p; p = p->parent())
        for (const tw::Node* q = p->parent(); q; q = q->parent())
            if (auto* s = q->get<tw::ScrollRect>(); s && s->isActiveAndEnabled() && s->content.get() == p) return s;
    return nullptr;
}

// A finger needs about 48 dp: 120 px on a 1080 px wide phone of density 2.5 (about 400 dpi), where the canvas is
// at reference size; every shape scales it alike. A few percent below that still reads as "about".
constexpr float kSmallestTarget = 114;  // reference pixels

// Each pressable node that is not wholly on the screen, or too small for a finger, with where it is.
std::vector<std::string> unreachable(tw::World& w, int& pressable) {
    pressable = 0;
    std::vector<std::string> out;
    int sw = w.camera().screenWidth(), sh = w.camera().screenHeight();
    std::vector<tw::WalkItem> items;
    tw::walkScene(w, items);
    std::map<const tw::Node*, const tw::WalkItem*> itemOf;
    for (auto& it : items) itemOf.emplace(&it.component->node(), &it);
    auto report = [&](const tw::Node& n, const tw::ScreenBox& b, const char* note) {
        std::ostringstream m;
        m << n.path() << note << ": x " << b.min.x << ".." << b.max.x << ", y " << b.min.y << ".." << b.max.y;
        out.push_back(m.str());
    };
    auto visit = [&](auto& self, const tw::Node& n) -> void {
        if (!n.activeInHierarchy()) return;
        tw::ScreenBox b = tw::nodeScreenBox(n);
        auto it = itemOf.find(&n);
        bool masked = false;
        if (it != itemOf.end() && it->second->clip) {
            const tw::WalkItem& m = *it->second;
            b.min = {std::max(b.min.x, m.clipMin.x), std::max(b.min.y, m.clipMin.y)};
            b.max = {std::min(b.max.x, m.clipMax.x), std::min(b.max.y, m.clipMax.y)};
            masked = b.min.x >= b.max.x || b.min.y >= b.max.y;
        }
        if (!masked && pressableNow(n)) {
            ++pressable;
            float k = w.camera().pixelsPerUnit() / 192;  // screen pixels per reference pixel
            if (std::min(b.max.x - b.min.x, b.max.y - b.min.y) < kSmallestTarget * k) report(n, b, " (too small)");
            if (const tw::ScrollRect* s = scrolledBy(n)) {
                // Only the axis that does not scroll must fit; the viewport itself must be on screen.
                tw::ScreenBox checked = b;
                if (s->horizontal) checked.min.x = checked.max.x = sw * 0.5f;
                if (s->vertical) checked.min.y = checked.max.y = sh * 0.5f;
                if (!checked.inside(sw, sh)) report(n, b, " (in a scroll view)");
                const tw::Node& view = s->viewport ? *s->viewport : s->node();
                if (tw::ScreenBox vb = tw::nodeScreenBox(view); !vb.inside(sw, sh)) report(view, vb, " (viewport)");
            } else if (!b.inside(sw, sh)) {
                report(n, b, "");
            }
        }
        for (auto& c : n.children()) self(self, *c);
    };
    for (auto& r : w.roots()) visit(visit, *r);
    return out;
}

std::vector<std::string> buildList() {
    tw::DriverOptions o;
    o.pixels = false;
    o.loadStartScene = false;
    tw::Driver d(o);
    std::vector<std::string> names;
    for (int i = 0; d.world().assets() && !d.world().assets()->sceneName(i).empty(); ++i)
        names.push_back(d.world().assets()->sceneName(i));
    return names;
}

// Panels that a button of the scene opens, not through the menu manager: the scene, the button, the panel.
struct Panel {
    const char *scene, *opener, *panel;
};
const Panel kPanels[] = {
    {"HospitalLevel", "Canvas/Level/ButtonsHolder/SettingsButtonHolder/Settings/Gear",
     "Canvas/Level/ButtonsHolder/SettingsButtonHolder/Settings/Panel"},
};

std::string lines(const std::vector<std::string>& bad) {
    std::string list;
    for (auto& b : bad) list += "\n  " + b;
    return list;
}

class ScreenShapes : public testing::TestWithParam<Shape> {};

// Each scene is opened as `--scene` opens it and looked at once its opening moves have settled; then each of
// its popups.
TEST_P(ScreenShapes, EveryPressableNodeOfEverySceneLiesOnTheScreen) {
    const Shape shape = GetParam();
    std::vector<std::string> scenes = buildList();
    ASSERT_GE(scenes.size(), 20u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        tw::DriverOptions o;
        o.pixels = false;
        o.width = shape.w;
        o.height = shape.h;
        o.startScene = scene;
        tw::Driver d(o);
        ASSERT_TRUE(d.started()) << d.error();
        ASSERT_TRUE(d.wait(1.5)) << d.error();
        int pressable = 0;
        std::vector<std::string> bad = unreachable(d.world(), pressable);
        int ownButtons = pressable;
        EXPECT_TRUE(bad.empty()) << "in " << d.world().activeSceneName() << " at " << shape << ":" << lines(bad);

        // Each popup the scene holds, opened as its menu would open it, once its opening has played.
        tw::Node* popUps = d.world().findQuiet("Canvas/PopUps");
        tw::game::MenuManager* menus = popUps ? tw::game::MenuManager::of(d.world()) : nullptr;
        std::vector<tw::NodeRef> closed;
        if (menus)
            for (auto& c : popUps->children())
                if (!c->activeSelf()) closed.emplace_back(c.get());
        for (tw::NodeRef& ref : closed) {
            tw::Node* popUp = ref.get();
            if (!popUp) continue;
            std::string name = popUp->path();
            menus->ShowPopUpMenu(popUp);
            ASSERT_TRUE(d.wait(1.5)) << d.error();
            bad = unreachable(d.world(), pressable);
            // The popup's buttons join what lies behind it (which it covers but leaves on the screen).
            EXPECT_GT(pressable, ownButtons) << name << " opened no button";
            EXPECT_TRUE(bad.empty()) << "in " << d.world().activeSceneName() << " with " << name << " open at " << shape
                                     << ":" << lines(bad);
            if (tw::Node* still = ref.get()) menus->ClosePopUpMenu(still);
            ASSERT_TRUE(d.wait(1.5)) << d.error();
        }
        for (const Panel& p : kPanels) {
            if (scene != p.scene) continue;
            ASSERT_TRUE(d.tap(p.opener)) << d.error();
            ASSERT_TRUE(d.wait(1)) << d.error();
            tw::Node* panel = d.world().findQuiet(p.panel);
            ASSERT_TRUE(panel && panel->activeInHierarchy()) << p.panel << " did not open";
            bad = unreachable(d.world(), pressable);
            EXPECT_GT(pressable, ownButtons) << p.panel << " opened no button";
            EXPECT_TRUE(bad.empty()) << "in " << scene << " with " << p.panel << " open at " << shape << ":" << lines(bad);
            ASSERT_TRUE(d.tap(p.opener)) << d.error();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, testing::ValuesIn(kShapes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
