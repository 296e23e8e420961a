/*
 * Holds an action back until three digits are tapped in the order a written question gives. ask
 * runs the action at once when no gate is required; otherwise it finds or creates the gate and
 * hands the action to open, which draws a fresh question. Press then counts right digits until the
 * action runs, while a wrong digit or Close drops it. onPassed_ is the shared sign that a question
 * is waiting. GrownUpAction feeds a button's own bindings through the same path.
 */
#include "game/meta/grown_up_gate.h"

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/meta/connect_button.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace tw::game {

namespace {
constexpr const char* kDigitWords[] = {"zero", "one", "two",   "three", "four",
                                       "five", "six", "seven", "eight", "nine"};
}  // namespace

std::string GateQuestion::words() const {
    std::string out;
    for (int d : digits) {
        if (!out.empty()) out += ", ";
        out += kDigitWords[std::clamp(d, 0, 9)];
    }
    return out;
}

GateQuestion drawGateQuestion(Random& random) {
    GateQuestion q;
    // Each digit is redrawn until it differs from the ones already placed: after 7, another 7 is
    // thrown away. Only the first i entries are searched, so the first draw stands at once.
    for (size_t i = 0; i < q.digits.size(); ++i) {
        int d;
        do d = random.range(1, 10);
        while (std::find(q.digits.begin(), q.digits.begin() + long(i), d) != q.digits.begin() + long(i));
        q.digits[i] = d;
    }
    return q;
}

// ---- The gate -----------------------------------------------------------------------------------------------

void GrownUpGate::describe(TypeBuilder<GrownUpGate>& t) {
    t.op("Press", &GrownUpGate::Press).op("Close", &GrownUpGate::Close);
}

bool GrownUpGate::required(const World& world) {
    const Platform* p = Platform::of(world);
    return !p || p->settings().grownUpGate;
}

// True means the action ran or the gate opened with it, not that the question was answered.
bool GrownUpGate::ask(World& world, std::function<void()> onPassed, std::string_view what) {
    if (!onPassed) return false;
    if (!required(world)) {
        onPassed();
        return true;
    }
    Node* gateNode = findNamed(world, kNodeName);
    if (!gateNode) {
        Node* canvas = world.findQuiet("Canvas");
        for (size_t i = 0; !canvas && i < world.roots().size(); ++i)
            if (world.roots()[i]->get<Canvas>()) canvas = world.roots()[i].get();
        AssetLibrary* assets = world.assets();
        if (canvas && assets) gateNode = assets->instantiatePrefab(world, kPrefab, canvas);
    }
    GrownUpGate* gate = gateNode ? gateNode->get<GrownUpGate>() : nullptr;
    if (!gate) {
        log::error("Grown-up gate: none can be shown over this scene; ", what, " is not opened");
        return false;
    }
    gate->open(std::move(onPassed), what);
    return true;
}

void GrownUpGate::awake() {
    Node* keys = node().find(kKeys);
    for (int d = 1; d <= 9; ++d) {
        Node* key = keys ? keys->childNamed("Key" + std::to_string(d)) : nullptr;
        if (!connectButton(key, *this, [d](Component& c) { static_cast<GrownUpGate&>(c).Press(d); }))
            log::error("Grown-up gate: no button 'Key", d, "' below '", node().path(), "'");
    }
    if (!connectButton(node().find(kCloseButton), *this, [](Component& c) { static_cast<GrownUpGate&>(c).Close(); }))
        log::warn("Grown-up gate: no close button '", kCloseButton, "'");
}

void GrownUpGate::update() {
    if (world().input().backPressed()) Close();
}

void GrownUpGate::open(std::function<void()> onPassed, std::string_view what) {
    if (onPassed_) log::info("Grown-up gate: a newer question replaces the one for ", what_);
    onPassed_ = std::move(onPassed);
    what_ = std::string(what);
    question_ = drawGateQuestion(world().random());
    // Digits tapped for a replaced question do not count toward the new one.
    answered_ = 0;
    node().setAsLastSibling();  // over everything the scene shows, the curtain included
    node().setActive(true);
    if (Node* q = node().find(kQuestion); q && q->get<Text>())
        q->get<Text>()->setText(question_.words());
    else
        log::error("Grown-up gate: no question text '", kQuestion, "'");
    log::info("Grown-up gate asked before ", what_);
}

void GrownUpGate::Press(int digit) {
    if (!onPassed_) return;
    // For 7, 2, 9 the taps raise answered_ to 1, 2 and 3, and the third one passes; tapping 9
    // first shuts the gate. The onPassed_ check above keeps a tap after the last digit from
    // reading past the array.
    if (digit != question_.digits[answered_]) return shut("answered with a wrong number");
    if (++answered_ < question_.digits.size()) return;
    // Closed before the action runs: the action may load a scene or ask again.
    std::function<void()> action = std::move(onPassed_);
    // A moved-from std::function may still test as set, so it is emptied explicitly; Press and
    // isOpen rely on that test.
    onPassed_ = nullptr;
    node().setActive(false);
    log::info("Grown-up gate passed: ", what_);
    // The function runs from a local, so an ask made inside it can fill onPassed_ without
    // destroying the one still running.
    action();
}

void GrownUpGate::Close() { shut("closed"); }

void GrownUpGate::shut(const char* why) {
    if (onPassed_) log::info("Grown-up gate ", why, ": ", what_, " is not opened");
    onPassed_ = nullptr;
    answered_ = 0;
    node().setActive(false);
}

// ---- For scene files ------------------------------------------------------------------------------------------

void GrownUpAction::describe(TypeBuilder<GrownUpAction>& t) {
    t.field("what", &GrownUpAction::what).op("Ask", &GrownUpAction::Ask);
}

void GrownUpAction::awake() {
    Button* button = get<Button>();
    if (!button) {
        log::error("GrownUpAction on '", node().path(), "': no Button beside it to hold back");
        return;
    }
    // The bindings have to leave the button before Ask is connected; left there, they would run on
    // the click itself, ahead of any answer.
    heldBack_ = std::move(button->onClick);
    button->onClick.clear();
    connectButton(&node(), *this, [](Component& c) { static_cast<GrownUpAction&>(c).Ask(); });
}

void GrownUpAction::Ask() {
    // The answer comes later, when this component may be gone, so the callback keeps a handle and
    // does nothing if it no longer resolves.
    ComponentRef self(this);
    GrownUpGate::ask(
        world(),
        [self] {
            auto* a = static_cast<GrownUpAction*>(self.get());
            if (!a) return;
            for (const OpBinding& b : a->heldBack_) invokeBinding(b, a->node());
        },
        what);
}

}  // namespace tw::game

TW_REGISTER_AS(tw::game::GrownUpGate, "GrownUpGate")
TW_REGISTER_AS(tw::game::GrownUpAction, "GrownUpAction")
