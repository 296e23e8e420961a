#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/log.h"
#include "platform/desktop_platform.h"
#include "platform/notification_store.h"
#include "platform/settings.h"
#include "platform/xdg_dirs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Settings, DefaultsNeedNoServer) {
    tw::Settings s;
    EXPECT_TRUE(s.houseAdsServer.empty());
    EXPECT_TRUE(s.adServiceHost.empty());
    EXPECT_EQ(s.storePageUrl("com.a.b"), "bazaar://details?id=com.a.b");
}

TEST(Settings, FileProblemsAreLoggedAndDefaultsKept) {
    struct Case {
        std::string text;
        std::string logPart;  // "" = nothing logged
        std::function<void(const tw::Settings&)> check;
    };
    std::vector<Case> cases = {
        {R"({"applicationId": "com.x.y", "storeFlavour": "myket", "houseAdsServer": "http://127.0.0.1:8080",
             "httpTimeout": 3.5, "logLevel": "debug"})",
         "",
         [](const tw::Settings& s) {
             EXPECT_EQ(s.applicationId, "com.x.y");
             EXPECT_EQ(s.storePageUrl("q"), "myket://details?id=q");
             EXPECT_EQ(s.houseAdsServer, "http://127.0.0.1:8080");
             EXPECT_DOUBLE_EQ(s.httpTimeout, 3.5);
         }},
        {"{not json", "is not a JSON object", [](const tw::Settings& s) { EXPECT_EQ(s.storeFlavour, "bazaar"); }},
        {"[1, 2]", "is not a JSON object", [](const tw::Settings&) {}},
        {"", "is not a JSON object", [](const tw::Settings&) {}},
        {R"({"colour": "red", "applicationId": "com.ok"})", "unknown key 'colour'",
         [](const tw::Settings& s) { EXPECT_EQ(s.applicationId, "com.ok"); }},
        {R"({"storeFlavour": "apple"})", "'storeFlavour' expected",
         [](const tw::Settings& s) { EXPECT_EQ(s.storeFlavour, "bazaar"); }},
        {R"({"houseAdsServer": "ftp://x"})", "'houseAdsServer' expected",
         [](const tw::Settings& s) { EXPECT_TRUE(s.houseAdsServer.empty()); }},
        {R"({"httpTimeout": -1})", "'httpTimeout' expected",
         [](const tw::Settings& s) { EXPECT_DOUBLE_EQ(s.httpTimeout, 10); }},
        {R"({"httpTimeout": "10"})", "'httpTimeout' expected", [](const tw::Settings&) {}},
        {R"({"applicationId": "com.x; rm -rf"})", "'applicationId' expected",
         [](const tw::Settings& s) { EXPECT_EQ(s.applicationId, "com.tumbleward.kids"); }},
        {R"({"applicationId": "kids"})", "'applicationId' expected",
         [](const tw::Settings& s) { EXPECT_EQ(s.applicationId, "com.tumbleward.kids"); }},
        {R"({"applicationId": "com..kids"})", "'applicationId' expected", [](const tw::Settings&) {}},
        {R"({"adServiceHost": "evil host/x"})", "'adServiceHost' expected", [](const tw::Settings&) {}},
        {R"({"grownUpGate": false})", "", [](const tw::Settings& s) { EXPECT_FALSE(s.grownUpGate); }},
        {R"({"grownUpGate": "off"})", "'grownUpGate' expected true or false",
         [](const tw::Settings& s) { EXPECT_TRUE(s.grownUpGate); }},
        // A number too large for a double costs its own key only, and the message names that key.
        {R"({"storeFlavour": "myket", "httpTimeout": 1e999, "applicationId": "com.ok"})",
         "'httpTimeout' holds a number too large",
         [](const tw::Settings& s) {
             EXPECT_EQ(s.storeFlavour, "myket");
             EXPECT_EQ(s.applicationId, "com.ok");
             EXPECT_DOUBLE_EQ(s.httpTimeout, 10);
         }},
        {R"({"partnerMarker": {"a": [-2E+400]}, "httpTimeout": -1e999, "logLevel": "error"})",
         "'partnerMarker' holds a number too large",
         [](const tw::Settings& s) {
             EXPECT_EQ(s.logLevel, "error");
             EXPECT_DOUBLE_EQ(s.httpTimeout, 10);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        tw::log::Capture cap;
        tw::Settings s = tw::Settings::parse(c.text, "s.json");
        if (c.logPart.empty()) {
            EXPECT_TRUE(cap.lines().empty());
        } else {
            EXPECT_TRUE(cap.contains(c.logPart)) << (cap.lines().empty() ? "" : cap.lines()[0]);
        }
        c.check(s);
    }
}

