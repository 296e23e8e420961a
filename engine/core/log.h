#pragma once
// Leveled log. Every line also goes to the registered sinks, which is how tests and the headless
// driver read what was logged.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
// The text with control characters (and backslashes) written as escapes, so a logged text that came from
// outside (a file, a server, a link) stays on its own line and cannot pass for another.
std::string escapeForLog(std::string_view text);
}  // namespace tw

namespace tw::log {

enum class Level { Debug, Info, Warning, Error };

const char* levelName(Level level);

void write(Level level, std::string_view message);

// Joins any streamable arguments: tw::log::info("loaded ", n, " nodes").
template <class... Args>
std::string cat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

template <class... Args> void debug(const Args&... a) { write(Level::Debug, cat(a...)); }
template <class... Args> void info(const Args&... a) { write(Level::Info, cat(a...)); }
template <class... Args> void warn(const Args&... a) { write(Level::Warning, cat(a...)); }
template <class... Args> void error(const Args&... a) { write(Level::Error, cat(a...)); }

using Sink = std::function<void(Level, std::string_view)>;
int addSink(Sink sink);
void removeSink(int id);

// Lines below this level are not printed to stderr (sinks still get them).
void setConsoleLevel(Level level);

// Drops every line this thread writes while it lives (checks that report their findings another way).
class Mute {
public:
    Mute();
    ~Mute();
    Mute(const Mute&) = delete;
    Mute& operator=(const Mute&) = delete;
};

// Collects every line written while it lives; for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace tw::log
