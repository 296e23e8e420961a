#pragma once
// A device for game tests that records what the game asks of it and grants every permission but reminders,
// which wait for a grown-up as on a phone.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/settings.h"

namespace twtest {

class StubPlatform : public tw::Platform {
public:
    struct ResolutionRequest {
        int width, height;
        bool fullScreen;
    };
    int width = 1080, height = 1920;
    std::vector<ResolutionRequest> resolutionRequests;
    std::vector<std::string> opened;
    bool remindersAllowed = false;
    tw::Settings settingsValue;  // a test may turn the grown-up gate off here

    void openUrl(const std::string& url) override { opened.push_back(url); }
    void showToast(const std::string&, double) override {}
    void scheduleNotification(int, const std::string&, const std::string&, tw::LocalDateTime) override {}
    void cancelNotification(int) override {}
    bool notificationsAllowed() const override { return remindersAllowed; }
    void setNotificationsAllowed(bool allowed) override { remindersAllowed = allowed; }
    std::string gallery;              // "" = no pictures folder
    std::filesystem::path dataDir;    // "" = no data folder
    std::string galleryFolder() const override { return gallery; }
    std::filesystem::path dataFolder() const override { return dataDir; }
    std::string applicationId() const override { return "org.example.doctor"; }
    const tw::Settings& settings() const override { return settingsValue; }
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    float screenDpi() const override { return 96; }
    void setScreenResolution(int w, int h, bool full) override { resolutionRequests.push_back({w, h, full}); }
    void keepScreenAwake(bool) override {}
    tw::PermissionState checkPermission(const std::string& name) const override {
        if (name == tw::kNotificationPermission)
            return remindersAllowed ? tw::PermissionState::Granted : tw::PermissionState::ShouldAsk;
        return tw::PermissionState::Granted;
    }
    tw::PermissionState requestPermission(const std::string& name) override { return checkPermission(name); }
    void quit() override {}
};

}  // namespace twtest
