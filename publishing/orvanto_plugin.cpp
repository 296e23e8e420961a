/*
 * Keeps one ad plugin alive for the whole run, decides when an ad is due and fetches the network
 * weights. awake claims the single place in AdsRunState and turns later copies away; start relies
 * on that claim, listens for scene changes and begins the downloads; onDestroy undoes both. The
 * interstitial calls raise run-wide counters, the cadence functions judge the count, and
 * adsAllowedIn has the last word on the scene. Weights pass from the server through a digit check
 * into the key-value store, and ShowVideo reads them back from there at each draw.
 */
#include "publishing/orvanto_plugin.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/store/kv_store.h"
#include "game/shell/rewarded_video.h"
#include "game/variants/variant_table.h"
#include "game/variants/store_keys.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace tw::publishing {

// The state belongs to the world and not to a plugin, so the counters do not start over when the
// plugin node is replaced.
AdsRunState& adsRunState(World& world) { return world.state<AdsRunState>(); }

bool IsNumeric(std::string_view input) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!input.empty() && blank(input.front())) input.remove_prefix(1);
    while (!input.empty() && blank(input.back())) input.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so one plus is taken off here; a second one is
    // refused on the next line.
    if (!input.empty() && input.front() == '+') input.remove_prefix(1);
    if (input.empty() || input.front() == '+') return false;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), value);
    // Both tests are needed: the error code catches text that is no number or does not fit 32
    // bits, and the end position catches trailing characters, as in "12a".
    return ec == std::errc() && end == input.data() + input.size();
}

bool isWeightsText(std::string_view text) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // IsNumeric allows blanks and a sign, so the first three characters are tested on their own: "
    // 123" and "-123" are numeric but no weights. The size test comes before the indexing and
    // keeps it in range.
    return IsNumeric(text) && text.size() > 2 && digit(text[0]) && digit(text[1]) && digit(text[2]);
}

std::array<int, 3> networkWeights(std::string_view stored) {
    if (!isWeightsText(stored)) stored = OrvantoPlugin::kDefaultWeights;
    // Only the first three digits count: "235" and "2359" both give 2, 3, 5. The fallback text has
    // passed no check here, so kDefaultWeights itself must start with three digits.
    return {stored[0] - '0', stored[1] - '0', stored[2] - '0'};
}

// With n = 15 the plain cadence is due at calls 15, 30 and 45. One after another it is due at 15
// and 45 but not at 30, where 30 / 15 = 2 leaves no remainder of 1; fullScreenDue takes that
// place.
bool interstitialDue(int count, int n, bool oneAfterAnother) {
    if (n == 0) return false;
    if (!oneAfterAnother) return count % n == 0;
    // Single precision as the counters were always compared: with this the video falls on the odd multiples.
    return count == n || std::fmod(float(count) / float(n), 2.0f) == 1.0f;
}

bool fullScreenDue(int count, int n, int rate, bool oneAfterAnother) {
    // One after another with n = 15 gives m = 30, so the full-screen ad falls on the even
    // multiples that interstitialDue leaves free, as long as both counters advance together.
    // Otherwise rate alone decides. The product is formed as long long so that a large n cannot
    // overflow.
    long long m = oneAfterAnother ? 2LL * n : rate;
    return m != 0 && count % m == 0;
}

bool adsAllowedIn(std::string_view scene, int buildIndex) {
    // A negative position is not refused here; such a scene is judged by its name below.
    if (buildIndex >= 0 && buildIndex <= 1) return false;  // the start-up scenes
    for (game::GameId g : game::kAllGames) {
        const game::SceneNames& n = game::variant(g).scenes;
        if (scene == n.level || scene == n.splash || scene == n.loading) return false;
    }
    return true;
}

