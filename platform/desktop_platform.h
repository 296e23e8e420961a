#pragma once
// The platform on a desktop: a real window, or headless for tests and automation. Headless runs never reach
// outside the data folder: links are only recorded, the gallery is a folder inside the data folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notification_store.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace tw {

class Toast;

struct DesktopPlatformOptions {
    bool headless = false;
    std::filesystem::path dataDir;  // notifications.json lives here; headless: also the gallery
    Settings settings;
    float dpi = 96;
};

class DesktopPlatform : public Platform {
public:
    DesktopPlatform(World& world, DesktopPlatformOptions options);
    ~DesktopPlatform() override;

    void openUrl(const std::string& url) override;
    void showToast(const std::string& text, double seconds = 2.5) override;
    void scheduleNotification(int id, const std::string& title, const std::string& text, LocalDateTime fireAt) override;
    void cancelNotification(int id) override;
    bool notificationsAllowed() const override { return notificationsAllowed_; }
    void setNotificationsAllowed(bool allowed) override;  // kept in permissions.json in the data folder
    // Shows the reminders whose time has come when reminders are allowed, drops them unseen otherwise; the
    // frame loop calls it. Returns the ones shown.
    std::vector<PendingNotification> deliverDue(const LocalDateTime& now);
    std::string galleryFolder() const override;
    std::filesystem::path dataFolder() const override { return options_.dataDir; }
    std::string cacheFolder() const override;
    std::string applicationId() const override { return options_.settings.applicationId; }
    const Settings& settings() const override { return options_.settings; }
    int screenWidth() const override;
    int screenHeight() const override;
    float screenDpi() const override { return options_.dpi; }
    void setScreenResolution(int width, int height, bool fullScreen) override;
    void keepScreenAwake(bool on) override;
    PermissionState checkPermission(const std::string& name) const override;
    PermissionState requestPermission(const std::string& name) override;
    void quit() override;

    // What a run asked of the device, for the headless driver and tests.
    const std::vector<std::string>& openedUrls() const { return opened_; }
    const std::vector<PendingNotification>& pendingNotifications() const { return notifications_.pending(); }
    struct Resolution {
        int width = 0, height = 0;
        bool fullScreen = false;
    };
    std::optional<Resolution> requestedResolution() const { return resolution_; }
    bool screenAwake() const { return awake_; }
    void setDpi(float dpi) { options_.dpi = dpi; }
    bool headless() const { return options_.headless; }

private:
    std::filesystem::path permissionsFile() const;
    void loadPermissions();

    World& world_;
    DesktopPlatformOptions options_;
    NotificationStore notifications_;
    std::vector<std::string> opened_;
    std::optional<Resolution> resolution_;
    bool awake_ = false;
    bool notificationsAllowed_ = false;
    std::unique_ptr<Toast> toast_;
};

}  // namespace tw
