/*
 * Keeps the list of pending reminders in memory and mirrors it to a JSON file. The constructor
 * loads the file through parse; after that schedule, cancel and takeDue change the list and write
 * it out whole when something changed. The list holds at most one reminder per id.
 * replaceFileText, which does the writing, also serves the permissions file of the desktop
 * platform.
 */
#include "platform/notification_store.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace tw {

NotificationStore::NotificationStore(std::filesystem::path file) : file_(std::move(file)) {
    // An empty path makes a store without a file: nothing is read here and write() does nothing.
    if (file_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream buf;
    if (in.is_open()) buf << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        log::error("Notifications file '", file_.string(), "' cannot be read; starting with none pending");
        return;
    }
    pending_ = parse(buf.str(), file_.string());
}

std::vector<PendingNotification> NotificationStore::parse(std::string_view text, const std::string& fileName) {
    std::vector<PendingNotification> out;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("notifications") || !doc["notifications"].is_array()) {
        log::error("Notifications file '", fileName, "' is malformed; starting with none pending");
        return out;
    }
    size_t index = 0;
    for (auto& e : doc["notifications"]) {
        // Raised before the checks, so the log counts entries from 1 and includes dropped ones.
        ++index;
        PendingNotification n;
        std::optional<LocalDateTime> at;
        // The order matters: contains needs an object, and operator[] on a missing key would
        // insert a null.
        bool ok = e.is_object() && e.contains("id") && e["id"].is_number_integer() && e.contains("title") &&
                  e["title"].is_string() && e.contains("text") && e["text"].is_string() && e.contains("fireAt") &&
                  e["fireAt"].is_string();
        if (ok) {
            // Read as 64 bits and then range-checked, as a direct conversion to int could turn
            // 4294967297 into 1.
            auto id = e["id"].get<int64_t>();
            ok = id >= INT32_MIN && id <= INT32_MAX;
            n.id = int(id);
            n.title = e["title"].get<std::string>();
            n.text = e["text"].get<std::string>();
            at = LocalDateTime::parse(e["fireAt"].get<std::string>());
            ok = ok && at.has_value();
        }
        if (!ok) {
            log::error("Notifications file '", fileName, "': entry ", index, " is malformed and dropped");
            continue;
        }
        n.fireAt = *at;
        // When an id occurs twice the later entry wins, just as in schedule.
        std::erase_if(out, [&](const PendingNotification& p) { return p.id == n.id; });
        out.push_back(std::move(n));
    }
    return out;
}

std::string NotificationStore::serialize(const std::vector<PendingNotification>& list) {
    nlohmann::json arr = nlohmann::json::array();
    for (auto& n : list)
        arr.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"fireAt", n.fireAt.format()}});
    // Replacement characters instead of an exception for texts that are not valid UTF-8.
    return nlohmann::json{{"notifications", arr}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void NotificationStore::schedule(PendingNotification n) {
    std::erase_if(pending_, [&](const PendingNotification& p) { return p.id == n.id; });
    pending_.push_back(std::move(n));
    write();
}

bool NotificationStore::cancel(int id) {
    size_t removed = std::erase_if(pending_, [&](const PendingNotification& p) { return p.id == id; });
    // An unknown id changes nothing, so the file is left alone.
    if (removed) write();
    return removed > 0;
}

std::vector<PendingNotification> NotificationStore::takeDue(const LocalDateTime& now) {
    std::vector<PendingNotification> due;
    int64_t t = now.toSeconds();
    for (auto& n : pending_)
        if (n.fireAt.toSeconds() <= t) due.push_back(n);
    // Leaves before writing, so polling with nothing due does not touch the disk.
    if (due.empty()) return due;
    // Must use the same test and the same t as the loop above, or a reminder could be returned and
    // kept, or removed and lost.
    std::erase_if(pending_, [t](const PendingNotification& n) { return n.fireAt.toSeconds() <= t; });
    write();
    return due;
}

bool replaceFileText(const std::filesystem::path& file, const std::string& text, std::string_view what) {
    // Written beside and renamed over, so a crash leaves the old text or the new one.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the rename. The temporary file sits in the
        // same folder, so the rename stays within one file system.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // Also catches a failed open, for instance when the folder does not exist, because the
        // stream stays in its failed state.
        if (!out) {
            log::error(what, " file '", file.string(), "' cannot be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) log::error(what, " file '", file.string(), "' cannot be replaced: ", ec.message());
    return !ec;
}

void NotificationStore::write() const {
    // A failed write is logged and leaves the list in memory as it is; the next change writes the
    // full list again.
    if (!file_.empty()) replaceFileText(file_, serialize(pending_), "Notifications");
}

}  // namespace tw