// The quoted names are separate from the C++ ones, so renaming a member leaves its registered name
// as it was.
void OrvantoPlugin::describe(TypeBuilder<OrvantoPlugin>& t) {
    t.field("useMyket", &OrvantoPlugin::useMyket)
        .field("interstitialPerSceneNumber", &OrvantoPlugin::interstitialPerSceneNumber)
        .field("fullScreenBannerRate", &OrvantoPlugin::fullScreenBannerRate)
        .field("oneAfterAnother", &OrvantoPlugin::oneAfterAnother)
        .field("hasReward", &OrvantoPlugin::hasReward)
        .field("ourAdsBannerUse", &OrvantoPlugin::ourAdsBannerUse)
        .field("ourAdsBannerUrl", &OrvantoPlugin::ourAdsBannerUrl)
        .field("ourAdsBannerScenes", &OrvantoPlugin::ourAdsBannerScenes)
        .field("ourAdsBannerDownloaded", &OrvantoPlugin::ourAdsBannerDownloaded)
        .field("ourAdsBannerImageUrl", &OrvantoPlugin::ourAdsBannerImageUrl)
        .field("ourAdsIconUse", &OrvantoPlugin::ourAdsIconUse)
        .field("ourAdsIconUrl", &OrvantoPlugin::ourAdsIconUrl)
        .field("ourAdsIconScenes", &OrvantoPlugin::ourAdsIconScenes)
        .field("ourAdsIconDownloaded", &OrvantoPlugin::ourAdsIconDownloaded)
        .field("ourAdsIconImageUrl", &OrvantoPlugin::ourAdsIconImageUrl)
        .field("ourAdsFullScreenUse", &OrvantoPlugin::ourAdsFullScreenUse)
        .field("ourAdsFullScreenUrl", &OrvantoPlugin::ourAdsFullScreenUrl)
        .field("ourAdsFullScreenDownloaded", &OrvantoPlugin::ourAdsFullScreenDownloaded)
        .field("ourAdsFullScreenImageUrl", &OrvantoPlugin::ourAdsFullScreenImageUrl)
        .field("adsWeightUrl", &OrvantoPlugin::adsWeightUrl)
        .op("ShowVideo", &OrvantoPlugin::ShowVideo)
        .op("ShowInterstitial", &OrvantoPlugin::ShowInterstitial)
        .op("ShowFullScreenInterstitial", &OrvantoPlugin::ShowFullScreenInterstitial)
        .op("RewardVideo", &OrvantoPlugin::RewardVideo)
        .op("SetScreenPortrait", &OrvantoPlugin::SetScreenPortrait)
        .op("SetOurAdsBanner", &OrvantoPlugin::SetOurAdsBanner)
        .op("SetOurAdsIcon", &OrvantoPlugin::SetOurAdsIcon)
        .op("SetOurAdsFullScreen", &OrvantoPlugin::SetOurAdsFullScreen)
        .op("OurAdsBannerShow", &OrvantoPlugin::OurAdsBannerShow)
        .op("OurAdsBannerHide", &OrvantoPlugin::OurAdsBannerHide)
        .op("OurAdsIconShow", &OrvantoPlugin::OurAdsIconShow)
        .op("OurAdsIconHide", &OrvantoPlugin::OurAdsIconHide)
        .op("OurAdsShowFullScreen", &OrvantoPlugin::OurAdsShowFullScreen)
        .op("OurAdsHideFullScreen", &OrvantoPlugin::OurAdsHideFullScreen);
}

OrvantoPlugin* OrvantoPlugin::USE(World& world) {
    OrvantoPlugin* p = adsRunState(world).use.get();
    // A plugin already destroyed counts as none, so a new one can take its place in awake.
    return p && !p->destroyed() ? p : nullptr;
}

