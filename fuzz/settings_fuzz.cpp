// The settings file is edited by hand on the player's machine: any text gives usable settings, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "platform/settings.h"

namespace {
bool oneOf(const std::string& v, std::initializer_list<std::string_view> allowed) {
    for (auto a : allowed)
        if (v == a) return true;
    return false;
}
bool httpBaseOrNone(const std::string& v) {
    return v.empty() || v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::log::setConsoleLevel(static_cast<tw::log::Level>(99));  // every rejected value is logged
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tw::Settings s = tw::Settings::parse(text, "fuzz.json");
    // Whatever the file says, the values the rest of the game relies on stay within their kinds.
    if (!oneOf(s.storeFlavour, {"bazaar", "myket", "market"})) std::abort();
    if (!oneOf(s.logLevel, {"debug", "info", "warning", "error"})) std::abort();
    if (!std::isfinite(s.httpTimeout) || s.httpTimeout <= 0) std::abort();
    if (!httpBaseOrNone(s.houseAdsServer)) std::abort();
    if (s.applicationId.empty()) std::abort();
    (void)s.storePageUrl(s.applicationId);
    return 0;
}
