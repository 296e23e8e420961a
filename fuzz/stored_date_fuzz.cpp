// Dates come back from the store and the command line as text: any text is refused or read as the date that
// writes back as the same text, and the date survives the trip through seconds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto t = tw::LocalDateTime::parse(text);
    if (!t) return 0;
    if (t->format() != text) std::abort();  // one spelling per date: what is read is what was written
    const auto back = tw::LocalDateTime::fromSeconds(t->toSeconds());
    if (back.format() != text) std::abort();
    const int weekday = t->dayOfWeek();
    if (weekday < 0 || weekday > 6) std::abort();
    return 0;
}
