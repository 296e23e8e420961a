/*
 * Exercises the advertising plugin inside a real World whose store, platform and HTTP client are
 * test-owned. A test builds an AdsWorld, changes its settings or store, then enters a scene;
 * entering is what starts the plugin and, if a house-ads server is configured, its weights
 * download, so that setup has to come first. Results are read back from captured log lines,
 * recorded toasts, the run state or the store. The download tests add a loopback HTTP server whose
 * handler runs on another thread and shares the reply and the list of requested paths with the
 * test under a mutex.
 */
#include "publishing/orvanto_plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/store/kv_store.h"
#include "game/shell/rewarded_video.h"
#include "game/variants/store_keys.h"
#include "publishing/runtime_permissions.h"
#include "support/loopback_server.h"
#include "support/scene_set.h"
#include "support/stub_platform.h"

namespace tw::publishing {
namespace {

constexpr double kFrame = 1.0 / 60;

// A device that keeps the toasts it was asked for and answers permissions from a table.
class AdsPlatform : public twtest::StubPlatform {
public:
    struct Toast {
        std::string text;
        double seconds;
    };
    std::vector<Toast> toasts;
    std::map<std::string, PermissionState> answers;  // missing: granted
    std::vector<std::string> requested;

    void showToast(const std::string& text, double seconds) override { toasts.push_back({text, seconds}); }
    // Looks the name up without inserting it, so a permission that a test does not list counts as
    // granted and a table needs only the exceptions.
    PermissionState checkPermission(const std::string& name) const override {
        auto it = answers.find(name);
        return it == answers.end() ? PermissionState::Granted : it->second;
    }
    // Records the name and then gives the same answer as checkPermission. Asking changes nothing
    // in the table, so a Denied or ShouldAsk entry stays that way after a request.
    PermissionState requestPermission(const std::string& name) override {
        requested.push_back(name);
        return checkPermission(name);
    }
};

// A world whose every scene holds a plugin node, as each game's first scene does.
class AdsWorld {
public:
    // The services receive plain pointers to this object's own members, while the unique_ptr keeps
    // ownership of the store. An AdsWorld therefore has to stay where it was built for as long as
    // its world is used.
    AdsWorld() : store(KeyValueStore::inMemory()) {
        world.services().store = store.get();
        world.services().platform = &platform;
        world.services().http = &http;
        world.setSceneSource(&scenes);
        // Each scene gets a root named after it, and all but "Empty" also get a fresh plugin node.
        // Entering a second scene thus produces a duplicate for the plugin to deal with, while
        // "Empty" shows whether the earlier instance survives by itself.
        scenes.build = [this](World& w, const std::string& name) {
            w.createNode(name + "Root");
            if (name != "Empty") w.createNode("OrvantoPlugin").add<OrvantoPlugin>();
            return true;
        };
    }
    // Loads the scene, runs one frame and returns the world's current instance, which may come
    // from an earlier scene. The result of USE is dereferenced unchecked, so "Empty" can only be
    // entered once another scene has supplied a plugin.
    OrvantoPlugin& enter(const std::string& scene = "A") {
        world.loadSceneNow(scene);
        world.step(kFrame);
        return *OrvantoPlugin::USE(world);
    }
    // Leaves out nodes already marked for destruction, so a duplicate that has removed itself but
    // is still among the roots is not counted. Only root nodes are examined.
    int livePlugins() const {
        int n = 0;
        for (auto& r : world.roots())
            if (r->get<OrvantoPlugin>() && !r->destroyPending()) ++n;
        return n;
    }

