#pragma once
// The reminder notification of the hospital game: every creation replaces the pending reminder with one that
// fires 24 hours later, so a player who stays away for a day gets a nudge. "LastTime" records the first
// creation; its presence means a reminder was scheduled before and has to be cancelled first.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw::game {

class NotificationsManager : public Behaviour {
    TW_COMPONENT(NotificationsManager)
public:
    static constexpr int kReminderId = 11223310;
    static constexpr int kReminderDelaySeconds = 86400;
    static constexpr const char* kReminderTitle = "Tumbleward";
    static constexpr const char* kReminderMessage = "Doctor, come quick, little clumsy patients need your help!";

    static void describe(TypeBuilder<NotificationsManager>& t);

    void awake() override;

    // A local notification `timeOffset` seconds from now; a newer one with the same id replaces it.
    void SetNottification(int timeOffset, std::string title, std::string message, int id);
    void CancelNottificationWithID(int id);
    // The platform needs neither; kept for bindings.
    void CancelAllNotifications() {}
    void RegisterForLocalNottifications() {}
};

}  // namespace tw::game
