#pragma once
// Pending local reminders of the desktop platform, kept in one JSON file:
//   { "notifications": [ { "id": 11223310, "title": "...", "text": "...", "fireAt": "2026-01-02 10:00:00" } ] }
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"

namespace tw {

struct PendingNotification {
    int id = 0;
    std::string title;
    std::string text;
    LocalDateTime fireAt;
    bool operator==(const PendingNotification&) const = default;
};

// Writes `text` to a file beside `file` and renames it over, so a crash leaves the old text or the new one.
// False (logged, naming the file as `what` "... file") when it cannot be written.
bool replaceFileText(const std::filesystem::path& file, const std::string& text, std::string_view what);

class NotificationStore {
public:
    // An empty path keeps everything in memory.
    explicit NotificationStore(std::filesystem::path file);

    // Replaces a pending one with the same id.
    void schedule(PendingNotification n);
    bool cancel(int id);  // false when none had that id
    // Takes out the ones whose time has come (fireAt at or before now), in the order they were scheduled.
    std::vector<PendingNotification> takeDue(const LocalDateTime& now);
    const std::vector<PendingNotification>& pending() const { return pending_; }
    const std::filesystem::path& file() const { return file_; }

    // Reads the file's text; a malformed document or entry is logged and skipped.
    static std::vector<PendingNotification> parse(std::string_view text, const std::string& fileName);
    static std::string serialize(const std::vector<PendingNotification>& list);

private:
    void write() const;
    std::filesystem::path file_;
    std::vector<PendingNotification> pending_;
};

}  // namespace tw