    World world;
    std::unique_ptr<KeyValueStore> store;
    HttpClient http;
    AdsPlatform platform;
    twtest::SceneSet scenes{"First", "Loader", "A", "B", "Empty", "HospitalLevel"};
};

// Both rules are pure functions of the call count. Normally videos fall on multiples of n and
// full-screen ads on multiples of rate, so call 120 would be due for both. With alternation both
// follow n: at n = 15, calls 15, 45 and 75 are videos and 30, 60 and 90 full-screen ads, and the
// rate of 8 plays no part. An interval of 0 means never and -1 means every call.
TEST(AdsFacadeTest, CadenceCountsCallsAndAlternatesVideosWithFullScreenAds) {
    struct Case {
        const char* what;
        int n, rate;
        bool oneAfterAnother;
        std::set<int> videos, fullScreens;  // calls 1 to 90 that are due
    };
    // Builds the multiples of step up to 90, the same range the loop below counts through.
    auto every = [](int step) {
        std::set<int> s;
        for (int c = step; c <= 90; c += step) s.insert(c);
        return s;
    };
    const Case cases[] = {
        {"defaults", 15, 8, false, {15, 30, 45, 60, 75, 90}, every(8)},
        {"one after another", 15, 8, true, {15, 45, 75}, {30, 60, 90}},
        {"interval 0 never", 0, 0, false, {}, {}},
        {"interval 0 never, alternating", 0, 8, true, {}, {}},
        {"interval -1 always", -1, 1, false, every(1), every(1)},
        {"interval 1 alternating", 1, 8, true, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37,
                                                  39, 41, 43, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69, 71,
                                                  73, 75, 77, 79, 81, 83, 85, 87, 89},
         every(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int> videos, fullScreens;
        for (int count = 1; count <= 90; ++count) {
            if (interstitialDue(count, c.n, c.oneAfterAnother)) videos.insert(count);
            if (fullScreenDue(count, c.n, c.rate, c.oneAfterAnother)) fullScreens.insert(count);
        }
        EXPECT_EQ(videos, c.videos);
        EXPECT_EQ(fullScreens, c.fullScreens);
    }
}

// Fourteen calls in scene A and one in B reach the default interval of 15 only if the count
// outlives the scene change. The second pass builds a new world and expects 15 again, which would
// fail if the count were kept per process. Full-screen calls have a counter of their own, which
// stands at 1 after its first call.
TEST(AdsFacadeTest, CountersRunAcrossScenesAndStartAtZeroInEveryRun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        AdsWorld a;
        log::Capture lines;
        OrvantoPlugin& p = a.enter();
        for (int i = 0; i < 14; ++i) p.ShowInterstitial();
        EXPECT_FALSE(lines.contains("network draw"));
        a.enter("B");  // the scene's own plugin node goes; the counters stay
        OrvantoPlugin::USE(a.world)->ShowInterstitial();
        EXPECT_TRUE(lines.contains("countChangeScene : 15"));
        EXPECT_TRUE(lines.contains("network draw"));
        OrvantoPlugin::USE(a.world)->ShowFullScreenInterstitial();
        EXPECT_TRUE(lines.contains("countChangeSceneForFullScreen : 1"));
        EXPECT_EQ(adsRunState(a.world).countChangeScene, 15);
        // The count belongs to the run state and is not written to the store, so a later run
        // cannot pick it up.
        EXPECT_FALSE(a.store->hasKey("countChangeScene"));
    }
}

TEST(AdsFacadeTest, NoInterstitialAtStartUpOrInTheMiddleOfATreatment) {
    struct Case {
        const char* scene;
        int buildIndex;
        bool allowed;
    };
    const Case cases[] = {
        {"First", 0, false},        {"Loader", 1, false},           {"HospitalMainScene", 5, true},
        {"HospitalLevel", 9, false}, {"DentistLevel", 20, false},   {"FootDoctorLevel", 40, false},
        {"DentistSplash", 15, false}, {"Loading", 3, false},        {"EarDoctorMapScene", 30, true},
    };
    for (const Case& c : cases) EXPECT_EQ(adsAllowedIn(c.scene, c.buildIndex), c.allowed) << c.scene;

    AdsWorld a;
    log::Capture lines;
    a.enter("HospitalLevel");
    // Calls in a treatment scene still advance the counter, but the due 15th call draws no
    // network. The next 15 calls, made in scene A, bring the count to 30, which is due again and
    // is allowed there.
    for (int i = 0; i < 15; ++i) OrvantoPlugin::USE(a.world)->ShowInterstitial();
    EXPECT_TRUE(lines.contains("countChangeScene : 15"));
    EXPECT_FALSE(lines.contains("network draw"));
    a.enter("A");
    for (int i = 0; i < 15; ++i) OrvantoPlugin::USE(a.world)->ShowInterstitial();
    EXPECT_TRUE(lines.contains("network draw"));
}

TEST(AdsFacadeTest, OneLiveInstanceSurvivesEverySceneAndItsDuplicatesRemoveThemselves) {
    AdsWorld a;
    OrvantoPlugin& first = a.enter("A");
    for (const char* scene : {"B", "A", "Empty", "B"}) {
        SCOPED_TRACE(scene);
        a.enter(scene);
        // A further frame gives a duplicate time to go before the instances are compared and
        // counted.
        a.world.step(kFrame);
        EXPECT_EQ(OrvantoPlugin::USE(a.world), &first);
        EXPECT_EQ(a.livePlugins(), 1);
    }
}

// Pins the settings a plugin has when nothing configures it, including that no download is started
// without a server. The second world shows that useMyket is derived from the platform's store
// flavour.
TEST(AdsFacadeTest, NewInstanceStartsWithTheDefaultSettings) {
    AdsWorld a;
    OrvantoPlugin& p = a.enter("A");
    EXPECT_FALSE(p.useMyket);
    EXPECT_EQ(p.interstitialPerSceneNumber, 15);
    EXPECT_EQ(p.fullScreenBannerRate, 8);
    EXPECT_FALSE(p.oneAfterAnother);
    EXPECT_FALSE(p.hasReward);
    EXPECT_FALSE(p.ourAdsBannerUse || p.ourAdsIconUse || p.ourAdsFullScreenUse);
    EXPECT_EQ(p.ourAdsBannerUrl, "/ads/ads.json");
    EXPECT_EQ(p.ourAdsIconUrl, "/icon/icon.json");
    EXPECT_EQ(p.ourAdsFullScreenUrl, "/fullscreenads/fullscreenads.json");
    EXPECT_EQ(p.adsWeightUrl, "/ads/");  // no server in the default settings: left a bare path
    EXPECT_EQ(a.http.pending(), 0u);

    AdsWorld myket;
    myket.platform.settingsValue.storeFlavour = "myket";
    EXPECT_TRUE(myket.enter("A").useMyket);
}

// A width below the height gives 0.625, and anything else gives 1.6, so the square 800x800 screen
// counts as landscape.
TEST(AdsFacadeTest, OverlayAspectFollowsTheScreenShape) {
    struct Case {
        int width, height;
        float aspect;
    };
    for (const Case& c : {Case{1080, 1920, 0.625f}, Case{1920, 1080, 1.6f}, Case{800, 800, 1.6f}}) {
        AdsWorld a;
        a.platform.width = c.width;
        a.platform.height = c.height;
        OrvantoPlugin& p = a.enter();
        EXPECT_FLOAT_EQ(p.overlayAspect(), c.aspect) << c.width << "x" << c.height;
        // Asks for the opposite of the detected shape: a 1080x1920 screen is switched to landscape
        // and must then report 1.6. The explicit choice wins over the device's size.
        p.SetScreenPortrait(c.aspect != 0.625f);
        EXPECT_FLOAT_EQ(p.overlayAspect(), c.aspect == 0.625f ? 1.6f : 0.625f);
    }
}

// The whole text has to read as a 32-bit integer and its first three characters have to be digits;
// otherwise each weight is 1. " 305" and "-305" are numeric but do not start with a digit, "10" is
// too short and "99999999999" overflows. "1234" passes, and its fourth digit is ignored. "000" is
// valid and gives three zeros.
TEST(AdsFacadeTest, StoredWeightsThatAreNotThreeLeadingDigitsCountAsOneEach) {
    struct Case {
        const char* text;
        std::array<int, 3> weights;
    };
    const Case cases[] = {
        {"305", {3, 0, 5}},   {"1234", {1, 2, 3}}, {"000", {0, 0, 0}},       {"10", {1, 1, 1}},
        {"abc", {1, 1, 1}},   {"", {1, 1, 1}},     {" 305", {1, 1, 1}},      {"-305", {1, 1, 1}},
        {"30x", {1, 1, 1}},   {"305\n", {3, 0, 5}}, {"99999999999", {1, 1, 1}}, {"+305", {1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(networkWeights(c.text), c.weights) << '"' << c.text << '"';

    struct Numeric {
        const char* text;
        bool numeric;
    };
    // Spaces around the number and a single sign are accepted, but a space inside it, a lone sign
    // or a value outside the 32-bit range is not.
    for (Numeric n : {Numeric{"2147483647", true}, {"2147483648", false}, {"-2147483648", true}, {" 7 ", true},
                      {"+7", true}, {"++7", false}, {"7 7", false}, {"", false}, {"-", false}})
        EXPECT_EQ(IsNumeric(n.text), n.numeric) << '"' << n.text << '"';
}

// The draw runs from 0 to the sum of the weights minus 1: "305" gives 3 + 0 + 5 = 8, so 0 to 7.
// Missing or unusable text counts as 1 + 1 + 1 = 3. "000" sums to zero but is treated as a total
// of 1, so the draw is always 0.
TEST(AdsFacadeTest, TheDrawStaysBelowTheSumOfTheStoredWeights) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        int total;
    };
    for (Case c : {Case{"305", 8}, {nullptr, 3}, {"abc", 3}, {"000", 1}, {"900", 9}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        AdsWorld a;
        if (c.stored) a.store->setString(game::keys::kAdsWeight, c.stored);
        OrvantoPlugin& p = a.enter();
        std::set<int> seen;
        // The test needs both the lowest and the highest value to turn up. With an even draw over
        // 9 values, the chance of missing a given one in 400 tries is about 1 in 10^20, so the
        // check does not depend on luck. Both argument values are used because the range must not
        // depend on them.
        for (int i = 0; i < 400; ++i) seen.insert(p.ShowVideo(i % 2 == 0));
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), c.total - 1);
    }
}

TEST(AdsFacadeTest, AFinishedRewardedVideoThanksThePlayerOnlyWhenTheRewardIsOn) {
    for (bool hasReward : {false, true}) {
        SCOPED_TRACE(hasReward);
        AdsWorld a;
        OrvantoPlugin& p = a.enter();
        // Set after the plugin has started, so the end-of-video callbacks have to read the flag
        // when they run. Each of the three networks adds one toast when it is on.
        p.hasReward = hasReward;
        p.TapsellEndVideo();
        p.DeemaEndVideo();
        p.AdiveryEndVideo();
        ASSERT_EQ(a.platform.toasts.size(), hasReward ? 3u : 0u);
        for (auto& t : a.platform.toasts) {
            EXPECT_EQ(t.text, OrvantoPlugin::kThanks);
            EXPECT_DOUBLE_EQ(t.seconds, 3.5);  // the long toast
        }
    }
}

TEST(AdsFacadeTest, ARewardedVideoThatCannotPlayNeverRewards) {
    AdsWorld a;
    a.enter();
    bool watched = false;
    EXPECT_FALSE(game::requestRewardedVideo(a.world, [&] { watched = true; }));
    // Runs a frame so that a callback deferred to the next update would show up as well.
    a.world.step(kFrame);
    EXPECT_FALSE(watched);
    // Removes the node at once, without waiting for a frame, so USE already returns null on the
    // next line.
    a.world.destroyImmediate(&OrvantoPlugin::USE(a.world)->node());
    EXPECT_EQ(OrvantoPlugin::USE(a.world), nullptr);
    EXPECT_FALSE(game::requestRewardedVideo(a.world, [&] { watched = true; }));  // provider gone with it
    EXPECT_FALSE(watched);
}

// Denied and granted are separate questions, and ShouldAsk answers false to both. Storage combines
// two permissions: it is denied if either one is Denied and granted only if both are Granted. With
// write at ShouldAsk and read granted, both answers are therefore false.
TEST(AdsFacadeTest, PermissionsAskThePlatformAndTreatShouldAskAsNeither) {
    using P = OrvantoAndroidRuntimePermissions;
    using S = PermissionState;
    struct Case {
        const char* what;
        std::map<std::string, S> answers;
        bool cameraDenied, cameraGranted, storageDenied, storageGranted, micDenied, micGranted;
    };
    const Case cases[] = {
        {"all granted", {}, false, true, false, true, false, true},
        {"camera denied", {{P::kCamera, S::Denied}}, true, false, false, true, false, true},
        {"write storage should ask", {{P::kWriteStorage, S::ShouldAsk}}, false, false, false, false, false, true},
        {"read storage denied", {{P::kReadStorage, S::Denied}}, false, true, true, false, false, true},
        {"microphone should ask", {{P::kMicrophone, S::ShouldAsk}}, false, true, false, true, false, false},
        {"microphone denied", {{P::kMicrophone, S::Denied}}, false, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld a;
        a.platform.answers = c.answers;
        EXPECT_EQ(P::CheckDeniedCameraPermissions(a.world), c.cameraDenied);
        EXPECT_EQ(P::RequestCameraPermissions(a.world), c.cameraGranted);
        EXPECT_EQ(P::CheckDeniedStoragePermissions(a.world), c.storageDenied);
        EXPECT_EQ(P::RequestStoragePermissions(a.world), c.storageGranted);
        EXPECT_EQ(P::CheckDeniedMicrophonePermissions(a.world), c.micDenied);
        EXPECT_EQ(P::RequestMicrophonePermissions(a.world), c.micGranted);
    }
    World bare;  // no platform: nothing granted, nothing denied
    EXPECT_FALSE(P::RequestMicrophonePermissions(bare));
    EXPECT_FALSE(P::CheckDeniedMicrophonePermissions(bare));
}

// The house-ads server on a loopback port: "/ads/<application id>" answers what `reply` says.
class AdsWeightsTest : public ::testing::Test {
protected:
    // What the handler sends next: the status, the body and a wait in milliseconds before
    // answering. It stays in force for further requests until answer() replaces it.
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };

    // The route is registered before the server starts. A failed start is fatal here, so the test
    // body is skipped and does not run against a dead server.
    void SetUp() override {
        loopback_.server.Get(R"(/ads/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Reply r;
            {
                // Held only while the path is recorded and the reply copied. The delay comes after
                // the lock is released, so a slow reply does not block answer() or paths() on the
                // test thread.
                std::lock_guard lock(mutex_);
                paths_.push_back(req.path);
                r = reply_;
            }
            if (r.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
            res.status = r.status;
            res.set_content(r.body, "text/plain");
        });
        ASSERT_TRUE(loopback_.start());
    }

    void answer(Reply r) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(r);
    }
    std::vector<std::string> paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    std::string server() const { return loopback_.base(); }

