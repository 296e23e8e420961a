#pragma once
// Receiver of a game's animation events: the operations that animation clips (and a few buttons) call by
// name. Which operations a game's node offers comes from its variant row, so a clip of one game calling an
// operation only another game has is caught by the asset check.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw {
class Image;
class Text;
}  // namespace tw

namespace tw::game {

// The thermometer's reading for a value: rounded to one decimal, ties to even, shown with one decimal.
std::string thermometerReading(double value);

class AnimEvents : public Behaviour {
    TW_COMPONENT(AnimEvents)
public:
    static constexpr double kThermometerStep = 0.2;
    static constexpr int kDrawingOrder = 2;

    // Hospital, dentist, ear.
    double thermometerValue = 0;
    Ref<Text> thermometerText;
    // Dentist, ear.
    Ref<Image> objectImage;
    SpriteName transparentSprite;

    static void describe(TypeBuilder<AnimEvents>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    // Every game.
    void LoadScene();  // the game's loading scene
    void PlayButtonClickSound(bool playButtonSound);
    // Hand, foot.
    void OpenUrl(std::string url);
    // Hospital, dentist, ear.
    void AddValueToThemometer();
    void PlaySound(std::string soundName);
    void SetOrderInLayer();  // the parent's canvas draws at its own order 2
    // Dentist, ear.
    void OpenPopup(int orderInDisabledObjects);  // disabledObjects[i] of the scene's menu manager
    void SetImageToBeTransparent();
    void PlayBurgijaSound();  // "BlanketSound"
    void StopBurgijaSound();
    void PlayVadjenjeZuba();  // "ThermometerSound"
    // Ear.
    void StopSound(std::string soundName);
    void TurnOffAnimatorComponent();
};

}  // namespace tw::game
