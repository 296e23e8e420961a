#include "platform/desktop_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/core/log.h"
#include "platform/toast.h"
#include "platform/xdg_dirs.h"

namespace tw {

bool isOpenableUrl(const std::string& url) {
    if (url.empty() || url.size() > 4096) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters: nothing to smuggle to a shell
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string rest = url.substr(colon + 3);
    if (scheme == "http" || scheme == "https") {
        size_t end = rest.find_first_of("/?#");
        return !rest.substr(0, end).empty();
    }
    if (scheme == "market" || scheme == "bazaar" || scheme == "myket") return !rest.empty();
    return false;
}

std::string redactUrl(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return url;
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    size_t at = url.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at == std::string::npos || at < start) return url;
    return url.substr(0, start) + "***@" + url.substr(at + 1);
}

DesktopPlatform::DesktopPlatform(World& world, DesktopPlatformOptions options)
    : world_(world),
      options_(std::move(options)),
      notifications_(options_.dataDir.empty() ? std::filesystem::path() : options_.dataDir / "notifications.json"),
      toast_(std::make_unique<Toast>(world)) {}

DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log::error("Open URL refused (not a web or store link): ", redactUrl(url));
        return;
    }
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
    awake_ = on;
    if (options_.headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

PermissionState DesktopPlatform::checkPermission(const std::string&) const { return PermissionState::Granted; }

PermissionState DesktopPlatform::requestPermission(const std::string& name) {
    log::info("Permission ", name, " granted (desktop)");
    return PermissionState::Granted;
}

void DesktopPlatform::quit() {
    log::info("Quit requested");
    world_.requestQuit();
}

}  // namespace tw
