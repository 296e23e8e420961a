/*
 * Checks the house ads from their rules up to the running overlay. The first tests call plain
 * functions that parse ad documents, build picture addresses and links, read scene masks and judge
 * content types. The rest play the game's plugin against a small HTTP server on this machine: the
 * plugin asks for a document, then for the picture it names, and shows the ad if the mask of the
 * current scene allows it. Handlers run on the server's threads, so they share the replies and the
 * list of requested paths with the test under a lock.
 */
#include "publishing/house_ads.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl/png_writer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/store/kv_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "platform/desktop_platform.h"
#include "publishing/orvanto_plugin.h"
#include "publishing/overlay_behaviours.h"
#include "support/grown_up_answer.h"
#include "support/loopback_server.h"
#include "support/scene_set.h"
#include "support/temp_dir.h"

namespace tw::publishing {
namespace {

using Clock = std::chrono::steady_clock;
// The game time given to each step, in seconds. It is fixed, so the animation does not depend on
// how fast the test runs.
constexpr double kFrame = 1.0 / 60;

TEST(HouseAdsRulesTest, DocumentsAreReadAsTextEntriesAndAnythingElseIsRefused) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<AdEntry> entries;  // empty: refused
    };
    // An object is read like a list, in order and without regard to its keys, and a missing url
    // becomes empty text while a missing icon drops the entry. The row nested just too deep has
    // seven arrays inside an object inside the list, nine levels in all. The too large row is the
    // limit filled with blanks plus two brackets, so two bytes over.
    const Case cases[] = {
        {"array", R"([{"url":"org.example.zoo","icon":"zoo.png"},{"url":"https://a.example/x","icon":"b.png"}])",
         {{"org.example.zoo", "zoo.png"}, {"https://a.example/x", "b.png"}}},
        {"object read by position", R"({"first":{"url":"org.example.a","icon":"a.png"},"second":{"icon":"b.png"}})",
         {{"org.example.a", "a.png"}, {"", "b.png"}}},
        {"numbers are text, quotes removed", R"([{"url":12,"icon":"say \"hi\".png","extra":[1]}])", {{"12", "say hi.png"}}},
        {"entries without a picture skipped", R"([{"url":"org.example.a"}, 7, {"url":"x","icon":"c.png"}])", {{"x", "c.png"}}},
        {"no entry", "[]", {}},
        {"only pictureless entries", R"([{"url":"org.example.a"}])", {}},
        {"not a list", R"("ads")", {}},
        {"malformed", R"([{"url":"a","icon":"b.png"})", {}},
        {"cut short", R"([{"url":"org.example.a","ic)", {}},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']'), {}},
        {"nested just too deep", R"([{"url":"a","icon":"b.png","x":[[[[[[[1]]]]]]]}])", {}},
        {"too large", "[" + std::string(kMaxAdDocumentBytes, ' ') + "]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        auto got = parseAdDocument(c.body, &why);
        // A refusal must also give its reason, which is what ends up being useful in a log.
        if (c.entries.empty()) {
            EXPECT_FALSE(got.has_value());
            EXPECT_FALSE(why.empty());
            continue;
        }
        ASSERT_TRUE(got.has_value()) << why;
        // Stops the test on a different length, so the index below stays valid in both lists.
        ASSERT_EQ(got->size(), c.entries.size());
        for (size_t i = 0; i < got->size(); ++i) {
            EXPECT_EQ((*got)[i].url, c.entries[i].url);
            EXPECT_EQ((*got)[i].icon, c.entries[i].icon);
        }
    }
}

TEST(HouseAdsRulesTest, PicturesLiveNextToTheirDocumentUnlessTheyNameAnAddress) {
    // The picture's name takes the place of the last part of the document's address.
    EXPECT_EQ(pictureAddress("http://h:1/ads/ads.json", "zoo.png"), "http://h:1/ads/zoo.png");
    EXPECT_EQ(pictureAddress("http://h:1/ads/ads.json", "https://cdn.example/z.jpg"), "https://cdn.example/z.jpg");
}