void OrvantoPlugin::awake() {
    World& w = world();
    AdsRunState& st = adsRunState(w);
    // The place is tested before anything is claimed, so a second copy leaves the live plugin, its
    // provider and its settings untouched.
    if (OrvantoPlugin* live = USE(w); live && live != this) {
        log::info("The ad layer already runs; '", node().path(), "' removed");
        w.destroy(&node());
        return;
    }
    st.use = this;
    w.dontDestroyOnLoad(&node());
    if (Platform* p = Platform::of(w)) {
        // A square screen counts as landscape. portrait() compares for exact equality, so
        // overlayAspect_ may hold only one of these two constants.
        overlayAspect_ = p->screenHeight() > p->screenWidth() ? kPortraitAspect : kLandscapeAspect;
        // The build's store flavour decides, so a plugin made in code opens the same store as the settings say.
        if (p->settings().storeFlavour == "myket") useMyket = true;
    }
    // No network is wired, so a rewarded video is never available; the draw still runs where one would play.
    game::setRewardedVideoProvider(w, [ref = Ref<OrvantoPlugin>(this)](World&, std::function<void()>) {
        if (OrvantoPlugin* p = ref.get()) p->ShowVideo(true);
        return false;
    });
}

void OrvantoPlugin::start() {
    World& w = world();
    // A copy turned away in awake stops here and so adds no listener and starts no download.
    if (node().destroyPending() || USE(w) != this) return;
    lastScene_ = w.activeSceneName();
    // This listener holds a bare this, unlike the download callbacks, so onDestroy has to remove
    // it before the plugin goes away.
    sceneListener_ = w.addSceneLoadedListener([this](const std::string& scene) { activeSceneChanged(scene); });
    SetAdsWeight();
    SetOurAdsBanner();
    SetOurAdsIcon();
    SetOurAdsFullScreen();
}

// Also has to work for a copy that never started: its request numbers are 0 and its listener is
// -1, so those steps are skipped.
void OrvantoPlugin::onDestroy() {
    World& w = world();
    if (HttpClient* http = w.http()) {
        if (weightsRequest_ != 0) http->cancel(weightsRequest_);
        for (Slot& s : slots_)
            if (s.request != 0) http->cancel(s.request);
    }
    weightsRequest_ = 0;
    for (Slot& s : slots_) s.request = 0;
    if (sceneListener_ >= 0) w.removeSceneLoadedListener(sceneListener_);
    sceneListener_ = -1;
    AdsRunState& st = adsRunState(w);
    // Only the live plugin gives up the place and the provider; without this test a removed copy
    // would switch off the one still running.
    if (st.use.get() == this) {
        st.use = nullptr;
        game::setRewardedVideoProvider(w, nullptr);
    }
}


void OrvantoPlugin::SetScreenPortrait(bool isPortrait) {
    overlayAspect_ = isPortrait ? kPortraitAspect : kLandscapeAspect;
    log::info("Ads: screen ", isPortrait ? "portrait" : "landscape");
}

// Only an address that starts with '/' is joined to the server; others come back unchanged.
// Slashes at the end of the server setting are dropped, so the join has exactly one.
std::string OrvantoPlugin::houseAdsUrl(const std::string& address) const {
    if (address.empty() || address.front() != '/') return address;
    Platform* p = Platform::of(world());
    if (!p || p->settings().houseAdsServer.empty()) return address;
    std::string base = p->settings().houseAdsServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + address;
}

void OrvantoPlugin::SetAdsWeight() {
    if (weightsAsked_) return;
    // Set before the request and never cleared, so a failure is not retried. It also keeps a
    // second call from adding the application id to adsWeightUrl again, since the field itself is
    // rewritten below.
    weightsAsked_ = true;
    World& w = world();
    adsWeightUrl = houseAdsUrl(adsWeightUrl);
    if (adsWeightUrl.find("http") == std::string::npos) return;
    Platform* p = Platform::of(w);
    HttpClient* http = w.http();
    if (!p || !http) {
        log::info("Ads weights: no ", p ? "HTTP client" : "platform", "; the stored weights stay");
        return;
    }
    adsWeightUrl += p->applicationId();
    weightsRequest_ = http->get(adsWeightUrl, p->settings().httpTimeout,
                                [ref = Ref<OrvantoPlugin>(this)](const HttpResult& r) {
                                    if (OrvantoPlugin* self = ref.get()) self->weightsArrived(r);
                                });
}

