/*
 * Turns local date-times into stored text and back, and treats a stored value as something that
 * may not be one.
 */
#include "game/meta/play_time.h"

#include "engine/core/log.h"
#include "engine/store/kv_store.h"

namespace tw::game {
namespace {
// The start of a stored value, escaped: it came from a file and may be anything.
std::string printable(const std::string& text) {
    // The text is cut before it is escaped, so no escape sequence is split.
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return escapeForLog(text);
    return escapeForLog(std::string_view(text).substr(0, kShown)) + "...";
}
}  // namespace

std::string playTimeText(const LocalDateTime& t) { return t.format(); }

std::optional<LocalDateTime> readPlayTime(const KeyValueStore& store, std::string_view key) {
    std::string k(key);
    if (!store.hasKey(k)) return std::nullopt;
    auto what = store.describe(k);
    // rfind at position 0 is a prefix test; a value of another type is turned away before
    // getString reads it.
    if (!what || what->rfind("text ", 0) != 0) {
        log::error("Stored '", k, "' is not a date-time text (", what.value_or("?"), "); ignored");
        return std::nullopt;
    }
    std::string text = store.getString(k);
    auto t = LocalDateTime::parse(text);
    if (!t) log::error("Stored '", k, "' is not a date-time: \"", printable(text), "\"; ignored");
    return t;
}

}  // namespace tw::game