TEST(Settings, ValuesNeverReachTheLog) {
    tw::log::Capture cap;
    tw::Settings::parse(R"({"houseAdsServer": "http://user:hunter2@host", "partnerMarker": 5})", "s.json");
    for (auto& l : cap.lines()) EXPECT_EQ(l.find("hunter2"), std::string::npos) << l;
}

// A settings file is read up to its limit and no further; "Settings read from" is said only of a file that was.
TEST(Settings, FileIsReadWithinItsLimit) {
    twtest::TempDir tmp("tw-platform");
    const fs::path& dir = tmp.path();
    const std::string object = R"({"storeFlavour": "myket"})";
    struct Case {
        std::string name;
        std::string bytes;  // written to a file of that name; "" with an absolute name: that path as it is
        std::string logPart;
        bool read;
    };
    const Case cases[] = {
        {"good.json", object, "Settings read from", true},
        {"at-limit.json", object + std::string((1u << 20) - object.size(), ' '), "Settings read from", true},
        {"over-limit.json", object + std::string((1u << 20) - object.size() + 1, ' '), "larger than 1 MiB", false},
        {"/dev/zero", "", "larger than 1 MiB", false},
        {"broken.json", "{\"storeFlavour\": ", "is not a JSON object", false},
        {"", "", "cannot be read", false},  // the folder itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = c.name.starts_with("/") ? fs::path(c.name) : dir / c.name;
        if (!c.name.starts_with("/") && !c.name.empty()) std::ofstream(file, std::ios::binary) << c.bytes;
        tw::log::Capture cap;
        tw::Settings s = tw::Settings::load(file);
        EXPECT_TRUE(cap.contains(c.logPart)) << (cap.lines().empty() ? "" : cap.lines()[0]);
        EXPECT_EQ(cap.contains("Settings read from"), c.read);
        EXPECT_EQ(s.storeFlavour, c.read ? "myket" : "bazaar");
    }
}

TEST(Settings, MissingFileGivesDefaults) {
    tw::log::Capture cap;
    tw::Settings s = tw::Settings::load("/nonexistent/settings.json");
    EXPECT_TRUE(cap.contains("cannot be read"));
    EXPECT_EQ(s.applicationId, "com.tumbleward.kids");
}

TEST(Platform, OpenableUrls) {
    struct Case {
        std::string url;
        bool ok;
    };
    std::vector<Case> cases = {
        {"http://example.org", true},
        {"HTTPS://example.org/a?b=c", true},
        {"market://details?id=com.a", true},
        {"bazaar://details?id=com.a", true},
        {"myket://details?id=com.a", true},
        {"file:///etc/passwd", false},
        {"javascript://alert(1)", false},
        {"http://", false},
        {"https:///path", false},
        {"market://", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"example.org", false},
        {"", false},
        // Store pages: only "details?id=" and a package name.
        {"MARKET://details?id=com.a", true},
        {"myket://details?id=ir.kids.doctor_2", true},
        {"market://details?id=", false},
        {"market://details?id=com", false},
        {"market://details?id=com.1kids", false},
        {"market://details?id=com..kids", false},
        {"market://details?id=com.a;reboot", false},
        {"bazaar://details?id=com.a$(id)", false},
        {"market://details?id=com.a&referrer=x", false},
        {"market://search?q=doctor", false},
        // Web links: a host name, no user name or password, nothing a shell reads specially.
        {"https://user:secret@example.org/", false},
        {"https://user@example.org", false},
        {"https://example.org/p?mail=a@b", true},
        {"https://example.org:8080/x", true},
        {"https://example.org:port/", false},
        {"https://-example.org", false},
        {"https://exa`mple.org", false},
        {"https://example.org/a|b", false},
        {"https://example.org/'x'", false},
        {"https://example.org/\r\nOpen URL: x", false},
        {"https://ex\xc3\xa4mple.org", false},
    };
    for (auto& c : cases) EXPECT_EQ(tw::isOpenableUrl(c.url), c.ok) << c.url;
    EXPECT_EQ(tw::redactUrl("https://me:secret@host/p?q"), "https://***@host/p?q");
    EXPECT_EQ(tw::redactUrl("https://host/p?mail=a@b"), "https://host/p?mail=a@b");
}

TEST(Platform, ARefusedLinkCannotForgeALogLine) {
    tw::World world;
    tw::DesktopPlatformOptions o;
    o.headless = true;
    tw::DesktopPlatform p(world, o);
    tw::log::Capture cap;
    p.openUrl("https://example.org/\r\nOpen URL: market://details?id=com.evil\x1b[2J\\");
    EXPECT_TRUE(p.openedUrls().empty());
    ASSERT_EQ(cap.lines().size(), 1u);
    const std::string& line = cap.lines()[0];
    EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
    EXPECT_NE(line.find("example.org/\\r\\nOpen URL: market://details?id=com.evil\\x1b[2J\\\\"), std::string::npos)
        << line;
    EXPECT_EQ(tw::escapeForLog("tab\there\x7f"), "tab\\there\\x7f");
}

// Reminders are kept as scheduled; only a grown-up's allowing lets them show.
TEST(Platform, RemindersShowOnlyOnceAllowedAndTheAnswerIsKept) {
    twtest::TempDir tmp("tw-permission");
    tw::World world;
    tw::DesktopPlatformOptions o;
    o.headless = true;
    o.dataDir = tmp.path();
    const tw::LocalDateTime at{2026, 1, 2, 10, 0, 0};
    {
        tw::DesktopPlatform p(world, o);
        EXPECT_FALSE(p.notificationsAllowed());
        EXPECT_EQ(p.requestPermission(tw::kNotificationPermission), tw::PermissionState::ShouldAsk);
        EXPECT_FALSE(p.notificationsAllowed()) << "only the parents' corner allows reminders";
        p.scheduleNotification(11223310, "Tumbleward", "Come back!", at);
        EXPECT_EQ(p.pendingNotifications().size(), 1u);  // scheduled as ever
        tw::log::Capture cap;
        EXPECT_TRUE(p.deliverDue(at.addSeconds(1)).empty());
        EXPECT_TRUE(cap.contains("Notification 11223310 not shown"));
        EXPECT_TRUE(p.pendingNotifications().empty());  // dropped unseen, as a phone does

        p.setNotificationsAllowed(true);
        p.scheduleNotification(11223310, "Tumbleward", "Come back!", at.addDays(1));
        EXPECT_TRUE(p.deliverDue(at.addDays(1).addSeconds(-1)).empty());  // not yet due
        ASSERT_EQ(p.pendingNotifications().size(), 1u);
        auto shown = p.deliverDue(at.addDays(1));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Come back!");
        EXPECT_TRUE(cap.contains("Notification 11223310 shown"));
        EXPECT_TRUE(p.pendingNotifications().empty());
    }
    // The next run remembers the answer, and a withdrawn one too.
    {
        tw::DesktopPlatform again(world, o);
        EXPECT_TRUE(again.notificationsAllowed());
        EXPECT_EQ(again.checkPermission(tw::kNotificationPermission), tw::PermissionState::Granted);
        again.setNotificationsAllowed(false);
    }
    EXPECT_FALSE(tw::DesktopPlatform(world, o).notificationsAllowed());

    // A damaged answer allows nothing.
    for (const char* text : {"{\"notifications\": 1}", "not json", "[]"}) {
        SCOPED_TRACE(text);
        std::ofstream(tmp.path() / "permissions.json") << text;
        tw::log::Capture cap;
        EXPECT_FALSE(tw::DesktopPlatform(world, o).notificationsAllowed());
        EXPECT_TRUE(cap.contains("is malformed"));
    }
}

TEST(Platform, HeadlessRecordsLinksAndKeepsNotificationsInTheDataFolder) {
    twtest::TempDir tmp("tw-platform");
    const fs::path& dir = tmp.path();
    tw::World world;
    world.camera().setScreenSize(540, 960);
    tw::DesktopPlatformOptions o;
    o.headless = true;
    o.dataDir = dir;
    {
        tw::DesktopPlatform p(world, o);
        tw::log::Capture cap;
        p.openUrl("market://details?id=com.a");
        p.openUrl("file:///etc/passwd");
        ASSERT_EQ(p.openedUrls().size(), 1u);
        EXPECT_TRUE(cap.contains("Open URL: market://details?id=com.a"));
        EXPECT_TRUE(cap.contains("Open URL refused"));

        tw::LocalDateTime at{2026, 1, 2, 10, 0, 0};
        p.scheduleNotification(11223310, "Doctor", "Come back!", at);
        p.scheduleNotification(11223310, "Doctor", "Come back soon!", at.addDays(1));  // replaces
        p.scheduleNotification(7, "Other", "x", at);
        p.cancelNotification(7);
        ASSERT_EQ(p.pendingNotifications().size(), 1u);
        EXPECT_EQ(p.pendingNotifications()[0].text, "Come back soon!");
        EXPECT_EQ(p.galleryFolder(), (dir / "Pictures").string() + "/");
        EXPECT_EQ(p.screenWidth(), 540);
        EXPECT_EQ(p.requestPermission("android.permission.CAMERA"), tw::PermissionState::Granted);
        p.quit();
        EXPECT_TRUE(world.quitRequested());
    }
    // The next run finds the reminder again.
    tw::DesktopPlatform again(world, o);
    ASSERT_EQ(again.pendingNotifications().size(), 1u);
    EXPECT_EQ(again.pendingNotifications()[0].fireAt.format(), "2026-01-03 10:00:00");
}

TEST(NotificationStore, MalformedFilesAreLoggedAndSkipped) {
    struct Case {
        std::string text;
        size_t kept;
        std::string logPart;
    };
    std::vector<Case> cases = {
        {R"({"notifications": [{"id": 1, "title": "t", "text": "x", "fireAt": "2026-01-01 10:00:00"}]})", 1, ""},
        {"garbage", 0, "is malformed"},
        {R"({"notifications": 5})", 0, "is malformed"},
        {R"({"notifications": [{"id": 1, "title": "t", "text": "x", "fireAt": "tomorrow"}, 3,
             {"id": 2, "title": "t", "text": "x", "fireAt": "2026-01-01 10:00:00"},
             {"id": 99999999999, "title": "t", "text": "x", "fireAt": "2026-01-01 10:00:00"}]})",
         1, "entry 1 is malformed"},
    };
    for (auto& c : cases) {
        tw::log::Capture cap;
        auto list = tw::NotificationStore::parse(c.text, "n.json");
        EXPECT_EQ(list.size(), c.kept) << c.text;
        if (!c.logPart.empty()) {
            EXPECT_TRUE(cap.contains(c.logPart)) << c.text;
        }
    }
    std::vector<tw::PendingNotification> one = {{5, "a \"b\"", "ü", {2026, 3, 4, 5, 6, 7}}};
    EXPECT_EQ(tw::NotificationStore::parse(tw::NotificationStore::serialize(one), "x"), one);
}

