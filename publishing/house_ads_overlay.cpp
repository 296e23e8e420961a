// The house-ads half of the plugin: downloads, the overlays and the taps.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl/picture_decode.h"
#include "engine/backend/sdl/png_writer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/meta/grown_up_gate.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "publishing/house_ads.h"
#include "publishing/orvanto_plugin.h"

namespace tw::publishing {
namespace {

// Pointers to the plugin's own members, one set per kind, so a single download path serves all
// three ads. They are read as this->*f.member; scenes has to be checked for null before that.
struct KindFields {
    const char* name;
    bool OrvantoPlugin::*use;
    std::string OrvantoPlugin::*documentUrl;
    std::string OrvantoPlugin::*scenes;  // nullptr: shown only on request
    bool OrvantoPlugin::*downloaded;
    std::string OrvantoPlugin::*imageUrl;
    size_t overlayChild;
};

// The rows stand in the order of the HouseAd values, because the kind itself is the index: Icon is
// 2, which gives the third row and overlay child 5. Reordering the enum without the table would
// mix up the ads' flags and addresses.
const KindFields& fields(HouseAd kind) {
    static const KindFields table[] = {
        {"banner", &OrvantoPlugin::ourAdsBannerUse, &OrvantoPlugin::ourAdsBannerUrl, &OrvantoPlugin::ourAdsBannerScenes,
         &OrvantoPlugin::ourAdsBannerDownloaded, &OrvantoPlugin::ourAdsBannerImageUrl, 3},
        {"full-screen picture", &OrvantoPlugin::ourAdsFullScreenUse, &OrvantoPlugin::ourAdsFullScreenUrl, nullptr,
         &OrvantoPlugin::ourAdsFullScreenDownloaded, &OrvantoPlugin::ourAdsFullScreenImageUrl, 4},
        {"icon", &OrvantoPlugin::ourAdsIconUse, &OrvantoPlugin::ourAdsIconUrl, &OrvantoPlugin::ourAdsIconScenes,
         &OrvantoPlugin::ourAdsIconDownloaded, &OrvantoPlugin::ourAdsIconImageUrl, 5},
    };
    return table[size_t(kind)];
}

// A view, not a copy: the string has to stay alive and unchanged while the span is in use.
std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The renderer reads pictures from files; it gets one the game wrote itself from the decoded pixels, so the
// downloaded bytes never reach a decoder a second time. Alpha is laid over white.
bool writeCachePicture(const std::filesystem::path& file, int w, int h, const std::vector<uint8_t>& rgba) {
    std::error_code ec;
    // The error is not looked at here, because a folder that is still missing makes fopen fail
    // below and the function then returns false.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Widening to size_t before multiplying keeps the product from overflowing an int. The loop
    // reads four bytes for each pixel, so rgba must hold w * h * 4 bytes.
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
        unsigned a = rgba[i * 4 + 3];
        // A colour of 100 at alpha 128 becomes (100 * 128 + 255 * 127) / 255 = 177; alpha 0 gives
        // plain white and alpha 255 keeps the colour. The sum is at most 255 * 255, so the result
        // fits a byte.
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = uint8_t((rgba[i * 4 + c] * a + 255 * (255 - a)) / 255);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    return out && encodePng(out.get(), rgb.data(), w, h, size_t(w) * 3);
}

}  // namespace

Node* OrvantoPlugin::overlay(HouseAd kind) const { return node().child(fields(kind).overlayChild); }

// The button is child 0 of the overlay's child 1, except in the full-screen overlay, where one
// more node lies between them. A missing node at any step gives nullptr.
Node* OrvantoPlugin::adButton(HouseAd kind) const {
    Node* o = overlay(kind);
    Node* n = o ? o->child(1) : nullptr;
    if (n && kind == HouseAd::FullScreen) n = n->child(0);
    return n ? n->child(0) : nullptr;
}

// Reads shownUrl rather than tapUrl, so the answer belongs to the last accepted picture and not to
// an entry whose picture is still on its way.
std::string OrvantoPlugin::houseAdLink(HouseAd kind) const {
    const Slot& s = slot(kind);
    if (!(this->*fields(kind).downloaded)) return {};
    return adLink(s.shownUrl, useMyket).value_or("");
}

// Begins the two-step download, document first and then picture, and drops whatever the kind had
// under way. It does nothing for a kind that is switched off.
void OrvantoPlugin::startHouseAd(HouseAd kind) {
    const KindFields& f = fields(kind);
    if (!(this->*f.use)) return;
    // Cleared before the checks that may return early, so until a new picture is accepted the Show
    // calls fetch instead of showing.
    this->*f.downloaded = false;
    World& w = world();
    Slot& s = slot(kind);
    HttpClient* http = w.http();
    // The slot remembers one request, so the earlier one is cancelled before its number is lost;
    // otherwise its late reply could overwrite the newer result.
    if (s.request != 0 && http) http->cancel(s.request);
    s.request = 0;
    const std::string url = houseAdsUrl(this->*f.documentUrl);
    // A bare path means no server is configured: nothing is asked for.
    if (!url.starts_with("http://") && !url.starts_with("https://")) return;
    Platform* p = Platform::of(w);
    if (!p || !http) {
        log::info("House ads: no ", p ? "HTTP client" : "platform", "; no ", f.name);
        return;
    }
    // The reply may come after the plugin is gone, so the callback holds a Ref and checks it. It
    // keeps the address too, since the picture's place is worked out from it.
    s.request = http->get(url, p->settings().httpTimeout, [ref = Ref<OrvantoPlugin>(this), kind, url](const HttpResult& r) {
        if (OrvantoPlugin* self = ref.get()) self->houseAdDocumentArrived(kind, url, r);
    });
}

void OrvantoPlugin::houseAdDocumentArrived(HouseAd kind, const std::string& url, const HttpResult& r) {
    const KindFields& f = fields(kind);
    Slot& s = slot(kind);
    // Cleared before anything can fail: a number left here would make readyOrFetch believe a
    // download still runs, and it would never try again.
    s.request = 0;
    if (!r.success) {
        log::warn("House ads: the ", f.name, " document from '", redactUrl(url), "' failed: ", escapeForLog(r.error));
        return;
    }
    std::string why;
    std::optional<std::vector<AdEntry>> entries;
    if (!isDocumentType(r.contentType))
        why = "it is served as '" + escapeForLog(r.contentType) + "', not JSON";
    else
        entries = parseAdDocument(r.body, &why);
    if (!entries) {
        log::warn("House ads: the ", f.name, " document from '", redactUrl(url), "' is refused: ", why);
        return;
    }
    // The parser refuses a document without an entry, so the range is never empty. Its upper end
    // is exclusive: three entries give index 0, 1 or 2.
    const AdEntry& e = (*entries)[size_t(world().random().range(0, int(entries->size())))];
    // Held back in tapUrl until the picture is accepted, because the button may still show the
    // previous ad with its own link.
    s.tapUrl = e.url;
    std::string& picture = this->*f.imageUrl;
    picture = pictureAddress(url, e.icon);
    Platform* p = Platform::of(world());
    HttpClient* http = world().http();
    if (!p || !http) return;
    // The picture request takes over the document's slot, so houseAdPending, a restart and
    // onDestroy cover both steps through one number.
    s.request = http->get(picture, p->settings().httpTimeout,
                          [ref = Ref<OrvantoPlugin>(this), kind, picture](const HttpResult& reply) {
                              if (OrvantoPlugin* self = ref.get()) self->houseAdPictureArrived(kind, picture, reply);
                          });
}

// The checks run from cheap to costly, with decoding last. The slot's picture and link change only
// after all have passed, so a refused reply leaves the old ones in place.
void OrvantoPlugin::houseAdPictureArrived(HouseAd kind, const std::string& url, const HttpResult& r) {
    const KindFields& f = fields(kind);
    Slot& s = slot(kind);
    s.request = 0;
    auto refuse = [&](const std::string& why) {
        log::warn("House ads: the ", f.name, " picture from '", redactUrl(url), "' is refused: ", why);
    };
    if (!r.success) return refuse(escapeForLog(r.error));
    if (!isPictureType(r.contentType)) return refuse("it is served as '" + escapeForLog(r.contentType) + "'");
    if (r.body.size() > kMaxAdPictureBytes) return refuse("it is larger than " + std::to_string(kMaxAdPictureBytes) + " bytes");
    std::optional<DecodedPicture> decoded =
        decodePicture(bytesOf(r.body), PictureLimits{kMaxAdPictureSide, kMaxAdPictureSide});
    if (!decoded) return refuse("it is not a PNG or JPEG picture of at most " + std::to_string(kMaxAdPictureSide) +
                                " pixels a side");
    s.pictureWidth = decoded->width;
    s.pictureHeight = decoded->height;
    s.rgba = std::move(decoded->rgba);
    s.shownUrl = s.tapUrl;
    // Raised before the picture is written, because the number becomes part of its file and sprite
    // name: banner-1, then banner-2.
    ++s.downloads;
    putPictureOnButton(kind);
    // Has to be set before followMask. That may call a Show method, which would find the picture
    // not ready and start the download again, and so on after every arrival.
    this->*f.downloaded = true;
    log::info("House ads: ", f.name, " ready (", s.pictureWidth, "x", s.pictureHeight, ")");
    if (f.scenes) followMask(kind, world().activeSceneBuildIndex());
}

void OrvantoPlugin::putPictureOnButton(HouseAd kind) {
    Slot& s = slot(kind);
    Node* button = adButton(kind);
    if (!button) {
        log::warn("House ads: '", node().path(), "' has no ", fields(kind).name, " button; the ad cannot show");
        return;
    }
    // One tap action for the whole run; it reads the picture's own link, so a second download does not add
    // a second store page to every tap.
    if (Button* b = button->get<Button>(); b && !s.tapWired) {
        s.tapWired = true;
        b->addListener([ref = Ref<OrvantoPlugin>(this), kind] {
            if (OrvantoPlugin* self = ref.get()) self->houseAdTapped(kind);
        });
    }
    Image* image = button->get<Image>();
    AssetLibrary* assets = world().assets();
    Platform* p = Platform::of(world());
    std::string folder = p ? p->cacheFolder() : std::string();
    // Without an image, an asset library or a cache folder the button keeps the picture it has;
    // the tap is already wired by then.
    if (!image || !assets || folder.empty()) return;
    const std::string stem = std::string(kind == HouseAd::Banner ? "banner" : kind == HouseAd::Icon ? "icon" : "fullscreen") +
                             "-" + std::to_string(s.downloads);
    std::filesystem::path file = std::filesystem::path(folder) / "house_ads" / (stem + ".png");
    if (!writeCachePicture(file, s.pictureWidth, s.pictureHeight, s.rgba)) {
        log::warn("House ads: cannot write '", file.string(), "'; the ", fields(kind).name, " keeps its old picture");
        return;
    }
    std::string name = "house_ads/" + stem;
    // The sprite is registered under its name first, so that the name is known when the image is
    // given it.
    assets->addRuntimeSprite(name, file, float(s.pictureWidth), float(s.pictureHeight));
    image->setSprite(name);
}

void OrvantoPlugin::houseAdTapped(HouseAd kind) {
    const char* what = fields(kind).name;
    // Worked out at the tap, so it follows the current useMyket value.
    std::optional<std::string> link = adLink(slot(kind).shownUrl, useMyket);
    if (!link) {
        log::warn("House ads: the ", what, "'s link '", escapeForLog(slot(kind).shownUrl),
                  "' is neither a web link nor a package name; nothing opens");
        return;
    }
    log::info("House ads: ", what, " tapped");
    // The overlays draw above the scene's canvas, so they step aside while the gate asks; the next scene
    // change brings banner and icon back where their masks say.
    OurAdsBannerHide();
    OurAdsIconHide();
    OurAdsHideFullScreen();
    // The link is copied into the callback, so a download that ends while the gate is open does
    // not change what opens. The callback uses the world and not the plugin.
    game::GrownUpGate::ask(
        world(),
        [l = *link, &w = world()] {
            if (Platform* p = Platform::of(w)) p->openUrl(l);
        },
        "a house ad");
}

void OrvantoPlugin::setOverlay(HouseAd kind, bool on) {
    if (Node* o = overlay(kind)) o->setActive(on);
}

// Only for banner and icon: the full-screen picture has no mask to read, and the choice below
// treats every kind but Banner as the icon.
void OrvantoPlugin::followMask(HouseAd kind, int buildIndex) {
    const KindFields& f = fields(kind);
    std::optional<bool> show = maskShows(this->*f.scenes, buildIndex);
    // Logged once for each kind, since the same short mask would otherwise be reported at every
    // change to such a scene.
    if (!show && !slot(kind).shortMaskLogged) {
        slot(kind).shortMaskLogged = true;
        log::warn("House ads: the ", f.name, " mask '", this->*f.scenes, "' has no place for build position ",
                  buildIndex, "; the ", f.name, " stays hidden there");
    }
    if (show.value_or(false))
        kind == HouseAd::Banner ? OurAdsBannerShow() : OurAdsIconShow();
    else
        kind == HouseAd::Banner ? OurAdsBannerHide() : OurAdsIconHide();
}

// A call that starts a download is not remembered. Banner and icon come up later through
// followMask when their picture arrives, but the full-screen picture has to be asked for again.
bool OrvantoPlugin::readyOrFetch(HouseAd kind) {
    if (this->*fields(kind).downloaded) return true;
    // Not there yet: the kind's own download starts again (unless one runs), and nothing shows now.
    if (slot(kind).request == 0) startHouseAd(kind);
    return false;
}

void OrvantoPlugin::OurAdsBannerShow() {
    if (readyOrFetch(HouseAd::Banner)) setOverlay(HouseAd::Banner, true);
}

void OrvantoPlugin::OurAdsBannerHide() { setOverlay(HouseAd::Banner, false); }

void OrvantoPlugin::OurAdsIconShow() {
    if (readyOrFetch(HouseAd::Icon)) setOverlay(HouseAd::Icon, true);
}

void OrvantoPlugin::OurAdsIconHide() { setOverlay(HouseAd::Icon, false); }

void OrvantoPlugin::OurAdsShowFullScreen() {
    // Readiness comes before the scene check, so a call in a scene without ads still fetches the
    // picture for a later one.
    if (!readyOrFetch(HouseAd::FullScreen)) return;
    if (!adsAllowedIn(world().activeSceneName(), world().activeSceneBuildIndex())) {
        log::info("Ads: no full-screen ad in scene '", world().activeSceneName(), "'");
        return;
    }
    setOverlay(HouseAd::FullScreen, true);
}

void OrvantoPlugin::OurAdsHideFullScreen() { setOverlay(HouseAd::FullScreen, false); }

void OrvantoPlugin::activeSceneChanged(const std::string& scene) {
    log::info("Scenes: ", lastScene_.empty() ? std::string("Replaced") : lastScene_, ", ", scene);
    lastScene_ = scene;
    SendChangeSceneEvent();
    int index = world().activeSceneBuildIndex();
    // The downloaded flag is checked first so that a scene change alone does not start a download
    // through the Show methods.
    if (ourAdsBannerUse && ourAdsBannerDownloaded) followMask(HouseAd::Banner, index);
    if (ourAdsIconUse && ourAdsIconDownloaded) followMask(HouseAd::Icon, index);
    // A full-screen picture left open does not follow the child into a treatment.
    if (!adsAllowedIn(scene, index)) OurAdsHideFullScreen();
}

}  // namespace tw::publishing
