// Small behaviours used only by the engine test scenes (tests/assets/scenes/Engine): they make every engine
// facility visible and give the end-to-end scripts something to drive.
#include <cmath>

#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_util.h"
#include "platform/platform.h"

namespace tw {

// Turns its node at a steady speed (degrees per second, counter-clockwise).
class EngineTestSpin : public Behaviour {
    TW_COMPONENT(EngineTestSpin)
public:
    float degreesPerSecond = 90;
    static void describe(TypeBuilder<EngineTestSpin>& t) {
        t.field("degreesPerSecond", &EngineTestSpin::degreesPerSecond);
    }
    void update() override {
        node().setLocalRotation(std::fmod(node().localRotation() + degreesPerSecond * world().deltaTime(), 360.0f));
    }
};
TW_REGISTER(EngineTestSpin)

// The test scenes' switchboard: button operations and the stored tap counter.
class EngineTestPanel : public Behaviour {
    TW_COMPONENT(EngineTestPanel)
public:
    Ref<Text> counterLabel;
    NodeRef hint;
    std::string backScene;  // loaded by the device back key; "" = back quits
    static void describe(TypeBuilder<EngineTestPanel>& t) {
        t.field("counterLabel", &EngineTestPanel::counterLabel)
            .field("hint", &EngineTestPanel::hint)
            .field("backScene", &EngineTestPanel::backScene)
            .op("CountTap", &EngineTestPanel::CountTap)
            .op("ToggleHint", &EngineTestPanel::ToggleHint)
            .op("LoadScene", &EngineTestPanel::LoadScene)
            .op("OpenUrl", &EngineTestPanel::OpenUrl)
            .op("ShowToast", &EngineTestPanel::ShowToast)
            .op("Quit", &EngineTestPanel::Quit);
    }
    void start() override {
        int taps = store() ? store()->getInt("EngineTaps") : 0;
        showCount(taps);
        log::info("Engine test panel ready in ", world().activeSceneName(), " (taps ", taps, ")");
    }
    void update() override {
        if (!world().input().backPressed()) return;
        log::info("Back key in ", world().activeSceneName());
        if (backScene.empty())
            Quit();
        else
            LoadScene(backScene);
    }
    void onApplicationPause(bool paused) override {
        if (!paused) log::info("Resumed at ", world().wallClock().now().format());
        if (!paused || !store()) return;
        store()->setInt("EnginePauses", store()->getInt("EnginePauses") + 1);
    }
    void CountTap() {
        if (!store()) return;
        int taps = store()->getInt("EngineTaps") + 1;
        store()->setInt("EngineTaps", taps);
        showCount(taps);
        log::info("Counter tapped: ", taps);
    }
    void ToggleHint() {
        if (Node* h = hint.get()) h->setActive(!h->activeSelf());
    }
    void LoadScene(std::string name) { world().loadScene(name); }
    void OpenUrl(std::string url) {
        if (auto* p = Platform::of(world())) p->openUrl(url);
    }
    void ShowToast(std::string text) {
        if (auto* p = Platform::of(world())) p->showToast(text);
    }
    void Quit() {
        if (auto* p = Platform::of(world()))
            p->quit();
        else
            world().requestQuit();
    }

private:
    KeyValueStore* store() const { return world().store(); }
    void showCount(int taps) {
        if (auto* t = counterLabel.get()) t->setText("Taps: " + std::to_string(taps));
    }
};
TW_REGISTER(EngineTestPanel)

// Follows the finger while held; dropping it inside `dropZone` writes "Dropped!" into `status`.
class EngineTestDrag : public Behaviour {
    TW_COMPONENT(EngineTestDrag)
public:
    NodeRef dropZone;
    Ref<Text> status;
    static void describe(TypeBuilder<EngineTestDrag>& t) {
        t.field("dropZone", &EngineTestDrag::dropZone).field("status", &EngineTestDrag::status);
    }
    bool onPointerDown(const PointerEvent& e) override {
        grab_ = node().anchoredPosition() - localPointer(e.position);
        return true;
    }
    void onDrag(const PointerEvent& e) override { node().setAnchoredPosition(localPointer(e.position) + grab_); }
    void onPointerUp(const PointerEvent& e) override {
        Node* zone = dropZone.get();
        bool inside = zone && rectContainsScreenPoint(*zone, e.position);
        if (auto* t = status.get()) t->setText(inside ? "Dropped!" : "Missed");
        log::info(inside ? "Star dropped in the box" : "Star dropped outside the box");
    }

private:
    // The pointer in the parent's units, where the anchored position lives.
    Vec2 localPointer(Vec2 screen) const {
        Node* parent = node().parent();
        return parent ? screenToLocal(*parent, screen) : screen;
    }
    Vec2 grab_{};
};
TW_REGISTER(EngineTestDrag)

}  // namespace tw
