/*
 * Wires the test buttons to the ad plugin and shows its two run counters. awake walks a table of
 * button paths and gives each button a listener that looks up the plugin, runs the row's action
 * and refreshes the counters. update refreshes them too, so changes made elsewhere also appear
 * while the panel is open.
 */
#include "publishing/ad_test_panel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "publishing/orvanto_plugin.h"

namespace tw::publishing {

void AdTestPanel::describe(TypeBuilder<AdTestPanel>& t) { t.op("Close", &AdTestPanel::Close); }

void AdTestPanel::awake() {
    struct Row {
        const char* path;
        // A plain function pointer, so the lambdas in the table must not capture anything; the
        // plugin and the panel come in as arguments.
        void (*run)(OrvantoPlugin&, AdTestPanel&);
    };
    static const Row rows[] = {
        {"Panel/InterstitialButton", [](OrvantoPlugin& p, AdTestPanel&) { p.ShowInterstitial(); }},
        {"Panel/FullScreenInterstitialButton", [](OrvantoPlugin& p, AdTestPanel&) { p.ShowFullScreenInterstitial(); }},
        {"Panel/VideoButton", [](OrvantoPlugin& p, AdTestPanel&) { p.ShowVideo(true); }},
        // The picture shows below the panel's own canvas, so the panel makes way for it.
        {"Panel/FullScreenPictureButton",
         [](OrvantoPlugin& p, AdTestPanel& panel) {
             panel.Close();
             p.OurAdsShowFullScreen();
         }},
        {"Panel/BannerButton", [](OrvantoPlugin& p, AdTestPanel&) { p.OurAdsBannerShow(); }},
        {"Panel/IconButton", [](OrvantoPlugin& p, AdTestPanel&) { p.OurAdsIconShow(); }},
        {"Panel/CloseButton", [](OrvantoPlugin&, AdTestPanel& panel) { panel.Close(); }},
    };
    for (const Row& r : rows) {
        Node* n = node().find(r.path);
        Button* b = n ? n->get<Button>() : nullptr;
        // A missing button is logged and skipped, and the remaining rows are still wired.
        if (!b) {
            log::error("Ad test panel: no button '", r.path, "' below '", node().path(), "'");
            continue;
        }
        // The listener holds a Ref instead of `this`, so a click that finds the panel gone does
        // nothing. `run` is copied, as `r` is only the loop's variable.
        b->addListener([ref = Ref<AdTestPanel>(this), run = r.run] {
            AdTestPanel* self = ref.get();
            if (!self) return;
            // The plugin is looked up at each click, not in awake. Without one the action is
            // skipped, even for the close button.
            if (OrvantoPlugin* p = OrvantoPlugin::USE(self->world())) run(*p, *self);
            self->refresh();
        });
    }
}

void AdTestPanel::update() {
    if (world().input().backPressed()) Close();
    refresh();
}

// Only deactivates the node; the listeners stay attached, so the panel can be opened again without
// new wiring.
void AdTestPanel::Close() { node().setActive(false); }

void AdTestPanel::refresh() {
    Node* n = node().find(kCounters);
    Text* text = n ? n->get<Text>() : nullptr;
    if (!text) return;
    const AdsRunState& st = adsRunState(world());
    std::string shown = "countChangeScene : " + std::to_string(st.countChangeScene) +
                        "\ncountChangeSceneForFullScreen : " + std::to_string(st.countChangeSceneForFullScreen);
    // Runs on every update, so the text is set only when a counter has changed.
    if (text->text != shown) text->setText(shown);
}

}  // namespace tw::publishing

// Registered without the namespace, so the component's name is plain "AdTestPanel".
TW_REGISTER_AS(tw::publishing::AdTestPanel, "AdTestPanel")