TEST(HouseAdsRulesTest, ATapOpensOnlyAWebLinkOrTheStorePageOfAPackage) {
    struct Case {
        const char* url;
        bool myket;
        const char* opens;  // nullptr: nothing
    };
    // A dotted package name becomes a store link, with the flag choosing between the two stores,
    // while web addresses pass through unchanged. The refused rows include "http" in the wrong
    // place, blanks, shell characters and a name without a dot, so a check for a mere substring
    // would not be enough.
    const Case cases[] = {
        {"org.example.zoo", false, "bazaar://details?id=org.example.zoo"},
        {"org.example.zoo", true, "myket://details?id=org.example.zoo"},
        {"https://apps.example/zoo?x=1", false, "https://apps.example/zoo?x=1"},
        {"http://apps.example/", true, "http://apps.example/"},
        {"intent://http.example#Intent;end", false, nullptr},
        {"file:///etc/http", false, nullptr},
        {"https://apps.example/a b", false, nullptr},
        {"https://apps.example/$(reboot)", false, nullptr},
        {"zoo", false, nullptr},
        {"org.example.zoo;rm", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto got = adLink(c.url, c.myket);
        if (!c.opens) {
            EXPECT_FALSE(got.has_value()) << *got;
        } else {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.opens);
        }
    }
}

// The build position picks one character: '1' shows, and another character such as 'x' hides. A
// position outside the mask gives no answer, which differs from false, so the caller can tell a
// missing place from a hidden ad. In "0110" the valid positions are 0 to 3.
TEST(HouseAdsRulesTest, TheMaskCharacterOfTheBuildPositionDecides) {
    EXPECT_EQ(maskShows("0110", 0), false);
    EXPECT_EQ(maskShows("0110", 1), true);
    EXPECT_EQ(maskShows("0110", 2), true);
    EXPECT_EQ(maskShows("0110", 3), false);
    EXPECT_EQ(maskShows("01x0", 2), false);
    EXPECT_EQ(maskShows("0110", 4), std::nullopt);
    EXPECT_EQ(maskShows("0110", -1), std::nullopt);
}

TEST(HouseAdsRulesTest, ContentTypesOfDocumentsAndPictures) {
    // Parameters after the semicolon, such as the charset, do not count.
    EXPECT_TRUE(isDocumentType("application/json; charset=utf-8"));
    EXPECT_TRUE(isDocumentType("text/plain"));
    EXPECT_FALSE(isDocumentType("text/html"));
    EXPECT_FALSE(isDocumentType(""));
    EXPECT_TRUE(isPictureType("image/png"));
    EXPECT_TRUE(isPictureType("image/jpeg"));
    EXPECT_FALSE(isPictureType("image/svg+xml"));
    EXPECT_FALSE(isPictureType("text/html"));
}

TEST(OverlayBehavioursTest, TheIconRocksAndPulsesWithinItsBounds) {
    World world;
    Node& n = world.createNode("Icon");
    auto& anim = n.add<OurAdsIconAnimation>();
    world.step(kFrame);
    // Start values far outside the real range, so that the first sample replaces them.
    float minAngle = 1e9f, maxAngle = -1e9f, minScale = 1e9f, maxScale = -1e9f;
    // 2000 steps of a sixtieth of a second are about 33 seconds of animation, enough to sample
    // many positions.
    for (int i = 0; i < 2000; ++i) {
        world.step(kFrame);
        float a = n.localRotation();
        minAngle = std::min(minAngle, a);
        maxAngle = std::max(maxAngle, a);
        // The first 200 frames, a little over three seconds, are left out, because the starting
        // scale of 1.1 lies above the range that is measured.
        if (i > 200) {  // once it has come down from its first 1.1
            minScale = std::min(minScale, n.localScale().x);
            maxScale = std::max(maxScale, n.localScale().x);
        }
    }
    EXPECT_GE(minAngle, -0.5f);
    EXPECT_LE(maxAngle, 10.0f);
    // The upper bound alone would also hold for an icon that stands still; this shows that it
    // really swings out.
    EXPECT_GT(maxAngle, 9.0f);
    EXPECT_NEAR(minScale, 0.95f, 0.02f);
    EXPECT_NEAR(maxScale, 1.05f, 0.02f);
    EXPECT_NE(anim.currentScale, 1.0f);
}

