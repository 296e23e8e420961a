// The pending-notifications file survives crashes and hand edits: any text gives a list, and what it gives
// writes back out and reads in again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "platform/notification_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::log::setConsoleLevel(static_cast<tw::log::Level>(99));  // every dropped entry is logged
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto list = tw::NotificationStore::parse(text, "fuzz.json");
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[i].id == list[j].id) std::abort();  // a later entry replaces one with the same id
    std::string written = tw::NotificationStore::serialize(list);
    if (tw::NotificationStore::parse(written, "fuzz-again.json") != list) std::abort();
    return 0;
}
