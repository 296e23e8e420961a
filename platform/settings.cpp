/*
 * Turns JSON text into a Settings object by laying the recognised keys one by one over the
 * built-in defaults. load reads a bounded amount of a file and hands it to parseInto, which parse
 * uses too. There the text is first swept for numbers too large for a double, then parsed, then
 * walked by top-level key. The row found for a key in the keys() table checks the value and stores
 * it, so a new setting needs a row there as well as a member. A bad value costs only its own key.
 */
#include "platform/settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "platform/platform.h"

namespace tw {
namespace {

bool isHttpBase(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// A character filter, not a full host name grammar. The colon lets a port through, so "host:8080"
// passes, while a slash fails and keeps out a whole web address. The 253 limit counts the port
// too.
bool isHostName(const std::string& s) {
    if (s.empty() || s.size() > 253) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':')) return false;
    return true;
}

// One row of the settings table. apply must leave the Settings untouched when it returns a
// problem, because the log line then says that the built-in value is kept. The problem text is
// worded to follow the key's name in that line.
struct Key {
    const char* name;
    std::function<std::string(Settings&, const nlohmann::json&)> apply;  // returns a problem or ""
};

// Builds the apply function for a string member. An empty `ok` accepts every string. `expected` is
// captured as a bare pointer, so it must live as long as the table; string literals do.
std::function<std::string(Settings&, const nlohmann::json&)> text(std::string Settings::*member,
                                                                  std::function<bool(const std::string&)> ok,
                                                                  const char* expected) {
    return [member, ok, expected](Settings& s, const nlohmann::json& j) -> std::string {
        if (!j.is_string()) return std::string("expected ") + expected;
        std::string v = j.get<std::string>();
        if (ok && !ok(v)) return std::string("expected ") + expected;
        s.*member = std::move(v);
        return {};
    };
}

// Built on the first call and shared from then on. The names must stay unique, since the lookup in
// parseInto walks all rows and would take the last match.
const std::vector<Key>& keys() {
    static const std::vector<Key> k = {
        {"applicationId", text(
                              &Settings::applicationId, [](const std::string& v) { return isPackageName(v); },
                              "a package name such as \"com.example.app\"")},
        {"storeFlavour", text(
                             &Settings::storeFlavour,
                             [](const std::string& v) { return v == "bazaar" || v == "myket" || v == "market"; },
                             "\"bazaar\", \"myket\" or \"market\"")},
        {"houseAdsServer",
         text(
             &Settings::houseAdsServer, [](const std::string& v) { return v.empty() || isHttpBase(v); },
             "an http:// or https:// address, or \"\"")},
        {"adServiceHost", text(
                              &Settings::adServiceHost, [](const std::string& v) { return v.empty() || isHostName(v); },
                              "a host name, or \"\"")},
        {"adImageHost", text(
                            &Settings::adImageHost, [](const std::string& v) { return v.empty() || isHostName(v); },
                            "a host name, or \"\"")},
        {"adListHost", text(
                           &Settings::adListHost, [](const std::string& v) { return v.empty() || isHostName(v); },
                           "a host name, or \"\"")},
        {"partnerMarker", text(&Settings::partnerMarker, nullptr, "a text")},
        {"httpTimeout",
         [](Settings& s, const nlohmann::json& j) -> std::string {
             // is_number has to come first: get<double> throws on a string or an object. 300 is
             // accepted and 0 is refused.
             if (!j.is_number() || j.get<double>() <= 0 || j.get<double>() > 300)
                 return "expected a number of seconds from above 0 up to 300";
             s.httpTimeout = j.get<double>();
             return {};
         }},
        {"logLevel",
         text(
             &Settings::logLevel,
             [](const std::string& v) { return v == "debug" || v == "info" || v == "warning" || v == "error"; },
             "\"debug\", \"info\", \"warning\" or \"error\"")},
        {"grownUpGate",
         [](Settings& s, const nlohmann::json& j) -> std::string {
             // Only the JSON words count. 0, 1 or "false" in quotes is refused, which leaves the
             // gate at its default.
             if (!j.is_boolean()) return "expected true or false";
             s.grownUpGate = j.get<bool>();
             return {};
         }},
    };
    return k;
}

// The JSON reader refuses a whole document over one number too large for a double. Finds such a number, with
// the top-level key it belongs to, so that it alone can be blanked out.
class OverflowFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    bool found = false;
    // Byte range of the number in the text given to the parser; meaningful only when `found` is
    // true.
    size_t start = 0, length = 0;
    std::string holder;  // the top-level key holding the number

