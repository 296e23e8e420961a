/*
 * Parses JSON into an order-keeping document and prints it back by recursion. At each value
 * write() tries the one-line form from inlineText() and, if that is too deep or too wide, opens
 * the container and calls itself for each item.
 */
#include "tools/json_style.h"

namespace tw::jsonstyle {
namespace {

using Json = nlohmann::ordered_json;

// Scalars count 0 and an empty container 1, so [{"a": 1}] is 2 and an object holding that list is
// 3.
int depth(const Json& j) {
    if (!j.is_structured()) return 0;
    int d = 0;
    for (auto& e : j) d = std::max(d, depth(e));
    return d + 1;
}

// Non-ASCII letters stay unescaped, and invalid UTF-8 throws instead of being replaced.
std::string scalar(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::strict); }

std::string inlineText(const Json& j) {
    if (!j.is_structured()) return scalar(j);
    std::string s = j.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) s += ", ";
        first = false;
        if (j.is_object()) s += Json(it.key()).dump() + ": ";
        s += inlineText(*it);
    }
    return s + (j.is_array() ? "]" : "}");
}

// column: where the value starts on its line.
void write(const Json& j, int indent, int column, std::string& out) {
    if (j.empty() || !j.is_structured() || depth(j) <= 2) {
        std::string s = inlineText(j);
        // The extra 1 leaves room for a trailing comma. Scalars and empty containers cannot be
        // split, so they go out at any length; size() counts bytes, not visible letters.
        if (!j.is_structured() || j.empty() || column + int(s.size()) + 1 <= kLineWidth) {
            out += s;
            return;
        }
    }
    bool array = j.is_array();
    out += array ? "[\n" : "{\n";
    std::string pad(size_t(indent + 2), ' ');
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += pad;
        int col = indent + 2;
        if (!array) {
            std::string key = Json(it.key()).dump() + ": ";
            out += key;
            // The key uses up part of the line, so the value's width is measured from after it.
            col += int(key.size());
        }
        write(*it, indent + 2, col, out);
        if (i + 1 < j.size()) out += ",";
        out += "\n";
    }
    out += std::string(size_t(indent), ' ') + (array ? "]" : "}");
}

}  // namespace

std::string format(const Json& doc) {
    std::string out;
    write(doc, 0, 0, out);
    return out + "\n";
}

bool reformat(const std::string& text, std::string& out, std::string& why) {
    try {
        // Assigned only once parsing and formatting have succeeded, so a failure leaves out
        // unchanged.
        out = format(Json::parse(text));
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

}  // namespace tw::jsonstyle
