/*
 * Works out the pixel size of an SVG or PNG picture from its bytes alone, without drawing it, and
 * gives nullopt when no usable size can be told. For SVG it skips to the first element, requires
 * it to be svg, and walks the attributes of that start tag, turning their text into pixels;
 * nothing after the tag is read. For PNG it reads two integers at fixed offsets in the header. No
 * state is kept between calls.
 */
#include "engine/assets/image_size.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace tw {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Skips the prolog (declaration, comments, doctype, processing instructions) up to the first element.
size_t skipProlog(std::string_view s) {
    size_t i = 0;
    // Skips a UTF-8 byte order mark, which would otherwise fail the test for '<' below.
    if (s.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || s[i] != '<') return std::string_view::npos;
        std::string_view rest = s.substr(i);
        size_t end;
        // Tested before "<!", since a comment starts with those two characters as well.
        if (rest.substr(0, 4) == "<!--") {
            end = s.find("-->", i + 4);
            if (end == std::string_view::npos) return end;
            i = end + 3;
        } else if (rest.substr(0, 2) == "<?") {
            end = s.find("?>", i + 2);
            if (end == std::string_view::npos) return end;
            i = end + 2;
        } else if (rest.substr(0, 2) == "<!") {
            // A doctype; an internal subset in brackets ends with "]>".
            size_t bracket = s.find('[', i);
            size_t close = s.find('>', i);
            if (close == std::string_view::npos) return close;
            // A bracket counts only if it comes before the first '>'; a later one belongs to the
            // document's content. With a subset, that first '>' may just close a declaration
            // inside it, hence the search for "]>".
            if (bracket != std::string_view::npos && bracket < close) {
                end = s.find("]>", bracket);
                if (end == std::string_view::npos) return end;
                i = end + 2;
            } else {
                i = close + 1;
            }
        } else {
            return i;
        }
    }
    return std::string_view::npos;
}

// Takes the number off the front of s, so repeated calls walk a list such as "0 0 24,24". Leading
// blanks, commas and a plus sign are removed by hand because from_chars doesn't accept them.
std::optional<float> number(std::string_view& s) {
    while (!s.empty() && (isSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", so a successful parse can still be unusable.
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    s.remove_prefix(size_t(p - s.data()));
    return v;
}

// "120", "120px", "90pt", "10mm"...; percentages and font-relative units give nullopt.
std::optional<float> length(std::string_view s) {
    auto v = number(s);
    if (!v) return std::nullopt;
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // Zero stands for an unknown unit: "50%" leaves "%" and "2em" leaves "em", and both give
    // nullopt. "90pt" gives 90 * 96 / 72 = 120.
    float k = 0;
    if (s.empty() || s == "px")
        k = 1;
    else if (s == "pt")
        k = 96.0f / 72.0f;
    else if (s == "pc")
        k = 16;
    else if (s == "in")
        k = 96;
    else if (s == "cm")
        k = 96 / 2.54f;
    else if (s == "mm")
        k = 96 / 25.4f;
    // The product is tested too, as a large finite value can overflow once scaled.
    if (k == 0 || *v <= 0 || !std::isfinite(*v * k)) return std::nullopt;
    return *v * k;
}

// The canvas divides by a sprite's size: no size is better than an infinite or vanishing one.
std::optional<ImageSize> usable(ImageSize size) {
    // Scaling by the aspect can overflow to infinity or underflow to zero even when both inputs
    // are positive and finite.
    const bool ok = std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
    return ok ? std::optional<ImageSize>(size) : std::nullopt;
}

}  // namespace

std::optional<ImageSize> svgSize(std::string_view s) {
    size_t i = skipProlog(s);
    if (i == std::string_view::npos) return std::nullopt;
    ++i;  // '<'
    size_t nameEnd = i;
    while (nameEnd < s.size() && !isSpace(s[nameEnd]) && s[nameEnd] != '>' && s[nameEnd] != '/') ++nameEnd;
    std::string_view tag = s.substr(i, nameEnd - i);
    // Drops a namespace prefix, so "svg:svg" is accepted like "svg".
    if (size_t colon = tag.find(':'); colon != std::string_view::npos) tag = tag.substr(colon + 1);
    if (tag != "svg") return std::nullopt;

    std::optional<float> w, h;
    std::optional<ImageSize> box;
    i = nameEnd;
    for (;;) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) return std::nullopt;  // the start tag never ended
        // A slash ends the walk as well, for a self-closing tag.
        if (s[i] == '>' || s[i] == '/') break;
        size_t a = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
        std::string_view attr = s.substr(a, i - a);
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || s[i] != '=') return std::nullopt;
        ++i;
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
        // The value runs to the same kind of quote that opened it, so '>' or the other quote may
        // appear inside.
        char quote = s[i++];
        size_t close = s.find(quote, i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view value = s.substr(i, close - i);
        i = close + 1;
        if (attr == "width")
            w = length(value);
        else if (attr == "height")
            h = length(value);
        else if (attr == "viewBox") {
            std::string_view v = value;
            // The four declarators are evaluated left to right, each taking the next number from
            // v. x and y only have to be present; the size comes from the last two.
            auto x = number(v), y = number(v), bw = number(v), bh = number(v);
            if (x && y && bw && bh && *bw > 0 && *bh > 0) box = ImageSize{*bw, *bh};
        }
    }
    // Two explicit sides win over the viewBox. A side that length refused counts as not given:
    // width="100%" and no height with viewBox "0 0 24 12" gives 24 by 12.
    if (w && h) return ImageSize{*w, *h};
    if (box) {
        // One given side keeps the viewBox's aspect.
        if (w) return usable({*w, *w * box->height / box->width});
        // Height 50 with a 200 by 100 viewBox gives a width of 50 * 200 / 100 = 100.
        if (h) return usable({*h * box->width / box->height, *h});
        return box;
    }
    return std::nullopt;
}

std::optional<ImageSize> pngSize(std::string_view s) {
    static const char sig[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    // The size test comes first so the reads below stay in range: 8 bytes of signature, 4 of chunk
    // length, 4 of chunk type, then width and height at 16 and 20.
    if (s.size() < 24 || std::memcmp(s.data(), sig, 8) != 0 || s.substr(12, 4) != "IHDR") return std::nullopt;
    auto be32 = [&](size_t at) {
        // Each byte goes through uint8_t first, because a signed char of 0x80 or more would spread
        // its sign over the higher bits. Bytes 00 00 01 00 give 256.
        return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
               uint32_t(uint8_t(s[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    // PNG limits each side to 2^31 - 1 and forbids zero.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
    return ImageSize{float(w), float(h)};
}

}  // namespace tw
