#pragma once
// The parents' corner: a small panel behind the grown-up gate, reached from every main menu by the grown-up
// button, that turns the sound, the music and the daily reminders on and off. Allowing reminders is the
// device's notification permission (Platform::setNotificationsAllowed), so it is only ever given here.
//
// The behaviour sits on the root "ParentsCorner" of the prefab "Shell/ParentsCorner" (placed inactive under a
// scene's "PopUps") and connects the prefab's buttons itself.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw::game {

class ParentsCorner : public Behaviour {
    TW_COMPONENT(ParentsCorner)
public:
    static constexpr const char* kNodeName = "ParentsCorner";
    static constexpr const char* kSoundToggle = "Panel/SoundRow/Toggle";
    static constexpr const char* kMusicToggle = "Panel/MusicRow/Toggle";
    static constexpr const char* kRemindersToggle = "Panel/RemindersRow/Toggle";
    static constexpr const char* kCloseButton = "Panel/CloseButton";
    // The ad test panel lives with the ad layer; the button shows only in a build that has one.
    static constexpr const char* kAdTestButton = "Panel/AdTestButton";
    static constexpr const char* kAdTestPanel = "OrvantoPlugin/AdTestPanel";
    static constexpr const char* kOnSprite = "shell/button_green";
    static constexpr const char* kOffSprite = "shell/button_grey";

    static void describe(TypeBuilder<ParentsCorner>& t);

    void awake() override;
    void update() override;  // the back key closes the corner

    // The grown-up button: the gate first, then the corner.
    void AskToOpen();
    void Close();
    void ToggleSound();
    void ToggleMusic();
    void ToggleReminders();
    void OpenAdTest();

    // Each toggle shows "On" on green or "Off" on grey.
    void refresh();

private:
    void open();
};

}  // namespace tw::game