// --- The overlay against a real server on loopback -----------------------------------------------------------

std::string encodeTestPng(int w, int h) {
    // Three bytes per pixel, and 200 in every first one, so the picture is plain dark red.
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200;
    // The encoder writes to a FILE, so the bytes go through a temporary file that disappears when
    // it is closed.
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(f && encodePng(f, rgb.data(), w, h, size_t(w) * 3));
    // After writing, the file position is the length of the picture, so it has to be read before
    // the rewind.
    std::string out(size_t(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

// A PNG header alone that claims 20000 x 20000 pixels.
std::string hugePngHeader() {
    std::string s = encodeTestPng(2, 2);
    // Writes a number with its highest byte first, as PNG stores it: 20000 becomes the bytes 0, 0,
    // 78, 32.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (24 - 8 * i));
    };
    // The signature takes 8 bytes and the first chunk's length and type another 8, so the width
    // starts at byte 16 and the height at byte 20.
    put(16, 20000);
    put(20, 20000);
    return s;
}

// Packs n zero bytes as gzip. Zeros shrink about a thousandfold, so 64 MiB travel as roughly 64
// KiB and the size shows only when a client unpacks them.
std::string gzipOfZeros(size_t n) {
    std::string zeros(n, '\0');
    // The bound is meant for zlib's own wrapper; the extra 32 bytes leave room for the larger gzip
    // header and trailer, so a single deflate call can finish.
    uLongf size = compressBound(uLong(n)) + 32;
    std::string out(size, '\0');
    z_stream z{};
    // 31 is the largest window, 15, plus 16, which asks for a gzip wrapper in place of the zlib
    // one.
    deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = uInt(n);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(size);
    deflate(&z, Z_FINISH);
    // Cuts the buffer down to the bytes actually written.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A port that accepts connections into its backlog and never answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one. getsockname reads back which
        // one it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // There is no call to accept: the system completes the connection by itself, so a client
        // connects successfully and then waits for a reply that does not come. If a step fails,
        // the port stays 0.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// How a body is sent: complete, one byte at a time, without end, or cut off before the promised
// length.
enum class Mode { Whole, Trickle, Endless, Short };

// Tests fill this by position, so the order of the fields matters. A redirect has to write out the
// mode to reach location, and a packed reply has to write out both to reach encoding.
struct Reply {
    int status = 200;
    std::string type = "application/json";
    std::string body;
    Mode mode = Mode::Whole;
    std::string location = {};  // for a redirect
    std::string encoding = {};
};

// Runs a loopback server whose replies a test can replace by path. A path without a reply gets
// 404.
class HouseAdsServerTest : public ::testing::Test {
protected:
    // Seconds. Short, because each faulty case may have to wait for it up to twice.
    static constexpr double kTimeout = 0.6;

    // Sets up good replies for the three kinds of ad. They differ on purpose: the icon's picture
    // lies in a subfolder, and the full-screen document is an object sent as plain text.
    void SetUp() override {
        replies_["/ads/ads.json"] = {200, "application/json", R"([{"url":"org.example.zoo","icon":"banner.png"}])"};
        replies_["/ads/banner.png"] = {200, "image/png", encodeTestPng(96, 16)};
        replies_["/icon/icon.json"] = {200, "application/json",
                                       R"([{"url":"https://apps.example/icon","icon":"pic/icon.png"}])"};
        replies_["/icon/pic/icon.png"] = {200, "image/png", encodeTestPng(24, 24)};
        replies_["/fullscreenads/fullscreenads.json"] = {200, "text/plain", R"({"a":{"url":"org.example.big","icon":"f.png"}})"};
        replies_["/fullscreenads/f.png"] = {200, "image/png", encodeTestPng(40, 60)};
        // One handler takes every GET request, and serve looks the path up. The replies are in
        // place before the server starts.
        loopback_.server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
        ASSERT_TRUE(loopback_.start());
    }

    // Runs on a server thread for each request. It notes the path even if there is no reply for
    // it, and copies the reply so that sending does not need the lock.
    void serve(const httplib::Request& req, httplib::Response& res) {
        Reply r;
        {
            // Held for the lookup alone. If it were kept while a body trickles out, other requests
            // and the test's own calls to set and paths would wait.
            std::lock_guard lock(mutex_);
            paths_.push_back(req.path);
            auto it = replies_.find(req.path);
            if (it == replies_.end()) {
                res.status = 404;
                return;
            }
            r = it->second;
        }
        res.status = r.status;
        if (!r.location.empty()) res.set_header("Location", r.location);
        if (!r.encoding.empty()) res.set_header("Content-Encoding", r.encoding);
        // The slow bodies ask this between pieces, so they end soon after the test sets stopping_.
        auto alive = [this] { return !stopping_.load(); };
        switch (r.mode) {
            case Mode::Whole:
                res.set_content(r.body, r.type);
                break;
            case Mode::Trickle:  // one byte a second
                res.set_chunked_content_provider(r.type, [alive, body = r.body](size_t offset, httplib::DataSink& sink) {
                    // The second is slept in ten parts, so a stop is noticed after about a tenth
                    // of a second.
                    for (int i = 0; i < 10 && alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    // Returning false ends the reply. offset counts the bytes already sent and so
                    // is also the index of the next one.
                    if (!alive() || offset >= body.size()) return false;
                    return sink.write(body.data() + offset, 1);
                });
                break;
            case Mode::Endless:
                res.set_chunked_content_provider(r.type, [alive](size_t, httplib::DataSink& sink) {
                    // Blanks are valid between JSON tokens, so the content does not give the fault
                    // away and the client has to stop on size or time.
                    static const std::string block(16 * 1024, ' ');
                    return alive() && sink.write(block.data(), block.size());
                });
                break;
            case Mode::Short:  // promises more than it sends, then hangs up
                // Announces ten times the body's length. The first call sends the whole body, and
                // the second, at an offset above 0, breaks off.
                res.set_content_provider(r.body.size() * 10, r.type,
                                         [body = r.body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset > 0) return false;
                                             return sink.write(body.data(), body.size());
                                         });
                break;
        }
    }

    // Runs before the members are destroyed, so handlers still sending a body give up before the
    // server is taken down.
    void TearDown() override { stopping_ = true; }

    // Replaces the reply for later requests; one that is already being sent goes on with its own
    // copy.
    void set(const std::string& path, Reply r) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(r);
    }
    std::vector<std::string> paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }

    // A run of the game with the plugin prefab, the real assets and a headless desktop.
    struct Run {
        // Sets the services before the scene and the prefab are loaded, because the plugin finds
        // its store, platform and network client through the world. The world gets plain pointers;
        // the Run owns the objects behind them.
        explicit Run(const std::string& server)
            : store(KeyValueStore::inMemory()), assets(AssetLibrary::defaultRoot()), http(limits()) {
            DesktopPlatformOptions o;
            o.headless = true;
            o.dataDir = data.path();
            o.settings.houseAdsServer = server;
            o.settings.httpTimeout = kTimeout;
            platform = std::make_unique<DesktopPlatform>(world, o);
            world.services().store = store.get();
            world.services().assets = &assets;
            world.services().platform = platform.get();
            world.services().http = &http;
            // Whatever its name, a scene holds just a canvas, so anything else on screen comes
            // from the plugin.
            scenes.build = [](World& w, const std::string&) {
                w.createUiNode("Canvas").add<Canvas>();
                return true;
            };
            world.setSceneSource(&scenes);
            world.loadSceneNow("Start");
            Node* n = assets.instantiatePrefab(world, "Publishing/OrvantoPlugin");
            // Null if the prefab cannot be made, which a test has to check before it uses the
            // plugin.
            plugin = n ? n->get<OrvantoPlugin>() : nullptr;
            if (plugin) {
                // Masks are read by build position. The banner's has its '1' at position 2, which
                // is Menu; the icon's has it at 3, which is Map, and has no place for Extra at 4.
                plugin->ourAdsBannerScenes = "00100";
                plugin->ourAdsIconScenes = "0001";  // one short: position 4 hides
            }
        }
        static HttpLimits limits() {
            HttpLimits l;
            l.connectTimeout = kTimeout;
            l.totalTimeout = kTimeout;
            return l;
        }
        // Frames as the game runs them, until nothing is pending; the longest frame in seconds.
        double playUntilQuiet(double limit = 5) {
            // Polls and steps at least once, because the requests go out during a step and nothing
            // is pending before it. The time limit ends the loop if a request should hang.
            double longest = 0;
            auto end = Clock::now() + std::chrono::duration<double>(limit);
            do {
                auto t0 = Clock::now();
                http.poll();
                world.step(kFrame);
                // Measured before the sleep, so the figure covers the frame's own work, including
                // any wait on the network.
                longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } while (http.pending() > 0 && Clock::now() < end);
            return longest;
        }
        // The step after loading gives the plugin a frame in which to react to the new scene.
        void enter(const std::string& scene) {
            world.loadSceneNow(scene);
            world.step(kFrame);
        }
        // An overlay that does not exist counts as not shown.
        bool shown(HouseAd k) const { return plugin->overlay(k) && plugin->overlay(k)->activeSelf(); }

        twtest::TempDir data{"house-ads"};
        World world;
        std::unique_ptr<KeyValueStore> store;
        AssetLibrary assets;
        HttpClient http;
        std::unique_ptr<DesktopPlatform> platform;
        // The order of the names gives the build positions, from Start at 0 to HospitalLevel at 5.
        // Moving a name changes what the two masks mean.
        twtest::SceneSet scenes{"Start", "Loader", "Menu", "Map", "Extra", "HospitalLevel"};
        OrvantoPlugin* plugin = nullptr;
    };

    // Guards replies_ and paths_, which the test and the server's threads both use.
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> paths_;
    // Atomic, since handlers read it without taking the lock.
    std::atomic<bool> stopping_{false};
    twtest::LoopbackServer loopback_;  // last: stopped first
};

TEST_F(HouseAdsServerTest, GoodDocumentsPutTheAdsWhereTheMasksSayAndATapPassesTheGateFirst) {
    Run run(loopback_.base());
    ASSERT_NE(run.plugin, nullptr);
    run.playUntilQuiet();
    OrvantoPlugin& p = *run.plugin;
    EXPECT_TRUE(p.ourAdsBannerDownloaded);
    EXPECT_TRUE(p.ourAdsIconDownloaded);
    EXPECT_TRUE(p.ourAdsFullScreenDownloaded);
    // The document names "pic/icon.png", which is resolved against the document's own folder.
    EXPECT_EQ(p.ourAdsIconImageUrl, loopback_.url("/icon/pic/icon.png"));
    const std::vector<std::string> asked = paths();
    for (const char* path : {"/ads/ads.json", "/ads/banner.png", "/icon/icon.json", "/icon/pic/icon.png",
                             "/fullscreenads/fullscreenads.json", "/fullscreenads/f.png"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), path), asked.end()) << path;

    struct Step {
        const char* scene;
        bool banner, icon;
    };
    log::Capture lines;
    // Menu is visited twice to see the banner come back after scenes that hide it. Loader, at
    // position 1, has a '0' in both masks, while Extra has a '0' in one and no place in the other.
    for (const Step& s : {Step{"Menu", true, false}, Step{"Map", false, true}, Step{"Extra", false, false},
                          Step{"Loader", false, false}, Step{"Menu", true, false}}) {
        SCOPED_TRACE(s.scene);
        run.enter(s.scene);
        EXPECT_EQ(run.shown(HouseAd::Banner), s.banner);
        EXPECT_EQ(run.shown(HouseAd::Icon), s.icon);
        EXPECT_FALSE(run.shown(HouseAd::FullScreen)) << "only on request";
    }
    // Entering Extra finds the icon's mask too short and must say so once, not on each frame.
    EXPECT_EQ(std::count_if(lines.lines().begin(), lines.lines().end(),
                            [](const std::string& l) { return l.find("has no place for build position") != l.npos; }),
              1);
    EXPECT_TRUE(lines.contains("Scenes: Map, Extra"));

    // The picture is on the button, from a file the game wrote, with the "Ad" badge beside it.
    Node* button = p.adButton(HouseAd::Banner);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->get<Image>()->sprite.name, "house_ads/banner-1");
    EXPECT_NE(button->parent()->childNamed("AdBadge"), nullptr);

    // The tap first brings up the grown-up gate. The link opens only after the right answer, and
    // exactly once.
    button->get<Button>()->click();
    EXPECT_TRUE(run.platform->openedUrls().empty()) << "nothing opens before the gate";
    ASSERT_TRUE(twtest::answerGrownUpGate(run.world));
    ASSERT_EQ(run.platform->openedUrls().size(), 1u);
    EXPECT_EQ(run.platform->openedUrls()[0], "bazaar://details?id=org.example.zoo");

    p.OurAdsShowFullScreen();
    EXPECT_TRUE(run.shown(HouseAd::FullScreen));
    // Entering a level hides a full-screen ad that is already open, and the second request shows
    // that a new one is refused there as well.
    run.enter("HospitalLevel");
    EXPECT_FALSE(run.shown(HouseAd::FullScreen)) << "not in a treatment";
    p.OurAdsShowFullScreen();
    EXPECT_FALSE(run.shown(HouseAd::FullScreen));
}

