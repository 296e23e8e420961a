#pragma once
// What differs per device. Game code reaches the device only through this interface:
//   if (auto* p = tw::Platform::of(world)) p->openUrl("market://details?id=" + p->applicationId());
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/world.h"

namespace tw {

class Settings;

enum class PermissionState { Denied, Granted, ShouldAsk };

// The runtime permission behind notificationsAllowed(); requestPermission never grants it by itself, only the
// parents' corner does.
inline constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

class Platform {
public:
    virtual ~Platform() = default;

    // Web links and store pages ("http", "https", "market", "bazaar", "myket"); anything isOpenableUrl refuses
    // is refused with a log line. Game code asks the grown-up gate first (game/meta/grown_up_gate.h).
    virtual void openUrl(const std::string& url) = 0;
    // A short message over the game, gone after about `seconds`.
    virtual void showToast(const std::string& text, double seconds = 2.5) = 0;
    // A local reminder with that id, shown at fireAt (local time); a new one with the same id replaces it.
    virtual void scheduleNotification(int id, const std::string& title, const std::string& text,
                                      LocalDateTime fireAt) = 0;
    virtual void cancelNotification(int id) = 0;
    // Reminders are kept as scheduled, but the device shows one only once a grown-up allowed reminders (the way
    // Android 13 asks for its notification permission); until then a due reminder is dropped unseen. The
    // answer outlives the run; nothing is allowed before it is asked.
    virtual bool notificationsAllowed() const = 0;
    virtual void setNotificationsAllowed(bool allowed) = 0;
    // Folder of the photo gallery, ending in '/' so that a directory name can be appended; "" when there is none.
    virtual std::string galleryFolder() const = 0;
    // The game's own data folder (the store, saved pictures); empty when the run has none.
    virtual std::filesystem::path dataFolder() const { return {}; }
    // A folder of the game's own for files it may throw away (downloaded pictures); "" when there is none.
    virtual std::string cacheFolder() const { return {}; }
    virtual std::string applicationId() const = 0;
    virtual const Settings& settings() const = 0;

    // Screen facts in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual float screenDpi() const = 0;
    // Switches the screen size (the phone's resolution rule); a desktop keeps its window and records the request.
    virtual void setScreenResolution(int width, int height, bool fullScreen) = 0;
    virtual void keepScreenAwake(bool on) = 0;

    virtual PermissionState checkPermission(const std::string& name) const = 0;
    virtual PermissionState requestPermission(const std::string& name) = 0;

    // Ends the run after the current frame (quit hooks run, the store is flushed).
    virtual void quit() = 0;

    // The platform the application plugged into a world; nullptr in engine tests that have none.
    static Platform* of(const World& world) { return world.platform(); }
};

// An Android package name: two or more dot-separated segments, each a letter followed by letters, digits or
// underscores ("com.tumbleward.kids"); at most 255 characters.
bool isPackageName(std::string_view id);
// True for the links a game may hand to openUrl: "http" or "https" with a host name (no user name or password,
// nothing a shell would read specially), or a store page "market://", "bazaar://" or "myket://" followed by
// "details?id=" and a package name.
bool isOpenableUrl(const std::string& url);
// The address without user name and password, for logs.
std::string redactUrl(const std::string& url);

}  // namespace tw
