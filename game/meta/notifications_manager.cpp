/*
 * Keeps one reminder pending on the device. On creation it takes a stored key as the sign that an
 * earlier run left a reminder, cancels that one, and then schedules a new one through the
 * platform, timed by the world's wall clock. Scheduling and cancelling are tied together only by
 * the notification id.
 */
#include "game/meta/notifications_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/meta/play_time.h"
#include "game/variants/store_keys.h"
#include "platform/platform.h"

namespace tw::game {

void NotificationsManager::describe(TypeBuilder<NotificationsManager>& t) {
    t.op("CancelNottificationWithID", &NotificationsManager::CancelNottificationWithID)
        .op("CancelAllNotifications", &NotificationsManager::CancelAllNotifications)
        .op("RegisterForLocalNottifications", &NotificationsManager::RegisterForLocalNottifications);
}

void NotificationsManager::awake() {
    KeyValueStore* store = world().store();
    if (!Platform::of(world()) || !store) {
        log::error("NotificationsManager: no platform or store; no reminder scheduled");
        return;
    }
    // The text is written once and not refreshed later, so it stays the time of the first
    // creation.
    if (!store->hasKey(keys::kLastTime))
        store->setString(keys::kLastTime, playTimeText(world().wallClock().now()));
    else
        CancelNottificationWithID(kReminderId);
    // Must come after the cancel, which goes by the same id and would otherwise remove the new
    // reminder.
    SetNottification(kReminderDelaySeconds, kReminderTitle, kReminderMessage, kReminderId);
}

void NotificationsManager::SetNottification(int timeOffset, std::string title, std::string message, int id) {
    Platform* p = Platform::of(world());
    if (!p) return;
    // Zero passes and means now; a negative offset is refused.
    if (timeOffset < 0) {
        log::error("NotificationsManager: a reminder cannot fire ", -timeOffset, " s in the past");
        return;
    }
    p->scheduleNotification(id, title, message, world().wallClock().now().addSeconds(timeOffset));
}

void NotificationsManager::CancelNottificationWithID(int id) {
    if (Platform* p = Platform::of(world())) p->cancelNotification(id);
}

// The hospital game's class only.
TW_REGISTER_GAME_CLASS_IN(NotificationsManager, "NotificationsManager", GameId::Hospital)

}  // namespace tw::game