TEST_F(HouseAdsServerTest, ASceneChangeBeforeTheDownloadEndsWaitsForItAndTheSceneThenDecides) {
    Run run(loopback_.base());
    run.world.step(kFrame);  // the requests go out
    run.enter("Menu");
    // The scene has been entered but the picture is not there yet. Once the download ends, the
    // mask is applied to the scene that is then current, so Menu gets the banner and not the icon.
    EXPECT_FALSE(run.shown(HouseAd::Banner));
    run.playUntilQuiet();
    EXPECT_TRUE(run.shown(HouseAd::Banner));
    EXPECT_FALSE(run.shown(HouseAd::Icon));
}

TEST_F(HouseAdsServerTest, WithoutAServerNothingIsAskedAndNothingShows) {
    Run run("");
    // A short limit is enough, as nothing should be pending after the first frame.
    run.playUntilQuiet(0.2);
    run.enter("Menu");
    run.enter("Map");
    EXPECT_EQ(run.http.pending(), 0u);
    EXPECT_TRUE(paths().empty());
    for (HouseAd k : {HouseAd::Banner, HouseAd::Icon, HouseAd::FullScreen}) EXPECT_FALSE(run.shown(k));
    run.plugin->OurAdsShowFullScreen();
    EXPECT_FALSE(run.shown(HouseAd::FullScreen));
}

