/*
 * Shows a short message on a canvas that is built once and reused. Toast::show creates the nodes
 * when its handle holds none, then sets the text, the start time and the duration. ToastFader, on
 * the root, reads those two times in each update, lowers the panel's alpha and finally deactivates
 * the panel. A new message overwrites the one on screen and restarts its time.
 */
#include "platform/toast.h"

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace tw {

// Fades the toast's panel out over its last moments, then hides it.
class ToastFader : public Behaviour {
    TW_COMPONENT(ToastFader)
public:
    // Both fields are written by Toast::show; the start is in real-time seconds, the same clock
    // that update reads.
    double shownAt = 0;
    double seconds = 2.5;
    static void describe(TypeBuilder<ToastFader>&) {}
    void update() override {
        Node* panel = node().childNamed("Panel");
        if (!panel || !panel->activeSelf()) return;
        double t = world().realtimeSinceStartup() - shownAt;
        // A message shorter than the usual fade fades over its whole life. With 2.5 seconds and a
        // 0.4 second fade, alpha stays 1 until 2.1 and is 0.5 at 2.3. `seconds` must be above
        // zero, as it can become the divisor.
        double fade = std::min(Toast::kFadeSeconds, seconds);
        if (auto* g = panel->get<CanvasGroup>()) g->alpha = float(std::clamp((seconds - t) / fade, 0.0, 1.0));
        if (t >= seconds) panel->setActive(false);
    }
};
TW_REGISTER(ToastFader)

void Toast::show(const std::string& text, double seconds) {
    Node* root = root_.get();
    if (!root) {
        root = &world_.createUiNode("Toast");
        auto& canvas = root->add<Canvas>();
        canvas.overrideSorting = true;
        canvas.sortingOrder = kSortingOrder;
        root->add<ToastFader>();
        // Keeps the canvas through scene loads, so a message shown just before a change of scene
        // stays up.
        world_.dontDestroyOnLoad(root);
        Node& panel = world_.createUiNode("Panel", root);
        panel.rect().anchorMin = panel.rect().anchorMax = {0.5f, 0.0f};
        panel.rect().pivot = {0.5f, 0.0f};
        panel.setAnchoredPosition({0, 200});
        panel.setSizeDelta({860, 150});
        auto& group = panel.add<CanvasGroup>();
        group.blocksRaycasts = false;  // a toast never takes the child's finger
        auto& back = panel.add<Image>();
        back.color = {0.16f, 0.14f, 0.22f, 0.88f};
        back.raycast = false;
        // Without the sprite the panel remains a plain rectangle in the colour set above.
        if (world_.assets() && world_.assets()->exists(AssetKind::Sprite, "shell/toast"))
            back.setSprite("shell/toast");
        Node& label = world_.createUiNode("Label", &panel);
        label.rect().anchorMin = {0, 0};
        label.rect().anchorMax = {1, 1};
        label.setSizeDelta({-60, -30});
        auto& t = label.add<Text>();
        t.fontSize = 50;
        t.alignment = TextAlign::MiddleCenter;
        t.color = {1, 1, 1, 1};
        t.raycast = false;
        root_ = root;
    }
    auto* fader = root->get<ToastFader>();
    fader->shownAt = world_.realtimeSinceStartup();
    // Zero or a negative duration becomes 2.5, which also keeps the fader's division valid.
    fader->seconds = seconds > 0 ? seconds : 2.5;
    Node* panel = root->childNamed("Panel");
    // The names "Panel" and "Label" must match those given at creation: these lookups are not
    // checked for null.
    panel->childNamed("Label")->get<Text>()->setText(text);
    // The previous message may have left alpha at 0, so it is restored before the panel is
    // activated.
    panel->get<CanvasGroup>()->alpha = 1;
    panel->setActive(true);
}

}  // namespace tw