TEST(XdgDirs, PicturesFromUserDirs) {
    struct Case {
        std::string text, expected;
    };
    std::vector<Case> cases = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/kid/Pictures"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/kid/Bilder"},
        {"XDG_PICTURES_DIR=\"/data/photos\"\n", "/data/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/kid/My \"Pics\""},
        {"XDG_PICTURES_DIR=relative\n", ""},
        {"XDG_PICTURES_DIR=\"relative/dir\"\n", ""},
        {"XDG_PICTURES_DIRX=\"/x\"\n", ""},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(tw::picturesDirFromUserDirs(c.text, "/home/kid"), c.expected) << c.text;
}

// Where a saved picture's copy goes: $XDG_PICTURES_DIR, else the user-dirs file, else ~/Pictures; headless runs
// keep it in their data folder. The folder always ends in a separator, so a folder name joins it cleanly.
TEST(XdgDirs, TheGalleryFolderOfEachKindOfRun) {
    twtest::TempDir tmp("tw-xdg");
    tmp.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    struct Case {
        const char* what;
        bool headless;
        const char* xdgPictures;  // nullptr: unset
        const char* configHome;   // nullptr: unset (~/.config, which holds no file here)
        const char* home;         // nullptr: unset
        std::string expected;
    };
    const std::string home = (tmp / "home").string(), config = (tmp / "config").string();
    const Case cases[] = {
        {"the variable", false, "/srv/photos", config.c_str(), home.c_str(), "/srv/photos/"},
        {"the variable with its separator", false, "/srv/photos/", nullptr, home.c_str(), "/srv/photos/"},
        {"the user-dirs file", false, nullptr, config.c_str(), home.c_str(), home + "/Bilder/"},
        {"neither: ~/Pictures", false, nullptr, nullptr, home.c_str(), home + "/Pictures/"},
        {"no home at all: no gallery", false, nullptr, nullptr, nullptr, ""},
        {"headless: the data folder's", true, "/srv/photos", config.c_str(), home.c_str(),
         (tmp / "data/Pictures").string() + "/"},
    };
    auto keep = [](const char* name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name)) return std::string(v);
        return std::nullopt;
    };
    const char* names[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = keep(names[i]);
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("XDG_PICTURES_DIR", c.xdgPictures);
        set("XDG_CONFIG_HOME", c.configHome);
        set("HOME", c.home);
        tw::World world;
        tw::DesktopPlatformOptions o;
        o.headless = c.headless;
        o.dataDir = tmp / "data";
        EXPECT_EQ(tw::DesktopPlatform(world, o).galleryFolder(), c.expected);
    }
    for (int i = 0; i < 3; ++i) set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

}  // namespace
