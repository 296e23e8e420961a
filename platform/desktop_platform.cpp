/*
 * Carries out the game's device requests on a desktop through SDL and keeps a record of several of
 * them for tests. Construction reads the pending reminders and the stored reminder permission from
 * the data folder. After that the frame loop calls deliverDue, which takes due reminders out of
 * the store and shows them as toasts if they are allowed. Links must pass isOpenableUrl before
 * they are recorded or opened, and a headless run stops short of the SDL call.
 */
#include "platform/desktop_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "platform/toast.h"
#include "platform/xdg_dirs.h"

namespace tw {

namespace {
// Plain ASCII ranges, so the answer does not change with the locale as isalpha's can.
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// "host" or "host:port" of a web link; a user name or password ("user:pw@host") is refused.
bool isWebAuthority(std::string_view a) {
    // Without a colon, find gives npos and substr then takes the whole text as the host.
    size_t colon = a.find(':');
    std::string_view host = a.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    // '@' is not in this set, which refuses "user@host". In "user:pw@host" the first colon makes
    // "user" the host, and "pw@host" then fails as a port.
    for (char c : host)
        if (!letter(c) && !digit(c) && c != '.' && c != '-') return false;
    if (colon == std::string_view::npos) return true;
    std::string_view port = a.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!digit(c)) return false;
    return true;
}
}  // namespace

bool isPackageName(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int segments = 0;
    size_t start = 0;
    // The <= lets a trailing dot produce one more, empty segment, which is refused. For "a.b"
    // start takes the values 0, 2 and 4, and 4 is past the size of 3, so the loop ends with two
    // segments.
    while (start <= id.size()) {
        size_t end = id.find('.', start);
        if (end == std::string_view::npos) end = id.size();
        std::string_view seg = id.substr(start, end - start);
        if (seg.empty() || !letter(seg[0])) return false;
        for (char c : seg)
            if (!letter(c) && !digit(c) && c != '_') return false;
        ++segments;
        start = end + 1;
    }
    return segments >= 2;
}

bool isOpenableUrl(const std::string& url) {
    if (url.empty() || url.size() > 4096) return false;
    // No spaces, control characters or bytes beyond ASCII, and nothing a shell or a desktop launcher reads
    // specially: a link is handed to the system as it is.
    static constexpr std::string_view kSpecial = "\"'`$;|<>\\^{}";
    // Read as unsigned so that bytes of non-ASCII text count as 0x80 and up and are caught by the
    // upper bound.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || kSpecial.find(char(c)) != std::string_view::npos) return false;
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    // Scheme names ignore case, so "HTTPS" is accepted; the link itself is passed on as written.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string_view rest = std::string_view(url).substr(colon + 3);
    // The authority ends at the first '/', '?' or '#': "host:8080/a?b" gives "host:8080". With
    // none of them the whole rest is checked.
    if (scheme == "http" || scheme == "https") return isWebAuthority(rest.substr(0, rest.find_first_of("/?#")));
    if (scheme == "market" || scheme == "bazaar" || scheme == "myket") {
        static constexpr std::string_view kDetails = "details?id=";
        // The package name must run to the end of the link. A further "&name=value" is refused,
        // since '&' and '=' cannot be part of a package name.
        return rest.starts_with(kDetails) && isPackageName(rest.substr(kDetails.size()));
    }
    return false;
}

// Masks the user name and password before a link is logged, which matters for refused links too,
// as openUrl logs those as well.
std::string redactUrl(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return url;
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    // Takes the last '@' up to the end of the authority, so one in the path or query is ignored.
    // "u:p@host/x" after the scheme becomes "***@host/x".
    size_t at = url.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at == std::string::npos || at < start) return url;
    return url.substr(0, start) + "***@" + url.substr(at + 1);
}

// Members are initialised in the order the class declares them, so options_ is filled before
// notifications_ reads its data folder. The parameter has been moved from by then, so use options_
// here. An empty data folder gives the store an empty path, and it then works in memory alone.
DesktopPlatform::DesktopPlatform(World& world, DesktopPlatformOptions options)
    : world_(world),
      options_(std::move(options)),
      notifications_(options_.dataDir.empty() ? std::filesystem::path() : options_.dataDir / "notifications.json"),
      toast_(std::make_unique<Toast>(world)) {
    loadPermissions();
}

std::filesystem::path DesktopPlatform::permissionsFile() const {
    return options_.dataDir.empty() ? std::filesystem::path() : options_.dataDir / "permissions.json";
}

void DesktopPlatform::loadPermissions() {
    std::filesystem::path file = permissionsFile();
    std::error_code ec;
    // No data folder or no file yet is the normal first start: the permission keeps its default of
    // not allowed, without an error.
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buf;
    if (in.is_open()) buf << in.rdbuf();
    // The false turns exceptions off; bad or empty text gives a discarded value, which fails the
    // is_object test below.
    nlohmann::json doc = nlohmann::json::parse(buf.str(), nullptr, false);
    if (!in.is_open() || !doc.is_object() || !doc.contains("notifications") || !doc["notifications"].is_boolean()) {
        log::error("Permissions file '", file.string(), "' is malformed; reminders stay not allowed");
        return;
    }
    notificationsAllowed_ = doc["notifications"].get<bool>();
}

