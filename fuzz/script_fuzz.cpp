// Automation scripts come from outside the game: any text parses into commands and errors, never a crash,
// every command's canonical text parses back to the same command, and the blocks of a clean script nest.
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
    // A script that parsed clean has its blocks matched: each `when` ends just past an `end`, and blocks nest.
    if (parsed.errors.empty()) {
        const auto& cs = parsed.commands;
        if (parsed.next.size() != cs.size()) std::abort();
        for (size_t i = 0; i < cs.size(); ++i) {
            size_t past = parsed.next[i];
            bool block = cs[i].kind == tw::ScriptCommand::Kind::When;
            if (past <= i || past > cs.size() || (!block && past != i + 1)) std::abort();
            if (block && cs[past - 1].kind != tw::ScriptCommand::Kind::End) std::abort();
            for (size_t j = i + 1; block && j + 1 < past; ++j)
                if (parsed.next[j] >= past) std::abort();  // an inner block closes before its outer one
        }
    }
    return 0;
}
