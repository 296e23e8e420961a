/*
 * Keeps the things in the throat out of reach until the light is over them. A thing starts with
 * its first child's collider off; the overlay, recognised by its node name, switches it on when it
 * enters the trigger and off when it leaves. Apart from that, start and update look whether the
 * child is gone and, with `closesExam` set, hide the parent that holds the examination.
 */
#include "game/level/throat_exam.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/variants/per_game.h"

namespace tw::game {

const ThroatTraits& throatTraits(GameId game) {
    // The hand and foot games have no throat examination; their rows follow the hospital's and are not read.
    static constexpr PerGame<ThroatTraits> table{{GameId::Hospital, {1.0f}},
                                                 {GameId::Dentist, {0.0f}},
                                                 {GameId::Ear, {0.0f}},
                                                 {GameId::Hand, {1.0f}},
                                                 {GameId::Foot, {1.0f}}};
    return table[game];
}

void BlacknesDragScript::describe(TypeBuilder<BlacknesDragScript>& t) { t.base<ItemDragScript>(); }
TW_REGISTER_GAME_CLASS(BlacknesDragScript, "BlacknesDragScript")

void ThroatObject::describe(TypeBuilder<ThroatObject>& t) { t.field("closesExam", &ThroatObject::closesExam); }
TW_REGISTER_GAME_CLASS(ThroatObject, "ThroatObject")

void ThroatObject::start() {
    // Hidden in the dark until the light finds it.
    setReachable(false);
    closeIfDone();
}

void ThroatObject::update() { closeIfDone(); }

void ThroatObject::closeIfDone() {
    if (!closesExam) return;
    Node* first = node().child(0);
    // A missing child counts as done, and so does one already marked for destruction. The test
    // reads the child's own switch, so a hidden parent does not make the child look put away.
    if (first && first->activeSelf() && !first->destroyPending()) return;
    if (Node* exam = node().parent()) exam->setActive(false);
}

void ThroatObject::onTriggerEnter(BoxCollider& other) {
    if (other.node().name() == BlacknesDragScript::kOverlayName) setReachable(true);
}

void ThroatObject::onTriggerExit(BoxCollider& other) {
    if (other.node().name() == BlacknesDragScript::kOverlayName) setReachable(false);
}

void ThroatObject::setReachable(bool on) {
    Node* first = node().child(0);
    if (!first) return;
    if (BoxCollider* c = first->get<BoxCollider>()) {
        c->setEnabled(on);
    } else if (!warned_) {
        // Both trigger events and start end up here, so the flag limits the message to one for
        // each object.
        warned_ = true;
        log::warn("ThroatObject '", node().path(), "': its first child '", first->name(), "' has no BoxCollider");
    }
}

}  // namespace tw::game