void DesktopPlatform::setNotificationsAllowed(bool allowed) {
    // Set before the file is written, so the answer counts for this run even when saving fails.
    notificationsAllowed_ = allowed;
    log::info("Reminders ", allowed ? "allowed" : "not allowed", " by a grown-up");
    std::filesystem::path file = permissionsFile();
    if (file.empty()) return;
    if (!replaceFileText(file, nlohmann::json{{"notifications", allowed}}.dump(2) + "\n", "Permissions"))
        log::error("Reminders: the answer holds for this run only");
}

std::vector<PendingNotification> DesktopPlatform::deliverDue(const LocalDateTime& now) {
    // Called from the frame loop, so the usual case of nothing pending returns at once.
    if (notifications_.pending().empty()) return {};
    std::vector<PendingNotification> shown;
    // takeDue removes the reminders before the permission is looked at. One that falls due while
    // reminders are not allowed is gone, and does not turn up later when they are allowed.
    for (PendingNotification& n : notifications_.takeDue(now)) {
        if (!notificationsAllowed_) {
            log::info("Notification ", n.id, " not shown: reminders are not allowed");
            continue;
        }
        log::info("Notification ", n.id, " shown: ", escapeForLog(n.title), " - ", escapeForLog(n.text));
        showToast(n.text, 4);
        shown.push_back(std::move(n));
    }
    return shown;
}

// Defined here because the header only declares Toast, and unique_ptr needs the complete type to
// delete it.
DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log::error("Open URL refused (not a web link or a store page of a package name): ",
                   escapeForLog(redactUrl(url)));
        return;
    }
    // Recorded before the headless return, so tests see accepted links; refused ones never get
    // here.
    opened_.push_back(url);
    log::info("Open URL: ", redactUrl(url));
    if (options_.headless) return;
    if (SDL_OpenURL(url.c_str()) != 0) log::warn("Open URL failed: ", SDL_GetError());
}

void DesktopPlatform::showToast(const std::string& text, double seconds) {
    log::info("Toast: ", text);
    toast_->show(text, seconds);
}

void DesktopPlatform::scheduleNotification(int id, const std::string& title, const std::string& text,
                                           LocalDateTime fireAt) {
    notifications_.schedule({id, title, text, fireAt});
    log::info("Notification ", id, " scheduled for ", fireAt.format(), ": ", title, " - ", text);
}

void DesktopPlatform::cancelNotification(int id) {
    bool had = notifications_.cancel(id);
    log::info("Notification ", id, had ? " cancelled" : " cancelled (none was pending)");
}

std::string DesktopPlatform::cacheFolder() const {
    if (options_.dataDir.empty()) return {};
    // The closing slash lets a caller append a file name directly.
    return (options_.dataDir / "cache").string() + "/";
}

std::string DesktopPlatform::galleryFolder() const {
    std::filesystem::path dir;
    if (options_.headless) {
        if (options_.dataDir.empty()) return {};
        dir = options_.dataDir / "Pictures";
    } else {
        dir = xdgPicturesDir();
        if (dir.empty()) return {};
    }
    std::string s = dir.string();
    // back() needs a non-empty string; both branches above have already returned when their folder
    // is empty.
    if (s.back() != '/') s += '/';
    return s;
}

int DesktopPlatform::screenWidth() const { return world_.camera().screenWidth(); }
int DesktopPlatform::screenHeight() const { return world_.camera().screenHeight(); }

void DesktopPlatform::setScreenResolution(int width, int height, bool fullScreen) {
    // A phone switches its output size; a desktop window stays as the player sized it.
    resolution_ = Resolution{width, height, fullScreen};
    log::info("Screen resolution requested: ", width, " x ", height, fullScreen ? " full screen" : " windowed");
}

void DesktopPlatform::keepScreenAwake(bool on) {
    // Remembered first, so screenAwake() reports the request even when headless or without SDL
    // video.
    awake_ = on;
    if (options_.headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

PermissionState DesktopPlatform::checkPermission(const std::string& name) const {
    if (name == kNotificationPermission)
        return notificationsAllowed_ ? PermissionState::Granted : PermissionState::ShouldAsk;
    return PermissionState::Granted;
}

// Asking changes nothing for reminders: it returns the current state, and the answer arrives
// through setNotificationsAllowed.
PermissionState DesktopPlatform::requestPermission(const std::string& name) {
    if (name == kNotificationPermission) {
        log::info("Permission ", name, " waits for a grown-up in the parents' corner");
        return checkPermission(name);
    }
    log::info("Permission ", name, " granted (desktop)");
    return PermissionState::Granted;
}

void DesktopPlatform::quit() {
    log::info("Quit requested");
    world_.requestQuit();
}

}  // namespace tw
