/*
 * Sends each log line to stderr and to the registered sinks, which share one mutex-guarded
 * registry with the console level. Muting is separate: a per-thread counter that write() checks
 * before it touches the registry. Capture is itself a sink, added on construction and removed on
 * destruction.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace tw::log {
namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, Sink>> sinks;
    int next = 1;
    Level console = Level::Info;
};
Registry& registry() {
    static Registry r;
    return r;
}
// A count, not a flag, so nested Mute objects work: the thread speaks again when the outermost one
// ends.
thread_local int tMuted = 0;
}  // namespace

Mute::Mute() { ++tMuted; }
Mute::~Mute() { --tMuted; }

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

void write(Level level, std::string_view message) {
    if (tMuted) return;
    auto& r = registry();
    // The sinks are copied under the lock and called after it is released, because a sink that
    // logs or adds or removes sinks would otherwise deadlock on this non-recursive mutex.
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard lock(r.mutex);
        sinks = r.sinks;
        if (level >= r.console)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

int addSink(Sink sink) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    int id = r.next++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.sinks, [id](auto& s) { return s.first == id; });
}

void setConsoleLevel(Level level) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.console = level;
}

Capture::Capture() {
    id_ = addSink([this](Level, std::string_view m) { lines_.emplace_back(m); });
}
Capture::~Capture() { removeSink(id_); }

bool Capture::contains(std::string_view text) const {
    for (auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace tw::log

namespace tw {

std::string escapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes from 0x80 up (UTF-8 text) pass unchanged; as negative chars they would
    // count as below 0x20. Byte 0x1b is written as \x1b.
    for (unsigned char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += char(c);
                }
        }
    }
    return out;
}

}  // namespace tw
