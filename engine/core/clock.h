#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <optional>

namespace tw {

// A local calendar date and time (no time zone: it is what the device's clock shows).
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek() const;            // 0 = Sunday ... 6 = Saturday
    int64_t toSeconds() const;        // seconds since 1970-01-01 00:00:00 of the same clock
    static LocalDateTime fromSeconds(int64_t s);
    LocalDateTime addSeconds(int64_t s) const { return fromSeconds(toSeconds() + s); }
    LocalDateTime addDays(int d) const { return addSeconds(int64_t(d) * 86400); }
    LocalDateTime date() const { return {year, month, day, 0, 0, 0}; }
    std::string format() const;       // "YYYY-MM-DD HH:MM:SS"
    static std::optional<LocalDateTime> parse(const std::string& text);  // the same form; strict
    bool operator==(const LocalDateTime&) const = default;
};

// The wall clock: the system's local time, or a virtual one that advances with the frames (headless).
class WallClock {
public:
    void useSystemTime() { virtual_ = false; }
    void useVirtualTime(LocalDateTime start) { virtual_ = true; base_ = start.toSeconds(); elapsed_ = 0; }
    bool isVirtual() const { return virtual_; }
    void advance(double seconds) { elapsed_ += seconds; }  // frames (virtual mode only)
    void jump(double seconds) { jump_ += seconds; }        // time spent away
    LocalDateTime now() const;
    int64_t nowSeconds() const;

private:
    bool virtual_ = false;
    int64_t base_ = 0;
    double elapsed_ = 0;
    double jump_ = 0;
};

// The one random source of a run, seeded from --seed.
class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void seed(uint32_t s) { engine_.seed(s); }
    // Whole number from a up to but not including b (a when b <= a).
    int range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(engine_);
    }
    // Float from a to b inclusive.
    float range(float a, float b) { return a + (b - a) * value(); }
    float value() { return float(std::uniform_int_distribution<uint32_t>(0, 1u << 24)(engine_)) / float(1u << 24); }
    std::mt19937& engine() { return engine_; }

private:
    std::mt19937 engine_;
};

}  // namespace tw
