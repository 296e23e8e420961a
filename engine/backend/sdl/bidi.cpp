#include "engine/backend/sdl/bidi.h"

#include <algorithm>

namespace tw::bidi {
namespace {

// Bidi classes, reduced: strong left, strong right, number, number separator, neutral, combining mark.
enum class Cls : uint8_t { L, R, EN, CS, N, NSM };

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool hebrewLetter(char32_t c) { return in(c, 0x0590, 0x05FF) || in(c, 0xFB1D, 0xFB4F); }

bool rtlMark(char32_t c) {
    return in(c, 0x0591, 0x05BD) || c == 0x05BF || in(c, 0x05C1, 0x05C2) || in(c, 0x05C4, 0x05C5) || c == 0x05C7 ||
           in(c, 0x0610, 0x061A) || in(c, 0x064B, 0x065F) || c == 0x0670 || in(c, 0x06D6, 0x06DC) ||
           in(c, 0x06DF, 0x06E4) || in(c, 0x06E7, 0x06E8) || in(c, 0x06EA, 0x06ED);
}

Cls classify(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Cls::L;
        if (c >= '0' && c <= '9') return Cls::EN;
        if (c == '.' || c == ',' || c == ':' || c == '/') return Cls::CS;
        return Cls::N;
    }
    if (c == 0x200E) return Cls::L;
    if (c == 0x200F) return Cls::R;
    if (c == 0x200C || c == 0x200D || in(c, 0x0300, 0x036F) || in(c, 0xFE00, 0xFE0F)) return Cls::NSM;
    if (in(c, 0x0660, 0x0669) || in(c, 0x06F0, 0x06F9)) return Cls::EN;  // Arabic-Indic and Persian digits
    if (c == 0x060C || c == 0x066B || c == 0x066C) return Cls::CS;       // Arabic comma, decimal and thousands
    if (rtlMark(c)) return Cls::NSM;
    if (in(c, 0x0590, 0x08FF) || in(c, 0xFB1D, 0xFDFF) || in(c, 0xFE70, 0xFEFF) || in(c, 0x10800, 0x10FFF) ||
        in(c, 0x1E800, 0x1EFFF))
        return Cls::R;
    if (in(c, 0x00A0, 0x00BF) || c == 0x00D7 || c == 0x00F7 || in(c, 0x2000, 0x206F) || in(c, 0x20A0, 0x20CF) ||
        in(c, 0x2100, 0x214F) || in(c, 0x2190, 0x2BFF) || in(c, 0x3000, 0x303F) || in(c, 0xFE10, 0xFE6F) ||
        in(c, 0xFF00, 0xFF20) || in(c, 0x1F000, 0x1FAFF))
        return Cls::N;
    return Cls::L;
}

struct Item {
    size_t begin, end;
    Cls cls;
    bool hebrew;
    int level = 0;
};

}  // namespace

char32_t decode(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = b & (0x7F >> (extra + 1));
    for (int k = 1; k <= extra; ++k) {
        auto n = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += size_t(extra) + 1;
    return c;
}

bool rtlParagraph(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        Cls k = classify(decode(text, i));
        if (k == Cls::L) return false;
        if (k == Cls::R) return true;
    }
    return false;
}

bool hasRtl(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // Plain ASCII is never right-to-left; skip it without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        if (classify(decode(text, i)) == Cls::R) return true;
    }
    return false;
}

void visualRuns(std::string_view line, bool rtl, std::vector<Run>& out) {
    out.clear();
    std::vector<Item> items;
    items.reserve(line.size());
    const Cls base = rtl ? Cls::R : Cls::L;
    for (size_t i = 0; i < line.size();) {
        size_t b = i;
        char32_t c = decode(line, i);
        Cls k = classify(c);
        // A combining mark or joiner belongs to the letter before it.
        if (k == Cls::NSM) k = items.empty() ? base : items.back().cls;
        items.push_back({b, i, k, hebrewLetter(c)});
    }
    const size_t n = items.size();
    // A single separator between two digits is part of the number ("12:30", "3.5").
    for (size_t i = 1; i + 1 < n; ++i)
        if (items[i].cls == Cls::CS && items[i - 1].cls == Cls::EN && items[i + 1].cls == Cls::EN)
            items[i].cls = Cls::EN;
    for (auto& it : items)
        if (it.cls == Cls::CS) it.cls = Cls::N;
    // In a left-to-right line a number after Latin text (or at the start) is simply Latin.
    if (!rtl) {
        Cls lastStrong = Cls::L;
        for (auto& it : items) {
            if (it.cls == Cls::L || it.cls == Cls::R)
                lastStrong = it.cls;
            else if (it.cls == Cls::EN && lastStrong == Cls::L)
                it.cls = Cls::L;
        }
    }
    // Levels: base 0 or 1; right-to-left letters odd; numbers and Latin inside right-to-left text even.
    const int baseLevel = rtl ? 1 : 0;
    auto strongLevel = [&](Cls k) { return k == Cls::L ? (rtl ? 2 : 0) : k == Cls::R ? 1 : 2; };
    // Neutrals take the direction of the strong text on both sides when it agrees (numbers count as
    // right-to-left there), otherwise the paragraph's.
    auto asDir = [](Cls k) { return k == Cls::EN ? Cls::R : k; };
    std::vector<Cls> nextStrong(n + 1, base);
    for (size_t i = n; i-- > 0;) nextStrong[i] = items[i].cls == Cls::N ? nextStrong[i + 1] : asDir(items[i].cls);
    Cls prevStrong = base;
    for (size_t i = 0; i < n; ++i) {
        Item& it = items[i];
        if (it.cls == Cls::N) {
            Cls next = nextStrong[i + 1];
            it.level = prevStrong == next ? (next == Cls::L ? (rtl ? 2 : 0) : 1) : baseLevel;
        } else {
            it.level = strongLevel(it.cls);
            prevStrong = asDir(it.cls);
        }
    }
    // Runs of one level, in logical order.
    struct Leveled {
        Run run;
        int level;
    };
    std::vector<Leveled> runs;
    int maxLevel = 0;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        bool hebrew = false;
        while (j < n && items[j].level == items[i].level) hebrew = hebrew || items[j++].hebrew;
        int lv = items[i].level;
        maxLevel = std::max(maxLevel, lv);
        runs.push_back({{items[i].begin, items[j - 1].end, (lv & 1) != 0, hebrew}, lv});
        i = j;
    }
    // Reorder: from the highest level down to 1, reverse every stretch of runs at that level or above.
    for (int lv = maxLevel; lv >= 1; --lv) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < lv) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lv) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            i = j;
        }
    }
    for (auto& r : runs) out.push_back(r.run);
}

}  // namespace tw::bidi