    // Returning true from these callbacks tells the parser to go on; the values themselves are of
    // no interest here.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++depth_, true; }
    // Only keys of the outermost object are remembered, so in {"a":{"b":1e999}} the holder is "a",
    // not "b".
    bool key(string_t& k) override {
        if (depth_ == 1) current_ = k;
        return true;
    }
    bool end_object() override { return --depth_, true; }
    bool start_array(std::size_t) override { return ++depth_, true; }
    bool end_array() override { return --depth_, true; }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        // 406: a number that overflows; the reader stops right after its text
        if (e.id == 406 && token.size() <= position) {
            // In {"httpTimeout":1e999} the parser stops at position 20 with a token of 5
            // characters, so the number starts at 15.
            found = true;
            start = position - token.size();
            length = token.size();
            holder = depth_ >= 1 ? current_ : "";
        }
        // Stops the parse. For any other syntax error `found` stays false, and the real parse in
        // parseInto deals with it.
        return false;
    }

private:
    int depth_ = 0;
    std::string current_;
};

}  // namespace

Settings Settings::parse(std::string_view text, const std::string& fileName) {
    Settings s;
    parseInto(s, text, fileName);
    return s;
}

bool Settings::parseInto(Settings& s, std::string_view text, const std::string& fileName) {
    std::string doc(text);
    std::vector<std::string> outOfRange;
    // The parser stops at the first overflowing number, so each pass blanks one and starts again.
    // After 64 the loop gives up, and a further such number makes the parse below fail for the
    // whole document.
    for (int blanked = 0; blanked < 64; ++blanked) {
        OverflowFinder finder;
        nlohmann::json::sax_parse(doc, &finder);
        // The shortest overflowing number ("1e999") is longer than "null".
        if (!finder.found || finder.length < 4 || finder.start + finder.length > doc.size()) break;
        // Padding keeps the text's length: "1e999" becomes "null " and nothing after it moves.
        doc.replace(finder.start, finder.length, "null" + std::string(finder.length - 4, ' '));
        outOfRange.push_back(finder.holder);
    }
    // The last argument turns exceptions off, so malformed text, empty text included, comes back
    // as a discarded value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(doc, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        log::error("Settings file '", fileName, "' is not a JSON object; using the built-in settings");
        return false;
    }
    for (auto& [name, value] : parsed.items()) {
        const Key* key = nullptr;
        for (auto& k : keys())
            if (name == k.name) key = &k;
        if (!key) {
            log::warn("Settings file '", fileName, "': unknown key '", name, "' ignored");
            continue;
        }
        // Must come before apply, which would see only the null put in the number's place and
        // report a wrong kind of value. A number nested deeper rules out the whole top-level key.
        if (std::find(outOfRange.begin(), outOfRange.end(), name) != outOfRange.end()) {
            log::error("Settings file '", fileName, "': '", name,
                       "' holds a number too large to read; the built-in value is kept");
            continue;
        }
        std::string problem = key->apply(s, value);
        if (!problem.empty())
            log::error("Settings file '", fileName, "': '", name, "' ", problem, "; the built-in value is kept");
    }
    // True means that the document was an object, even if some of its keys were ignored.
    return true;
}

Settings Settings::load(const std::filesystem::path& file) {
    constexpr std::streamsize kLimit = 1 << 20;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error("Settings file '", file.string(), "' cannot be read; using the built-in settings");
        return {};
    }
    // Never more than the limit and one byte: the path may name a device that never ends.
    std::string text(size_t(kLimit) + 1, '\0');
    in.read(text.data(), kLimit + 1);
    // A file shorter than the buffer ends the read with the eof and fail bits set, which is normal
    // here. That is why only bad() is tested below, and why gcount gives the true length.
    text.resize(size_t(in.gcount()));
    if (in.bad()) {
        log::error("Settings file '", file.string(), "' cannot be read; using the built-in settings");
        return {};
    }
    // The extra byte tells the cases apart: 1048576 bytes are accepted, 1048577 are not.
    if (text.size() > size_t(kLimit)) {
        log::error("Settings file '", file.string(), "' is larger than 1 MiB; using the built-in settings");
        return {};
    }
    Settings s;
    if (parseInto(s, text, file.string())) log::info("Settings read from '", file.string(), "'");
    return s;
}

// The flavour doubles as the link's scheme, which is why the table admits just three names. appId
// goes in unchecked and unescaped, so the caller must pass a plain package name.
std::string Settings::storePageUrl(const std::string& appId) const { return storeFlavour + "://details?id=" + appId; }

}  // namespace tw
