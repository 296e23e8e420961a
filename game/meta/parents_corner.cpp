/*
 * Shows the parents' corner and switches its settings. Each toggle changes the setting at its
 * owner, the sound manager or the platform, and refresh then reads the values back and redraws the
 * panel, so no copy of them is kept here. Opening goes through the grown-up gate, whose callback
 * calls open; closing just switches the node off.
 */
#include "game/meta/parents_corner.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/connect_button.h"
#include "game/meta/grown_up_gate.h"
#include "game/shell/sound_manager.h"
#include "game/variants/game_class.h"
#include "platform/platform.h"

namespace tw::game {

namespace {
void showToggle(Node* toggle, bool on) {
    if (!toggle) return;
    if (auto* image = toggle->get<Image>()) image->setSprite(on ? ParentsCorner::kOnSprite : ParentsCorner::kOffSprite);
    // The label is optional; a toggle without one changes only its picture.
    if (Node* label = toggle->childNamed("Label"); label && label->get<Text>())
        label->get<Text>()->setText(on ? "On" : "Off");
}
}  // namespace

void ParentsCorner::describe(TypeBuilder<ParentsCorner>& t) {
    t.op("AskToOpen", &ParentsCorner::AskToOpen)
        .op("Close", &ParentsCorner::Close)
        .op("ToggleSound", &ParentsCorner::ToggleSound)
        .op("ToggleMusic", &ParentsCorner::ToggleMusic)
        .op("ToggleReminders", &ParentsCorner::ToggleReminders)
        .op("OpenAdTest", &ParentsCorner::OpenAdTest);
}

void ParentsCorner::awake() {
    struct Part {
        const char* path;
        void (ParentsCorner::*action)();
    };
    const Part parts[] = {{kSoundToggle, &ParentsCorner::ToggleSound},
                          {kMusicToggle, &ParentsCorner::ToggleMusic},
                          {kRemindersToggle, &ParentsCorner::ToggleReminders},
                          {kCloseButton, &ParentsCorner::Close},
                          {kAdTestButton, &ParentsCorner::OpenAdTest}};
    // The lambda copies the method pointer because the table ends with awake. A missing button is
    // logged and the others are still connected.
    for (const Part& p : parts)
        if (!connectButton(node().find(p.path), *this,
                           [a = p.action](Component& c) { (static_cast<ParentsCorner&>(c).*a)(); }))
            log::error("Parents' corner: no button '", p.path, "' below '", node().path(), "'");
}

void ParentsCorner::update() {
    if (world().input().backPressed()) Close();
}

void ParentsCorner::AskToOpen() {
    // The gate may answer after the corner is gone; the reference then gives null and nothing
    // opens.
    ComponentRef self(this);
    GrownUpGate::ask(
        world(),
        [self] {
            if (auto* corner = static_cast<ParentsCorner*>(self.get())) corner->open();
        },
        "the parents' corner");
}

void ParentsCorner::open() {
    node().setAsLastSibling();
    node().setActive(true);
    // The settings may have changed since the panel was last shown.
    refresh();
}

void ParentsCorner::Close() { node().setActive(false); }

void ParentsCorner::ToggleSound() {
    if (auto game = gameOfNode(node())) SoundManager::toggleSound(world(), *game);
    refresh();
}

void ParentsCorner::ToggleMusic() {
    if (auto game = gameOfNode(node())) SoundManager::setMusicOn(world(), *game, !SoundManager::musicOn(world(), *game));
    refresh();
}

void ParentsCorner::ToggleReminders() {
    Platform* p = Platform::of(world());
    if (!p) {
        log::error("Parents' corner: no platform to allow reminders on");
        return;
    }
    p->setNotificationsAllowed(!p->notificationsAllowed());
    // Shows what the platform reports after the request, so a permission that was not granted
    // reads "Off".
    refresh();
}

// Without a game the sound and music toggles keep their last look; without a platform the
// reminders show "Off".
void ParentsCorner::refresh() {
    auto game = gameOfNode(node());
    if (game) {
        showToggle(node().find(kSoundToggle), SoundManager::soundOn(world(), *game));
        showToggle(node().find(kMusicToggle), SoundManager::musicOn(world(), *game));
    }
    const Platform* p = Platform::of(world());
    showToggle(node().find(kRemindersToggle), p && p->notificationsAllowed());
    if (Node* b = node().find(kAdTestButton)) b->setActive(world().findQuiet(kAdTestPanel) != nullptr);
}

void ParentsCorner::OpenAdTest() {
    // Looked up before closing, so a missing panel leaves the corner open.
    Node* panel = world().findQuiet(kAdTestPanel);
    if (!panel) return;
    Close();
    panel->setActive(true);
}

}  // namespace tw::game

TW_REGISTER_AS(tw::game::ParentsCorner, "ParentsCorner")
