/*
 * Small operations offered by name through reflection, each handing one request to another part of
 * the game: a scene load, a sound, a link, a popup, or a change to a picture, canvas or animator.
 * Apart from the thermometer's running value they keep no state of their own, so they can be
 * called in any order. The describe method decides which of them a node offers, reading the extras
 * in its game's variant row. Operations that lack the object they need leave the scene unchanged,
 * and several log the reason.
 */
#include "game/shell/anim_events.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/grown_up_gate.h"
#include "game/shell/intro_loading.h"
#include "game/shell/menu_manager.h"
#include "game/shell/name_uses.h"
#include "game/shell/sound_manager.h"
#include "game/variants/variant_table.h"
#include "platform/platform.h"

namespace tw::game {

std::string thermometerReading(double value) {
    // Rounds to one decimal before printing: 36.25 becomes 362.5, which goes to the even 362 and
    // reads "36.2", while 36.75 becomes 367.5, goes to 368 and reads "36.8".
    double rounded = std::nearbyint(value * 10) / 10;  // the default rounding mode breaks ties to even
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

void AnimEvents::LoadScene() {
    std::string scene(variant(game()).scenes.loading);
    // Recorded before the load is requested, so that the answer is already there when the intro
    // asks.
    requestLoadingFor(world(), game());  // "Loading" serves two games; its intro asks which one came
    world().loadScene(scene);
}

void AnimEvents::PlayButtonClickSound(bool playButtonSound) {
    if (playButtonSound) SoundManager::playSound(world(), game(), "ButtonClick");
}

void AnimEvents::OpenUrl(std::string url) {
    if (!Platform::of(world())) {
        log::warn("AnimEvents: no platform to open ", escapeForLog(redactUrl(url)));
        return;
    }
    // The action given to the gate holds its own copy of the url and does not capture this, so it
    // may run after the call has returned or the node has gone. It does keep a reference to the
    // world, which must outlive it, and it looks the platform up again.
    GrownUpGate::ask(
        world(),
        [&w = world(), url] {
            if (Platform* p = Platform::of(w)) p->openUrl(url);
        },
        "a link");
}

void AnimEvents::AddValueToThemometer() {
    // The step counts even if the text is missing, since the check comes afterwards.
    thermometerValue += kThermometerStep;
    Text* text = thermometerText.get();
    if (!text) {
        log::error("AnimEvents on '", node().path(), "': no thermometer text");
        return;
    }
    text->setText(thermometerReading(thermometerValue + kThermometerStep));
}

void AnimEvents::PlaySound(std::string soundName) { SoundManager::playSound(world(), game(), soundName); }

void AnimEvents::StopSound(std::string soundName) { SoundManager::stopSound(world(), game(), soundName); }

void AnimEvents::SetOrderInLayer() {
    // The canvas is looked for on the parent only; one on this node is not considered.
    Node* parent = node().parent();
    Canvas* canvas = parent ? parent->get<Canvas>() : nullptr;
    if (!canvas) {
        log::error("AnimEvents on '", node().path(), "': the parent has no canvas to order");
        return;
    }
    canvas->overrideSorting = true;
    canvas->sortingOrder = kDrawingOrder;
}

void AnimEvents::OpenPopup(int index) {
    MenuManager* menu = MenuManager::of(world());
    if (!menu) return;
    // With four disabled objects, 0 to 3 pass while 4 and -1 are logged and dropped. The sign is
    // tested first because the cast would turn a negative index into a huge one.
    if (index < 0 || size_t(index) >= menu->disabledObjects.size()) {
        log::error("AnimEvents: no popup ", index, " among the menu manager's ", menu->disabledObjects.size(),
                   " disabled objects");
        return;
    }
    menu->ShowPopUpMenu(menu->disabledObjects[size_t(index)].get());
}

void AnimEvents::SetImageToBeTransparent() {
    Image* image = objectImage.get();
    if (!image) {
        log::error("AnimEvents on '", node().path(), "': no object image");
        return;
    }
    // Only the sprite is swapped; the image stays enabled and keeps its colour.
    image->sprite = transparentSprite;
}

// Start and stop must name the same sound, and describe lists it too, so a new name has to be
// changed in all three places.
void AnimEvents::PlayBurgijaSound() { SoundManager::playSound(world(), game(), "BlanketSound"); }

void AnimEvents::StopBurgijaSound() { SoundManager::stopSound(world(), game(), "BlanketSound"); }

void AnimEvents::PlayVadjenjeZuba() { SoundManager::playSound(world(), game(), "ThermometerSound"); }

void AnimEvents::TurnOffAnimatorComponent() {
    if (Animator* a = get<Animator>()) a->setEnabled(false);
}

// The operations every game has, and the extras each game's row lists, offered only on that game's nodes.
void AnimEvents::describe(TypeBuilder<AnimEvents>& t) {
    using A = AnimEvents;
    // Turns a flag of AnimEventsExtras into a test on a component: the member pointer is captured
    // by value, and the flag is read from the row of that component's own game. A new extra thus
    // needs a flag in the row and one offeredWhen call here.
    auto when = [](bool AnimEventsExtras::*extra) {
        return [extra](const Component& c) { return variant(gameOf(c)).animEvents.*extra; };
    };
    using X = AnimEventsExtras;
    t.op("LoadScene", &A::LoadScene).op("PlayButtonClickSound", &A::PlayButtonClickSound);
    t.offeredWhen(when(&X::openLink), [](auto& b) { b.op("OpenUrl", &A::OpenUrl); });
    t.offeredWhen(when(&X::thermometer), [](auto& b) {
        b.field("thermometerValue", &A::thermometerValue)
            .field("thermometerText", &A::thermometerText)
            .op("AddValueToThemometer", &A::AddValueToThemometer);
    });
    t.offeredWhen(when(&X::playSound), [](auto& b) { b.op("PlaySound", &A::PlaySound).naming("sound"); });
    t.offeredWhen(when(&X::drawingOrder), [](auto& b) { b.op("SetOrderInLayer", &A::SetOrderInLayer); });
    t.offeredWhen(when(&X::popupsByIndex), [](auto& b) { b.op("OpenPopup", &A::OpenPopup); });
    t.offeredWhen(when(&X::transparentPicture), [](auto& b) {
        b.field("objectImage", &A::objectImage)
            .field("transparentSprite", &A::transparentSprite)
            .op("SetImageToBeTransparent", &A::SetImageToBeTransparent);
    });
    t.offeredWhen(when(&X::drillAndToothSounds), [](auto& b) {
        b.op("PlayBurgijaSound", &A::PlayBurgijaSound)
            .op("StopBurgijaSound", &A::StopBurgijaSound)
            .op("PlayVadjenjeZuba", &A::PlayVadjenjeZuba);
    });
    t.offeredWhen(when(&X::stopSound), [](auto& b) { b.op("StopSound", &A::StopSound).naming("sound"); });
    t.offeredWhen(when(&X::animatorSwitchOff),
                  [](auto& b) { b.op("TurnOffAnimatorComponent", &A::TurnOffAnimatorComponent); });
    // Lists the names fixed in the code. Sounds passed to PlaySound and StopSound are known only
    // from their arguments, which is why those operations are marked with naming instead.
    t.uses([](const A& a, std::vector<NameRef>& out) {
        const GameVariant& v = variant(gameOf(a));
        usesScenes(out, {v.scenes.loading});
        usesSounds(out, {"ButtonClick"});
        if (v.animEvents.drillAndToothSounds) usesSounds(out, {"BlanketSound", "ThermometerSound"});
    });
}

TW_REGISTER_GAME_CLASS(AnimEvents, "AnimEvents")

}  // namespace tw::game
