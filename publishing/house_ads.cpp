/*
 * Turns what an ad server sends into checked values: a document body into entries, a content type
 * into yes or no, an icon into a picture address, and an ad's url into a link that may be opened.
 * The functions share no state, and where input can be unusable they return nullopt, so the caller
 * must handle that case.
 */
#include "publishing/house_ads.h"

#include <nlohmann/json.hpp>

#include "platform/platform.h"

namespace tw::publishing {
namespace {

// A value that is not a string is taken as its JSON text, so the number 42 becomes "42". Double
// quotes are removed wherever they stand.
std::string textOf(const nlohmann::json& v) {
    std::string s = v.is_string() ? v.get<std::string>() : v.dump();
    std::erase(s, '"');
    return s;
}

// Drops parameters: "text/plain; charset=utf-8" gives "text/plain". Without a ';' find returns
// npos, and substr keeps everything.
std::string_view mediaType(std::string_view contentType) {
    std::string_view t = contentType.substr(0, contentType.find(';'));
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

}  // namespace

std::optional<std::vector<AdEntry>> parseAdDocument(std::string_view body, std::string* why) {
    // `why` may be null and is written only on failure; after success it still holds what the
    // caller put there.
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (body.size() > kMaxAdDocumentBytes) return fail("the document is too large");
    bool tooDeep = false;
    // The depth is checked while parsing, so a deeply nested document is dropped before it is built.
    auto guard = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // The flag never goes back to false, so once the limit is passed every later value is
        // refused too.
        if (depth > kMaxAdDocumentDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), guard, /*allow_exceptions=*/false);
    // Tested before is_discarded, since a refused document can come back discarded and would then
    // be reported as not JSON.
    if (tooDeep) return fail("the document is nested too deeply");
    if (doc.is_discarded()) return fail("the document is not JSON");
    if (!doc.is_array() && !doc.is_object()) return fail("the document is not a list of ads");
    std::vector<AdEntry> entries;
    // Iterating an object visits its values, so {"a":{"icon":"x.png"}} gives the same entry as
    // [{"icon":"x.png"}]. A single bare ad object gives none, because its values are strings.
    for (const nlohmann::json& e : doc) {
        // The limit counts entries kept, not those skipped.
        if (entries.size() == kMaxAdEntries) break;
        if (!e.is_object()) continue;
        AdEntry a;
        // A missing url leaves the field empty and the entry is still kept; only the icon is
        // required.
        if (auto it = e.find("url"); it != e.end()) a.url = textOf(*it);
        if (auto it = e.find("icon"); it != e.end()) a.icon = textOf(*it);
        // An entry without a picture could never show; drawing it would leave the ad empty for the run.
        if (!a.icon.empty()) entries.push_back(std::move(a));
    }
    if (entries.empty()) return fail("the document lists no ad");
    return entries;
}

bool isDocumentType(std::string_view contentType) {
    std::string_view t = mediaType(contentType);
    // The suffix test accepts structured types such as "application/ld+json".
    return t == "application/json" || t == "text/json" || t == "text/plain" ||
           (t.starts_with("application/") && t.ends_with("+json"));
}

bool isPictureType(std::string_view contentType) {
    std::string_view t = mediaType(contentType);
    return t == "image/png" || t == "image/jpeg" || t == "image/jpg";
}

std::string pictureAddress(std::string_view documentUrl, std::string_view icon) {
    if (icon.find("http") != std::string_view::npos) return std::string(icon);
    size_t slash = documentUrl.rfind('/');
    // Keeps the slash: "x/ads/list.json" with "a.png" gives "x/ads/a.png". Without a slash the
    // icon stands alone.
    std::string folder(slash == std::string_view::npos ? std::string_view{} : documentUrl.substr(0, slash + 1));
    return folder + std::string(icon);
}

std::optional<std::string> adLink(std::string_view url, bool useMyket) {
    if (url.find("http") != std::string_view::npos) {
        std::string link(url);
        // Only the web forms: a text that merely contains "http" (an "intent:" or "file:" link) stays shut.
        bool web = link.starts_with("http://") || link.starts_with("https://");
        if (web && isOpenableUrl(link)) return link;
        return std::nullopt;
    }
    // Anything that is not a web link must be a bare package name, which leads to the store page;
    // an empty url therefore gives no link.
    if (!isPackageName(url)) return std::nullopt;
    return std::string(useMyket ? "myket://details?id=" : "bazaar://details?id=") + std::string(url);
}

// Each character of the mask answers for the scene at that build index. In "101" index 1 gives
// false and index 3 gives nullopt, so "hidden" and "not covered" stay distinct.
std::optional<bool> maskShows(std::string_view mask, int buildIndex) {
    if (buildIndex < 0 || size_t(buildIndex) >= mask.size()) return std::nullopt;
    return mask[size_t(buildIndex)] == '1';
}

}  // namespace tw::publishing