TEST_F(HouseAdsServerTest, EveryFaultEndsWithinItsTimeOutShowsNothingAndThePlayGoesOn) {
    // Lives until the end of the test, so its port keeps accepting during the case that uses it.
    SilentPort silent;
    std::string refused;
    {
        // Started and then destroyed, which leaves an address where nobody listens any more, so
        // connections to it are refused.
        twtest::LoopbackServer closed;
        ASSERT_TRUE(closed.start());
        refused = closed.base();
    }
    const std::string doc = R"([{"url":"org.example.zoo","icon":"banner.png"}])";
    struct Case {
        const char* what;
        std::string server;  // "" = the fixture server
        std::string path;
        Reply reply;
    };
    // A row changes either the server or one reply. With an empty path the good replies stay as
    // they are, and with an empty server the fixture's own is used.
    const std::vector<Case> cases = {
        {"refused", refused, "", {}},
        {"accepted and silent", silent.base(), "", {}},
        {"one byte a second", "", "/ads/ads.json", {200, "application/json", doc, Mode::Trickle}},
        {"endless body", "", "/ads/ads.json", {200, "application/json", "", Mode::Endless}},
        {"short body", "", "/ads/ads.json", {200, "application/json", doc, Mode::Short}},
        {"not found", "", "/ads/ads.json", {404, "application/json", doc}},
        {"server error", "", "/ads/ads.json", {500, "application/json", doc}},
        {"redirect loop", "", "/ads/ads.json", {302, "text/plain", "", Mode::Whole, "/ads/ads.json"}},
        {"redirect to another scheme", "", "/ads/ads.json", {302, "text/plain", "", Mode::Whole, "file:///etc/passwd"}},
        {"gzip bomb", "", "/ads/ads.json", {200, "application/json", gzipOfZeros(64u << 20), Mode::Whole, "", "gzip"}},
        {"wrong content type", "", "/ads/ads.json", {200, "text/html", doc}},
        {"malformed JSON", "", "/ads/ads.json", {200, "application/json", R"([{"url":"org.example.zoo",)"}},
        {"deeply nested JSON", "", "/ads/ads.json", {200, "application/json", std::string(30000, '[') + std::string(30000, ']')}},
        {"picture not a picture", "", "/ads/banner.png", {200, "image/png", "<html>hello</html>"}},
        {"picture 20000 x 20000", "", "/ads/banner.png", {200, "image/png", hugePngHeader()}},
        {"picture as a web page", "", "/ads/banner.png", {200, "text/html", encodeTestPng(8, 8)}},
        {"picture cut short", "", "/ads/banner.png", {200, "image/png", encodeTestPng(64, 64), Mode::Short}},
    };
    // Kept so that each round starts from good replies and then breaks one of them. No run exists
    // yet, so no request is using the map at this point.
    const Reply goodDoc = replies_["/ads/ads.json"], goodPicture = replies_["/ads/banner.png"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("/ads/ads.json", goodDoc);
        set("/ads/banner.png", goodPicture);
        if (!c.path.empty()) set(c.path, c.reply);
        log::Capture lines;
        Run run(c.server.empty() ? loopback_.base() : c.server);
        // Leaves the banner as the one ad that is fetched. Its document and its picture are the
        // two requests that the time limit below allows for.
        run.plugin->ourAdsIconUse = run.plugin->ourAdsFullScreenUse = false;
        run.enter("Menu");  // the banner's scene
        auto t0 = Clock::now();
        double longestFrame = run.playUntilQuiet();
        // With a time-out of 0.6 seconds the limit below comes to 2.7 seconds.
        double took = std::chrono::duration<double>(Clock::now() - t0).count();
        EXPECT_EQ(run.http.pending(), 0u);
        // Each of the two requests ends within its own time-out; the slack is for a loaded machine.
        EXPECT_LT(took, 2 * kTimeout + 1.5);
        // Well below the time-out of 0.6 seconds, so a frame that sat through a request would be
        // caught.
        EXPECT_LT(longestFrame, 0.25) << "a frame waited on the network";
        EXPECT_FALSE(run.plugin->ourAdsBannerDownloaded);
        EXPECT_FALSE(run.shown(HouseAd::Banner));
        EXPECT_EQ(run.plugin->houseAdLink(HouseAd::Banner), "");
        EXPECT_TRUE(lines.contains("House ads: the banner")) << "the refusal is logged";
        // Coming back to the banner's scene must not bring up an ad that was never fetched.
        run.enter("Map");
        run.enter("Menu");
        EXPECT_FALSE(run.shown(HouseAd::Banner));
        EXPECT_EQ(run.world.activeSceneName(), "Menu");
    }
}

