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
#include "game/shell/intro_loading.h"
#include "game/shell/menu_manager.h"
#include "game/shell/sound_manager.h"
#include "game/variants/variant_table.h"
#include "platform/platform.h"

namespace tw::game {

std::string thermometerReading(double value) {
    double rounded = std::nearbyint(value * 10) / 10;  // the default rounding mode breaks ties to even
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

void AnimEventsBase::describe(TypeBuilder<AnimEventsBase>&) {}

void AnimEventsBase::LoadScene() {
    std::string scene(variant(game()).scenes.loading);
    requestLoadingFor(world(), game());  // "Loading" serves two games; its intro asks which one came
    world().loadScene(scene);
}

void AnimEventsBase::PlayButtonClickSound(bool playButtonSound) {
    if (playButtonSound) SoundManagerBase::playSound(world(), game(), "ButtonClick");
}

void AnimEventsBase::OpenUrl(std::string url) {
    if (Platform* p = Platform::of(world()))
        p->openUrl(url);
    else
        log::warn("AnimEvents: no platform to open ", redactUrl(url));
}

void AnimEventsBase::AddValueToThemometer() {
    thermometerValue += kThermometerStep;
    Text* text = thermometerText.get();
    if (!text) {
        log::error("AnimEvents on '", node().path(), "': no thermometer text");
        return;
    }
    text->setText(thermometerReading(thermometerValue + kThermometerStep));
}

void AnimEventsBase::PlaySound(std::string soundName) { SoundManagerBase::playSound(world(), game(), soundName); }

void AnimEventsBase::StopSound(std::string soundName) { SoundManagerBase::stopSound(world(), game(), soundName); }

void AnimEventsBase::SetOrderInLayer() {
    Node* parent = node().parent();
    Canvas* canvas = parent ? parent->get<Canvas>() : nullptr;
    if (!canvas) {
        log::error("AnimEvents on '", node().path(), "': the parent has no canvas to order");
        return;
    }
    canvas->overrideSorting = true;
    canvas->sortingOrder = kDrawingOrder;
}

void AnimEventsBase::OpenPopup(int index) {
    MenuManagerBase* menu = MenuManagerBase::of(world());
    if (!menu) return;
    if (index < 0 || size_t(index) >= menu->disabledObjects.size()) {
        log::error("AnimEvents: no popup ", index, " among the menu manager's ", menu->disabledObjects.size(),
                   " disabled objects");
        return;
    }
    menu->ShowPopUpMenu(menu->disabledObjects[size_t(index)].get());
}

void AnimEventsBase::SetImageToBeTransparent() {
    Image* image = objectImage.get();
    if (!image) {
        log::error("AnimEvents on '", node().path(), "': no object image");
        return;
    }
    image->sprite = transparentSprite;
}

void AnimEventsBase::PlayBurgijaSound() { SoundManagerBase::playSound(world(), game(), "BlanketSound"); }

void AnimEventsBase::StopBurgijaSound() { SoundManagerBase::stopSound(world(), game(), "BlanketSound"); }

void AnimEventsBase::PlayVadjenjeZuba() { SoundManagerBase::playSound(world(), game(), "ThermometerSound"); }

void AnimEventsBase::TurnOffAnimatorComponent() {
    if (Animator* a = get<Animator>()) a->setEnabled(false);
}

namespace {

// Fields and operations of one game's copy, as its variant row lists them.
template <class D>
void describeCopy(TypeBuilder<D>& t, GameId game) {
    using Plain = void (D::*)();
    using WithText = void (D::*)(std::string);
    const AnimEventsExtras& x = variant(game).animEvents;
    t.op("LoadScene", static_cast<Plain>(&AnimEventsBase::LoadScene))
        .op("PlayButtonClickSound", static_cast<void (D::*)(bool)>(&AnimEventsBase::PlayButtonClickSound));
    if (x.openLink) t.op("OpenUrl", static_cast<WithText>(&AnimEventsBase::OpenUrl));
    if (x.thermometer) {
        t.field("thermometerValue", static_cast<double D::*>(&AnimEventsBase::thermometerValue))
            .field("thermometerText", static_cast<Ref<Text> D::*>(&AnimEventsBase::thermometerText))
            .op("AddValueToThemometer", static_cast<Plain>(&AnimEventsBase::AddValueToThemometer));
    }
    if (x.playSound) t.op("PlaySound", static_cast<WithText>(&AnimEventsBase::PlaySound));
    if (x.drawingOrder) t.op("SetOrderInLayer", static_cast<Plain>(&AnimEventsBase::SetOrderInLayer));
    if (x.popupsByIndex) t.op("OpenPopup", static_cast<void (D::*)(int)>(&AnimEventsBase::OpenPopup));
    if (x.transparentPicture) {
        t.field("objectImage", static_cast<Ref<Image> D::*>(&AnimEventsBase::objectImage))
            .field("transparentSprite", static_cast<SpriteName D::*>(&AnimEventsBase::transparentSprite))
            .op("SetImageToBeTransparent", static_cast<Plain>(&AnimEventsBase::SetImageToBeTransparent));
    }
    if (x.drillAndToothSounds) {
        t.op("PlayBurgijaSound", static_cast<Plain>(&AnimEventsBase::PlayBurgijaSound))
            .op("StopBurgijaSound", static_cast<Plain>(&AnimEventsBase::StopBurgijaSound))
            .op("PlayVadjenjeZuba", static_cast<Plain>(&AnimEventsBase::PlayVadjenjeZuba));
    }
    if (x.stopSound) t.op("StopSound", static_cast<WithText>(&AnimEventsBase::StopSound));
    if (x.animatorSwitchOff)
        t.op("TurnOffAnimatorComponent", static_cast<Plain>(&AnimEventsBase::TurnOffAnimatorComponent));
}

}  // namespace

void AnimEvents::describe(TypeBuilder<AnimEvents>& t) { describeCopy(t, GameId::Hospital); }
void DentistDoctor::AnimEvents::describe(TypeBuilder<AnimEvents>& t) { describeCopy(t, GameId::Dentist); }
void EarDoctor::AnimEvents::describe(TypeBuilder<AnimEvents>& t) { describeCopy(t, GameId::Ear); }
void HandDoctor::AnimEvents::describe(TypeBuilder<AnimEvents>& t) { describeCopy(t, GameId::Hand); }
void FootDoctor::AnimEvents::describe(TypeBuilder<AnimEvents>& t) { describeCopy(t, GameId::Foot); }

}  // namespace tw::game

TW_REGISTER_AS(tw::game::AnimEventsBase, "AnimEventsBase")
TW_REGISTER_AS(tw::game::AnimEvents, "AnimEvents")
TW_REGISTER_AS(tw::game::DentistDoctor::AnimEvents, "DentistDoctor::AnimEvents")
TW_REGISTER_AS(tw::game::EarDoctor::AnimEvents, "EarDoctor::AnimEvents")
TW_REGISTER_AS(tw::game::HandDoctor::AnimEvents, "HandDoctor::AnimEvents")
TW_REGISTER_AS(tw::game::FootDoctor::AnimEvents, "FootDoctor::AnimEvents")
