#pragma once
// Enough of bidirectional text for UI labels: Persian or Hebrew words with Latin words and numbers inside,
// or the other way round. HarfBuzz shapes each run in its own direction; this decides the runs and the
// order they stand in on screen. No explicit embeddings or isolates.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tw::bidi {

struct Run {
    size_t begin = 0, end = 0;  // byte range of the line
    bool rtl = false;
    bool hebrew = false;  // for the shaper's script tag
};

// Next code point of UTF-8 text at i (advances i); malformed bytes read as U+FFFD, one byte each.
char32_t decode(std::string_view s, size_t& i);

// True when the first strong letter is right-to-left.
bool rtlParagraph(std::string_view text);

// True when any letter is right-to-left (a line of only Latin and digits needs no run splitting).
bool hasRtl(std::string_view text);

// The directional runs of one line (no newlines) in visual order, left to right on screen.
void visualRuns(std::string_view line, bool rtlParagraph, std::vector<Run>& out);

}  // namespace tw::bidi
