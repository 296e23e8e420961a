/*
 * Converts between calendar fields and a count of seconds on the same local clock, and reads the
 * current time as such a count. Date arithmetic goes through day numbers: toSeconds flattens the
 * fields, fromSeconds splits them again, and dayOfWeek and WallClock build on the same pair.
 * Parsing rejects bad input with nullopt, while the conversions trust their fields.
 */
#include "engine/core/clock.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace tw {
namespace {
// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day last. For 1970-01-01, y becomes
    // 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}
// Needs m from 1 to 12, since it indexes the table. 1900 is not a leap year, 2000 is.
int daysInMonth(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : k[m - 1];
}
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int64_t LocalDateTime::toSeconds() const {
    return daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::fromSeconds(int64_t s) {
    LocalDateTime t;
    // Plain division would round -1 / 86400 to 0 and leave a negative time of day. Flooring gives
    // day -1 and remainder 86399, which is 1969-12-31 23:59:59.
    int64_t days = floorDiv(s, 86400);
    int64_t rem = s - days * 86400;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = int(rem / 3600);
    t.minute = int(rem % 3600 / 60);
    t.second = int(rem % 60);
    return t;
}

int LocalDateTime::dayOfWeek() const {
    int64_t days = daysFromCivil(year, unsigned(month), unsigned(day));
    // The remainder lies between -6 and 6, so adding 11 keeps it positive: day 0 gives 4, day -1
    // gives 3.
    return int((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
}

std::string LocalDateTime::format() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::parse(const std::string& text) {
    LocalDateTime t;
    char tail = 0;
    if (text.size() != 19) return std::nullopt;
    // Digits only: scanf alone would also take signs and blanks, reading "00:-0" as a time.
    for (size_t i = 0; i < text.size(); ++i) {
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (!separator && !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    }
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &tail) != 6)
        return std::nullopt;
    // The blank in the scanf format matches any run of white space, even none, so position 10 is
    // compared here.
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    // The month is tested first because daysInMonth would index outside its table otherwise.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month)) return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    return t;
}

int64_t WallClock::nowSeconds() const {
    // Both parts are summed before truncation, so 0.6 elapsed and 0.6 jumped make one whole
    // second.
    if (virtual_) return base_ + int64_t(elapsed_ + jump_);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    return t.toSeconds() + int64_t(jump_);
}

LocalDateTime WallClock::now() const { return LocalDateTime::fromSeconds(nowSeconds()); }

}  // namespace tw