TEST_F(HouseAdsServerTest, AServerStoppedMidRunFreezesNothingAndTheBannerRetriesWhenAskedToShow) {
    set("/ads/ads.json", {200, "application/json", R"([{"url":"org.example.zoo","icon":"banner.png"}])", Mode::Trickle});
    // At one byte a second the document would take far longer than the time-out, so the download
    // is still under way when the server goes.
    Run run(loopback_.base());
    run.enter("Menu");
    run.world.step(kFrame);
    // Set before stop, so that a handler in the middle of its body gives up and does not hold up
    // the server's shutdown.
    stopping_ = true;
    loopback_.stop();
    double longest = run.playUntilQuiet();
    EXPECT_LT(longest, 0.25);
    EXPECT_FALSE(run.plugin->ourAdsBannerDownloaded);
    // Asking for the banner after a failed download has to start a new one at once, which is why
    // pending is checked before another frame runs.
    run.plugin->OurAdsBannerShow();
    EXPECT_TRUE(run.plugin->houseAdPending(HouseAd::Banner)) << "a show request starts the download again";
    // The server is still gone, so the new attempt fails as well and the banner stays hidden.
    run.playUntilQuiet();
    EXPECT_FALSE(run.shown(HouseAd::Banner));
}

}  // namespace
}  // namespace tw::publishing