void OrvantoPlugin::weightsArrived(const HttpResult& r) {
    weightsRequest_ = 0;
    if (!r.success) {
        log::warn("Ads weights download failed: ", escapeForLog(r.error));
        return;
    }
    // The weights steer which network plays; a reply that is not weights (an error page, a captive portal's
    // login page) would be read as 1, 1, 1 at every draw, so it is refused and the weights known so far stay.
    if (r.body.size() > kMaxWeightsReply || !isWeightsText(r.body)) {
        log::warn("Ads weights: the reply from '", redactUrl(adsWeightUrl), "' (", r.body.size(),
                  " bytes) is not three digits; the stored weights stay");
        return;
    }
    KeyValueStore* store = world().store();
    if (!store) return;
    // The checked text is stored whole and networkWeights picks out the digits at each draw, so
    // new weights count from the next draw on.
    store->setString(game::keys::kAdsWeight, r.body);
    store->save();
}

int OrvantoPlugin::ShowVideo(bool isRewardedVideo) {
    World& w = world();
    std::string stored = kDefaultWeights;
    if (KeyValueStore* s = w.store()) stored = s->getString(game::keys::kAdsWeight, kDefaultWeights);
    auto [a, b, c] = networkWeights(stored);
    // Weights 2, 3, 5 give a draw from 0 to 9. If the store is missing or has no weights, the
    // default text gives 0 to 2.
    int r = w.random().range(0, a + b + c);
    log::info("Ads: network draw ", r, " of ", a + b + c, " for ", isRewardedVideo ? "a rewarded video" : "an interstitial",
              "; no network is wired, no video shown");
    return r;
}

void OrvantoPlugin::ShowInterstitial() {
    AdsRunState& st = adsRunState(world());
    // Counted before the test, so the first call is number 1. An interstitial that falls due in a
    // scene without ads is dropped, not postponed: with an interval of 15, one missed at 15 comes
    // next at 30.
    ++st.countChangeScene;
    log::info("countChangeScene : ", st.countChangeScene);
    if (!interstitialDue(st.countChangeScene, interstitialPerSceneNumber, oneAfterAnother)) return;
    // The count goes on, but no interstitial interrupts a treatment or the start of the game.
    if (!adsAllowedIn(world().activeSceneName(), world().activeSceneBuildIndex())) {
        log::info("Ads: no interstitial in scene '", world().activeSceneName(), "'");
        return;
    }
    ShowVideo(false);
}

void OrvantoPlugin::ShowFullScreenInterstitial() {
    AdsRunState& st = adsRunState(world());
    // A counter of its own, raised on every call whether or not the scene allows an ad. At the
    // default rate of 8, calls 8, 16 and 24 are due.
    ++st.countChangeSceneForFullScreen;
    log::info("countChangeSceneForFullScreen : ", st.countChangeSceneForFullScreen);
    if (fullScreenDue(st.countChangeSceneForFullScreen, interstitialPerSceneNumber, fullScreenBannerRate,
                      oneAfterAnother) &&
        adsAllowedIn(world().activeSceneName(), world().activeSceneBuildIndex()))
        ShowFullScreenBanner();
}

void OrvantoPlugin::RewardVideo() {
    // The live plugin's hasReward decides, even when the call reaches another instance; without a
    // live plugin there is no message.
    OrvantoPlugin* use = USE(world());
    if (use && use->hasReward) MakeToast(kThanks, 1);
}

void OrvantoPlugin::MakeToast(const std::string& message, int time) {
    // The phone's two toast lengths: code 1 is the long one.
    if (Platform* p = Platform::of(world())) p->showToast(message, time == 1 ? 3.5 : 2.0);
}

}  // namespace tw::publishing

TW_REGISTER_AS(tw::publishing::OrvantoPlugin, "OrvantoPlugin")
