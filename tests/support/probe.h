/*
 * Turns engine callbacks into text that a test can compare. Each hook and op passes a short word
 * to note(), which puts the label in front and appends the entry to a vector held outside the
 * probe. Probes that share one vector therefore show the order of their hooks relative to each
 * other.
 */
#pragma once
// A behaviour that records its hooks, for engine tests.
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"

namespace twtest {

class Probe : public tw::Behaviour {
    TW_COMPONENT(Probe)
public:
    std::string label;
    int number = 0;
    tw::NodeRef target;
    struct Looks {
        float size = 1;
        tw::NodeRef mark;
    } looks;  // in files as "size" and "mark"
    // Not owned: the vector must outlive the probe, since onDestroy() writes to it too.
    std::vector<std::string>* log = nullptr;
    bool takePointer = true;
    static void describe(tw::TypeBuilder<Probe>& t);
    // Label and log are read at each call, so set both before the first hook of interest; an unset
    // label gives ":awake".
    void note(const std::string& s) {
        if (log) log->push_back(label + ":" + s);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
    void onApplicationQuit() override { note("quit"); }
    // Logs before answering, so a refused press still leaves "down".
    bool onPointerDown(const tw::PointerEvent&) override {
        note("down");
        return takePointer;
    }
    void onDrag(const tw::PointerEvent&) override { note("drag"); }
    void onPointerUp(const tw::PointerEvent&) override { note("up"); }
    void onTriggerEnter(tw::BoxCollider& o) override { note("enter " + o.node().name()); }
    void onTriggerStay(tw::BoxCollider& o) override { note("stay " + o.node().name()); }
    void onTriggerExit(tw::BoxCollider& o) override { note("exit " + o.node().name()); }
    void Poke() { note("poke"); }
    void PokeWith(int n) { note("poke " + std::to_string(n)); }
    // A null node is logged as "show none".
    void Show(tw::Node* n) { note("show " + (n ? n->name() : std::string("none"))); }
};

// Only entries of one kind ("update", "enter X", ...) from a hook log.
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& suffix);

}  // namespace twtest
