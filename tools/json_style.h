#pragma once
// The one layout of every asset file. A value goes on one line when it is shallow (no deeper than a list of
// small objects) and fits in the line; otherwise each item gets its own line, indented 2. Keys keep their
// order, numbers keep their form (1 stays whole, 1.0 stays a fraction), so a reformat never changes what a
// file means.
#include <nlohmann/json.hpp>
#include <string>

namespace tw::jsonstyle {

inline constexpr int kLineWidth = 120;

// The file text for a document, ending in a newline.
std::string format(const nlohmann::ordered_json& doc);

// Parses text (no comments: the formatter would drop them) and formats it; false with why when it cannot.
bool reformat(const std::string& text, std::string& out, std::string& why);

}  // namespace tw::jsonstyle
