#pragma once
// The house ads: the publisher's own apps shown on three overlays below the plugin node (banner, icon and a
// full-screen picture). Each is fed by a small JSON document on the house-ads server; this file holds the pure
// rules (reading a document, where its picture lives, what a tap may open, which scenes show an ad) so that
// they can be checked without a network.
//
// Everything that comes from the server is outside input: a document is read only when it is whole, small,
// shallow and served as JSON; a picture only as PNG or JPEG of a capped size; a tap opens only a web link or the
// store page of a valid package name, and only after the grown-up gate.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
struct HttpResult;
}

namespace tw::publishing {

struct AdEntry {
    std::string url;   // what a tap opens: a web link, or a package name for its store page
    std::string icon;  // the picture: a full address, or a file name next to the document
};

// Limits for what the server sends.
inline constexpr size_t kMaxAdDocumentBytes = 64 * 1024;
inline constexpr int kMaxAdDocumentDepth = 8;
inline constexpr size_t kMaxAdEntries = 256;
inline constexpr size_t kMaxAdPictureBytes = 2u << 20;
inline constexpr int kMaxAdPictureSide = 2048;

// The entries of a document: a JSON array of objects, or an object whose members are read by position. Every
// value is read as text with its double quotes removed. nullopt (with `why`) for anything else, for a document
// nested deeper than kMaxAdDocumentDepth, and for one without an entry.
std::optional<std::vector<AdEntry>> parseAdDocument(std::string_view body, std::string* why = nullptr);

// The reply's content type names JSON (or plain text, as simple static servers send it).
bool isDocumentType(std::string_view contentType);
// The reply's content type names a PNG or JPEG picture (or says nothing more than "bytes").
bool isPictureType(std::string_view contentType);

// An "icon" with "http" in it is an address of its own; anything else is a file in the document's folder.
std::string pictureAddress(std::string_view documentUrl, std::string_view icon);

// What a tap on an ad opens, or nullopt when the text is neither a safe web link nor a valid package name.
std::optional<std::string> adLink(std::string_view url, bool useMyket);

// Whether the mask shows an ad in the scene at `buildIndex`; nullopt when the mask is too short for it.
std::optional<bool> maskShows(std::string_view mask, int buildIndex);

}  // namespace tw::publishing
