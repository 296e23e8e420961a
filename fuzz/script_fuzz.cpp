// Automation scripts come from outside the game: any text parses into commands and errors, never a crash,
// and every command's canonical text parses back to the same command.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/script.h"

namespace {
[[noreturn]] void fail(const char* what, const std::string& a, const std::string& b) {
    std::fprintf(stderr, "%s\n  first:  %s\n  second: %s\n", what, a.c_str(), b.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tw::ParsedScript parsed = tw::parseScript(text);
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (auto& e : parsed.errors) {
        if (e.message.empty() || e.line <= previous || e.line > lines) std::abort();
        previous = e.line;
    }
    previous = 0;
    for (auto& c : parsed.commands) {
        if (c.line <= previous || c.line > lines) std::abort();
        previous = c.line;
        std::string canonical = tw::describe(c);
        std::string error;
        auto again = tw::parseScriptLine(canonical, c.line, error);
        if (!again) fail("canonical text does not parse", canonical, error);
        std::string second = tw::describe(*again);
        if (second != canonical) fail("canonical text parses to another command", canonical, second);
    }
    return 0;
}
