#pragma once
// Stored local date-times ("VremeQuit", "LastTime"). Every writer uses playTimeText and every reader
// readPlayTime, so a text one game writes is one that every game reads back.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"

namespace tw {
class KeyValueStore;
}

namespace tw::game {

// "YYYY-MM-DD HH:MM:SS", whole seconds.
std::string playTimeText(const LocalDateTime& t);

// The date-time stored under `key`. nullopt when the key is absent, and (after an error log line naming the
// key) when its value is not a date-time text or not a text at all.
std::optional<LocalDateTime> readPlayTime(const KeyValueStore& store, std::string_view key);

}  // namespace tw::game