    // A run whose store holds `stored` ("" = nothing) and whose settings name the loopback server; returns the
    // stored weights once the download is over.
    std::string runWith(const std::string& stored, double timeout = 5) {
        AdsWorld a;
        a.platform.settingsValue.houseAdsServer = server();
        a.platform.settingsValue.httpTimeout = timeout;
        if (!stored.empty()) a.store->setString(game::keys::kAdsWeight, stored);
        // Saves the prepared weights first, so that the dirty check below reflects only what the
        // download did to the store.
        a.store->save();
        OrvantoPlugin& p = a.enter();
        EXPECT_TRUE(p.weightsRequestPending());
        // The limit of 10 is longer than the default request timeout of 5, so even a request that
        // times out should finish within the wait.
        EXPECT_TRUE(a.http.waitFor(10));
        EXPECT_FALSE(p.weightsRequestPending());
        EXPECT_FALSE(a.store->dirty());  // a stored reply is flushed at once
        // The fallback text tells a key that was never written apart from one that holds a value.
        return a.store->getString(game::keys::kAdsWeight, "(none)");
    }

    std::mutex mutex_;
    Reply reply_;
    std::vector<std::string> paths_;
    twtest::LoopbackServer loopback_;  // last: stopped first, while the handlers' state still lives
};

// A reply is stored only with status 200, a small body and usable weights. The 404 row carries a
// valid "305" and is still refused. The oversized row is "305" plus 200 spaces, 203 characters in
// all, and is refused for its length. Accepted text is kept exactly as sent, including the leading
// zero of "021" and the line end of "305\n".
TEST_F(AdsWeightsTest, AWeightsReplyIsStoredAndAnythingElseLeavesTheStoredWeights) {
    struct Case {
        const char* what;
        Reply reply;
        std::string stored, after;
    };
    const Case cases[] = {
        {"weights", {200, "305"}, "120", "305"},
        {"first weights of the device", {200, "021"}, "", "021"},
        {"weights with a line end", {200, "305\n"}, "", "305\n"},
        {"not found", {404, "305"}, "120", "120"},
        {"server error", {500, ""}, "", "(none)"},
        {"an html page", {200, "<html>sign in</html>"}, "120", "120"},
        {"two digits", {200, "12"}, "120", "120"},
        {"empty", {200, ""}, "120", "120"},
        {"oversized", {200, "305" + std::string(200, ' ')}, "120", "120"},
        {"huge", {200, std::string(1 << 20, '7')}, "120", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.reply);
        log::Capture lines;
        EXPECT_EQ(runWith(c.stored), c.after);
        // Picks out the refused rows: the stored text is unchanged, or there was none and still is
        // none. A new row for an accepted reply needs a stored value different from the reply, or
        // it would be taken for a refusal here.
        if (c.after == c.stored || c.after == "(none)") {
            EXPECT_TRUE(lines.contains("Ads weights")) << "a refused reply is logged";
        }
    }
    for (const std::string& path : paths()) EXPECT_EQ(path, "/ads/org.example.doctor");
}

TEST_F(AdsWeightsTest, ASlowServerTimesOutAndTheStoredWeightsStay) {
    // The server waits 1.5 seconds while the client gives up after 0.3, so the valid "305" arrives
    // too late to replace "120".
    answer({200, "305", 1500});
    log::Capture lines;
    EXPECT_EQ(runWith("120", 0.3), "120");
    EXPECT_TRUE(lines.contains("Ads weights download failed"));
}

TEST_F(AdsWeightsTest, TheWeightsAreFetchedOncePerRunAndNotWithoutAServer) {
    answer({200, "305"});
    {
        AdsWorld a;
        // The extra slash must not be doubled in the request: the expected address below has a
        // single one before "ads".
        a.platform.settingsValue.houseAdsServer = server() + "/";
        OrvantoPlugin& p = a.enter("A");
        EXPECT_TRUE(a.http.waitFor(10));
        // B and A each bring another plugin node, which could start a download of its own. The
        // second wait lets such a request finish, so it would show in the path count.
        for (const char* scene : {"B", "A", "Empty"}) a.enter(scene);
        a.world.step(kFrame);
        EXPECT_TRUE(a.http.waitFor(10));
        EXPECT_EQ(p.adsWeightUrl, server() + "/ads/org.example.doctor");
        EXPECT_EQ(a.store->getString(game::keys::kAdsWeight), "305");
    }
    EXPECT_EQ(paths().size(), 1u);
    {
        AdsWorld a;  // the default settings name no server
        a.enter();
        a.world.step(kFrame);
        EXPECT_EQ(a.http.pending(), 0u);
        EXPECT_FALSE(a.store->hasKey(game::keys::kAdsWeight));
    }
    EXPECT_EQ(paths().size(), 1u);
}

// The reply is valid and would replace "120" if the plugin were still there. The 300 ms delay
// leaves time to destroy the plugin while the request is under way, and the wait then lets the
// request finish with its owner gone.
TEST_F(AdsWeightsTest, APluginGoneBeforeTheReplyLeavesTheStoreAlone) {
    answer({200, "305", 300});
    AdsWorld a;
    a.platform.settingsValue.houseAdsServer = server();
    a.store->setString(game::keys::kAdsWeight, "120");
    OrvantoPlugin& p = a.enter();
    ASSERT_TRUE(p.weightsRequestPending());
    a.world.destroyImmediate(&p.node());
    EXPECT_TRUE(a.http.waitFor(10));
    EXPECT_EQ(a.store->getString(game::keys::kAdsWeight), "120");
}

}  // namespace
}  // namespace tw::publishing
