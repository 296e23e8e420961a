#include "platform/settings.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/log.h"

namespace tw {
namespace {

bool isHttpBase(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

bool isHostName(const std::string& s) {
    if (s.empty() || s.size() > 253) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':')) return false;
    return true;
}

struct Key {
    const char* name;
    std::function<std::string(Settings&, const nlohmann::json&)> apply;  // returns a problem or ""
};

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

const std::vector<Key>& keys() {
    static const std::vector<Key> k = {
        {"applicationId", text(
                              &Settings::applicationId,
                              [](const std::string& v) {
                                  if (v.empty() || v.size() > 200) return false;
                                  for (char c : v)
                                      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_'))
                                          return false;
                                  return true;
                              },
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
    };
    return k;
}

}  // namespace

Settings Settings::parse(std::string_view text, const std::string& fileName) {
    Settings s;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::error("Settings file '", fileName, "' is not a JSON object; using the built-in settings");
        return s;
    }
    for (auto& [name, value] : doc.items()) {
        const Key* key = nullptr;
        for (auto& k : keys())
            if (name == k.name) key = &k;
        if (!key) {
            log::warn("Settings file '", fileName, "': unknown key '", name, "' ignored");
            continue;
        }
        std::string problem = key->apply(s, value);
        if (!problem.empty())
            log::error("Settings file '", fileName, "': '", name, "' ", problem, "; the built-in value is kept");
    }
    return s;
}

Settings Settings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error("Settings file '", file.string(), "' cannot be read; using the built-in settings");
        return {};
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (buf.str().size() > (1u << 20)) {
        log::error("Settings file '", file.string(), "' is larger than 1 MiB; using the built-in settings");
        return {};
    }
    Settings s = parse(buf.str(), file.string());
    log::info("Settings read from '", file.string(), "'");
    return s;
}

std::string Settings::storePageUrl(const std::string& appId) const { return storeFlavour + "://details?id=" + appId; }

}  // namespace tw
