#pragma once
// The publishing layer's one entry point, alive for the whole run across every game and scene: the ad settings,
// the ad-network weights fetched from the house-ads server, the interstitial cadence and the thank-you after a
// rewarded video. The outside networks' entry points are kept as the places where a network would be attached;
// none is linked, so each is a no-op and no network video, banner or interstitial is ever shown.
//
// The house-ads overlays hang below the plugin's node (children 3, 4 and 5: banner, full screen, icon).
//
// Nothing here sends anything that identifies the player: the only request names the application.
// The layer is a library of its own (TW_PUBLISHING=OFF leaves it out); games reach it only through
// game/shell/rewarded_video.h.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace tw {
struct HttpResult;
}

namespace tw::publishing {

class OrvantoPlugin;

// Run-wide state: the live instance and the cadence counters (never stored; 0 in every run).
struct AdsRunState {
    Ref<OrvantoPlugin> use;
    int countChangeScene = 0;
    int countChangeSceneForFullScreen = 0;
};
AdsRunState& adsRunState(World& world);

// True when the text reads as a 32-bit integer (surrounding blanks and a sign allowed).
bool IsNumeric(std::string_view input);
// A numeric text of three or more characters starting with three digits.
bool isWeightsText(std::string_view text);
// The three network weights in a stored weights text; anything but a numeric text of three or more characters
// starting with three digits gives 1, 1, 1.
std::array<int, 3> networkWeights(std::string_view stored);
// The cadence: whether call `count` of ShowInterstitial shows a video interstitial, and whether call `count` of
// ShowFullScreenInterstitial shows a full-screen ad. An interval of 0 is never due.
bool interstitialDue(int count, int perSceneNumber, bool oneAfterAnother);
bool fullScreenDue(int count, int perSceneNumber, int fullScreenBannerRate, bool oneAfterAnother);

// Whether an interstitial may show in a scene: never in the start-up scenes (build positions 0 and 1), a game's
// loading or splash scene, or a treatment.
bool adsAllowedIn(std::string_view scene, int buildIndex);

class OrvantoPlugin : public Behaviour {
    TW_COMPONENT(OrvantoPlugin)
public:
    static constexpr const char* kThanks = "از شما سپاسگذاریم";
    static constexpr const char* kDefaultWeights = "111";
    // A weights reply is three digits; anything longer than this is not one and is refused unread.
    static constexpr size_t kMaxWeightsReply = 64;
    static constexpr float kPortraitAspect = 0.625f, kLandscapeAspect = 1.6f;

    // Settings. An address that starts with '/' is a path on the house-ads server of the settings file; with
    // no server configured it stays a bare path and nothing is requested.
    bool useMyket = false;
    int interstitialPerSceneNumber = 15;
    int fullScreenBannerRate = 8;
    bool oneAfterAnother = false;
    bool hasReward = false;
    bool ourAdsBannerUse = false;
    std::string ourAdsBannerUrl = "/ads/ads.json";
    std::string ourAdsBannerScenes;
    bool ourAdsBannerDownloaded = false;
    std::string ourAdsBannerImageUrl;
    bool ourAdsIconUse = false;
    std::string ourAdsIconUrl = "/icon/icon.json";
    std::string ourAdsIconScenes;
    bool ourAdsIconDownloaded = false;
    std::string ourAdsIconImageUrl;
    bool ourAdsFullScreenUse = false;
    std::string ourAdsFullScreenUrl = "/fullscreenads/fullscreenads.json";
    bool ourAdsFullScreenDownloaded = false;
    std::string ourAdsFullScreenImageUrl;
    std::string adsWeightUrl = "/ads/";

    static void describe(TypeBuilder<OrvantoPlugin>& t);
    // The live instance; nullptr before the first plugin node or when the build has none.
    static OrvantoPlugin* USE(World& world);

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The overlay cameras' aspect for the screen's shape, and the orientation asked for last.
    float overlayAspect() const { return overlayAspect_; }
    void SetScreenPortrait(bool isPortrait);
    bool portrait() const { return overlayAspect_ == kPortraitAspect; }

    // Ads. ShowVideo returns the draw (0 <= r < a + b + c, 0 when the weights add up to 0); with no network
    // wired nothing is shown.
    int ShowVideo(bool isRewardedVideo);
    void ShowInterstitial();
    void ShowFullScreenInterstitial();
    void RewardVideo();
    void MakeToast(const std::string& message, int time);

    // The weights download of the first frame; once per run.
    void SetAdsWeight();
    bool weightsRequestPending() const { return weightsRequest_ != 0; }
    // A settings address resolved against the house-ads server ("" server: unchanged).
    std::string houseAdsUrl(const std::string& address) const;

    // Outside networks: the places where one would be attached.
    void TapsellInit() {}
    void DeemaInit() {}
    void AdiveryInit() {}
    void ShowTapsellVideo(bool) {}
    void ShowDeemaVideo(bool) {}
    void ShowAdiveryVideo(bool) {}
    void TapsellEndVideo() { RewardVideo(); }
    void DeemaEndVideo() { RewardVideo(); }
    void AdiveryEndVideo() { RewardVideo(); }
    void ShowFullScreenBanner() {}
    void TapsellShowFullScreen() {}
    void DeemaShowFullScreen() {}
    void AdiveryShowFullScreen() {}
    void TapsellLoadBanner() {}
    void TapsellShowBanner() {}
    void TapsellHideBanner() {}
    void DeemaShowBanner() {}
    void DeemaHideBanner() {}
    void AdiveryShowBanner() {}
    void AdiveryHideBanner() {}
    void SendChangeSceneEvent() {}

private:
    void weightsArrived(const HttpResult& result);
    void activeSceneChanged();

    float overlayAspect_ = kPortraitAspect;
    uint64_t weightsRequest_ = 0;
    bool weightsAsked_ = false;
    int sceneListener_ = -1;
};

}  // namespace tw::publishing
