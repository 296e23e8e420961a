#pragma once
// The publishing layer's one entry point, alive for the whole run across every game and scene: the ad settings,
// the ad-network weights fetched from the house-ads server, the interstitial cadence and the thank-you after a
// rewarded video. The outside networks' entry points are kept as the places where a network would be attached;
// none is linked, so each is a no-op and no network video, banner or interstitial is ever shown.
//
// The house-ads overlays hang below the plugin's node (children 3, 4 and 5: banner, full screen, icon), authored
// with it in the prefab "Publishing/OrvantoPlugin"; publishing/house_ads.h has their rules.
//
// Nothing here sends anything that identifies the player: the only request names the application.
// The layer is a library of its own (TW_PUBLISHING=OFF leaves it out); games reach it only through
// game/shell/rewarded_video.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace tw {
struct HttpResult;
}

namespace tw::publishing {

class OrvantoPlugin;

enum class HouseAd { Banner, FullScreen, Icon };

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

    // House ads. Each download runs on the HTTP client's replies, never on the frame; nothing is asked for
    // without a server. The full-screen picture shows only when asked, and never where adsAllowedIn says no.
    void SetOurAdsBanner() { startHouseAd(HouseAd::Banner); }
    void SetOurAdsIcon() { startHouseAd(HouseAd::Icon); }
    void SetOurAdsFullScreen() { startHouseAd(HouseAd::FullScreen); }
    void OurAdsBannerShow();
    void OurAdsBannerHide();
    void OurAdsIconShow();
    void OurAdsIconHide();
    void OurAdsShowFullScreen();
    void OurAdsHideFullScreen();
    // The overlay of a kind (child 3, 4 or 5) and its button; nullptr when the node has no such child.
    Node* overlay(HouseAd kind) const;
    Node* adButton(HouseAd kind) const;
    bool houseAdPending(HouseAd kind) const { return slot(kind).request != 0; }
    // The link a tap on the kind would open once the gate is passed; "" before a download or when refused.
    std::string houseAdLink(HouseAd kind) const;
    // The tap on an ad's button: the grown-up gate first, then the store page or the web link.
    void houseAdTapped(HouseAd kind);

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
    struct Slot {
        uint64_t request = 0;
        std::string tapUrl;   // the drawn entry's "url"
        std::string shownUrl; // the tap text of the picture on the button now
        int downloads = 0;
        int pictureWidth = 0, pictureHeight = 0;
        std::vector<uint8_t> rgba;  // the picture kept for the button image
        bool tapWired = false;
        bool shortMaskLogged = false;
    };
    Slot& slot(HouseAd kind) { return slots_[size_t(kind)]; }
    const Slot& slot(HouseAd kind) const { return slots_[size_t(kind)]; }
    void startHouseAd(HouseAd kind);
    void houseAdDocumentArrived(HouseAd kind, const std::string& url, const HttpResult& result);
    void houseAdPictureArrived(HouseAd kind, const std::string& url, const HttpResult& result);
    void putPictureOnButton(HouseAd kind);
    void followMask(HouseAd kind, int buildIndex);
    void setOverlay(HouseAd kind, bool on);
    bool readyOrFetch(HouseAd kind);
    void weightsArrived(const HttpResult& result);
    void activeSceneChanged(const std::string& scene);

    std::array<Slot, 3> slots_;
    std::string lastScene_;

    float overlayAspect_ = kPortraitAspect;
    uint64_t weightsRequest_ = 0;
    bool weightsAsked_ = false;
    int sceneListener_ = -1;
};

}  // namespace tw::publishing
