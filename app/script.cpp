/*
 * Turns script text into a list of commands, and commands back into text. parseScript() cuts the
 * text into lines and gives each to parseScriptLine(), which splits it into tokens and lets
 * LineParser fill one ScriptCommand according to the first word. Failures travel back as a message
 * string and are collected with their line numbers, so one pass reports the problems of the whole
 * script. parseScript() also pairs `when` with `end` and records where to continue after a block.
 * describe() goes the other way and writes a command in a form the parser reads back.
 */
#include "app/script.h"

#include "engine/core/reflect_builder.h"  // parseColor

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace tw {
namespace {

// Keeps what the bare value loses: `quoted` lets a number in quotes count as a name, and `start`
// lets free text be taken from the line with its inner spacing intact.
struct Token {
    std::string value;
    bool quoted = false;
    size_t start = 0;  // offset in the line
};

// The carriage return counts as space so that lines ending in CRLF parse like the others. The
// newline is missing because parseScript() has already split on it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Appends the line's tokens to out, or sets error and returns false. For example, `tap "A B"`
// yields tap at offset 0 and a quoted A B at offset 4, where the offset is that of the opening
// quote.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i >= line.size()) break;
        Token t;
        t.start = i;
        // A quote opens quoted text only at the start of a token; in a"b it is an ordinary
        // character.
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves `closed` false, so it is reported
                    // below as an unclosed quote.
                    if (i >= line.size()) break;
                    char e = line[i++];
                    if (e != '"' && e != '\\') {
                        error = std::string("unknown escape \\") + e + " in quoted text (only \\\" and \\\\)";
                        return false;
                    }
                    t.value += e;
                } else {
                    t.value += c;
                }
            }
            if (!closed) {
                error = "quoted text is not closed";
                return false;
            }
            // Without this check "a"b would quietly become two tokens.
            if (i < line.size() && !isSpace(line[i])) {
                error = "a space must follow the closing quote";
                return false;
            }
        } else {
            while (i < line.size() && !isSpace(line[i])) t.value += line[i++];
        }
        // An empty pair of quotes still gives a token with an empty value, which is why the
        // parsers below test for empty names and paths.
        out.push_back(std::move(t));
    }
    return true;
}

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod reports a range error through errno but does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    // strtod also reads hex and "inf"; only plain decimals are script numbers.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    out = v;
    return true;
}

// Accepts a whole number that fits an int and fills the string. On a false return out may already
// have changed: 12x stores 12 and then fails because text is left over.
bool parseInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars does not take a leading plus, so it is skipped here; a lone + is then empty and
    // refused below.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return b != e && ec == std::errc() && p == e;
}

// The name becomes part of a file name, so path separators are not allowed, and a leading dot is
// refused, which also rules out "." and "..".
bool validScreenshotName(const std::string& s) {
    if (s.empty() || s.size() > 100 || s.front() == '.') return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

std::string formatNumber(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

// Escapes exactly the two characters that tokenize() unescapes, so a"b becomes "a\"b" and reads
// back unchanged.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes a name bare when it would read back as the same single token, and quoted otherwise: Door
// stays Door, while Main Door, an empty name and 12 get quotes. A quote inside a word needs none,
// since tokenize() treats it as an ordinary character there.
std::string word(const std::string& s) {
    bool plain = !s.empty() && s.front() != '"';
    for (char c : s)
        if (isSpace(c)) plain = false;
    double number;
    if (parseNumber(s, number)) plain = false;  // a bare number would read back as a coordinate
    return plain ? s : quote(s);
}

// Parses one tokenized line into a command. The command and the error string belong to the caller
// and are held by reference, and line_ must be the same text the token offsets were taken from.
// After a failure the command may be half filled, so the caller has to drop it.
class LineParser {
public:
    LineParser(std::string_view line, std::vector<Token> tokens, ScriptCommand& cmd, std::string& error)
        : line_(line), t_(std::move(tokens)), c_(cmd), error_(error) {}

    // Needs at least one token; parseScriptLine() ensures that by returning early on blank lines.
    // Helpers set the kind themselves, and their result is passed straight on.
    bool run() {
        const std::string& w = t_[0].value;
        if (t_[0].quoted) return fail("a line starts with a command, not quoted text");
        using K = ScriptCommand::Kind;
        if (w == "scene") return one(K::Scene, c_.name, "scene NAME");
        if (w == "wait") return seconds(K::Wait, 1, "wait SECONDS");
        if (w == "await-log") return rest(K::AwaitLog, 1, c_.text, "await-log TEXT");
        if (w == "frames") {
            if (!count(2, "frames N")) return false;
            c_.kind = K::Frames;
            if (!parseInt(t_[1].value, c_.frames) || c_.frames < 0)
                return fail("frames wants a whole number from 0, got '" + t_[1].value + "'");
            return true;
        }
        if (w == "tap") return target(K::Tap, false, "tap PATH | tap X Y");
        if (w == "press") return target(K::Press, false, "press PATH | press X Y");
        if (w == "move") return target(K::Move, true, "move PATH [SECONDS] | move X Y [SECONDS]");
        if (w == "release") return bare(K::Release);
        if (w == "back") return bare(K::Back);
        if (w == "pause") return bare(K::Pause);
        if (w == "resume") return bare(K::Resume);
        if (w == "quit") return bare(K::Quit);
        if (w == "clock") {
            if (!count(2, "clock +SECONDS")) return false;
            c_.kind = K::Clock;
            const std::string& v = t_[1].value;
            // The sign is required and then cut off, so +90 is parsed as 90. A second sign, as in
            // +-5, reaches parseNumber() as -5 and is caught by the test for negative values.
            if (v.size() < 2 || v[0] != '+' || !parseNumber(v.substr(1), c_.seconds) || c_.seconds < 0)
                return fail("clock wants +SECONDS (the clock only jumps forward), got '" + v + "'");
            return true;
        }
        if (w == "set-store") return setStore();
        if (w == "expect") return expect();
        if (w == "screenshot") {
            if (!one(K::Screenshot, c_.name, "screenshot NAME")) return false;
            // one() has only checked that there is a single, non-empty name; the characters are
            // checked here while the line number is still at hand for the error.
            if (!validScreenshotName(c_.name))
                return fail("screenshot NAME uses letters, digits, '_', '-' and '.' only, got '" + c_.name + "'");
            return true;
        }
        if (w == "log") return rest(K::Log, 1, c_.text, "log TEXT");
        if (w == "if") return guard(K::If, "if exists|missing|active|inactive PATH");
        if (w == "when") return guard(K::When, "when exists|missing|active|inactive PATH");
        if (w == "end") return bare(K::End);
        if (w == "nudge") {
            const char* form = "nudge DX DY [SECONDS]";
            c_.kind = K::Nudge;
            // The default goes in first and is replaced only when a fourth token gives the time.
            c_.seconds = kDefaultMoveSeconds;
            double x, y;
            if (t_.size() != 3 && t_.size() != 4) return fail(std::string("expected: ") + form);
            // The numbers must also be finite as floats: 1e39 is a valid double but becomes
            // infinite when narrowed. Quoted numbers are refused, as they stand for names
            // elsewhere.
            if (t_[1].quoted || t_[2].quoted || !parseNumber(t_[1].value, x) || !parseNumber(t_[2].value, y) ||
                !std::isfinite(float(x)) || !std::isfinite(float(y)))
                return fail(std::string("expected: ") + form + " (DX and DY are numbers)");
            c_.point = {float(x), float(y)};
            if (t_.size() == 4) return secondsAt(3);
            return true;
        }
        return fail("unknown command '" + w + "'");
    }

private:
    // Returns false so that callers can set the message and leave in one statement.
    bool fail(std::string m) {
        error_ = std::move(m);
        return false;
    }
    // n includes the command word itself, so `frames N` counts as 2.
    bool count(size_t n, const char* form) {
        if (t_.size() != n) return fail(std::string("expected: ") + form);
        return true;
    }
    bool bare(ScriptCommand::Kind k) {
        c_.kind = k;
        if (t_.size() != 1) return fail("'" + t_[0].value + "' takes nothing after it");
        return true;
    }
    // Stores the condition word in name and the node in path. The word is checked against the four
    // known ones here, which lets describe() print it without quotes.
    bool guard(ScriptCommand::Kind k, const char* form) {
        if (!count(3, form)) return false;
        c_.kind = k;
        c_.name = t_[1].value;
        c_.path = t_[2].value;
        if (c_.name != "exists" && c_.name != "missing" && c_.name != "active" && c_.name != "inactive")
            return fail(std::string("expected: ") + form);
        if (c_.path.empty()) return fail(std::string("expected: ") + form + " (PATH not empty)");
        return true;
    }
    // Takes exactly one argument, at token index `at`, and nothing after it. Plain commands use 1;
    // `expect` passes 2 because its own second word comes first, so `expect scene Menu` must have
    // 3 tokens.
    bool one(ScriptCommand::Kind k, std::string& out, const char* form, size_t at = 1) {
        c_.kind = k;
        if (t_.size() != at + 1) return fail(std::string("expected: ") + form);
        out = t_[at].value;
        if (out.empty()) return fail(std::string("expected: ") + form + " (not empty)");
        return true;
    }
    bool seconds(ScriptCommand::Kind k, size_t at, const char* form) {
        c_.kind = k;
        if (t_.size() != at + 1) return fail(std::string("expected: ") + form);
        if (!parseNumber(t_[at].value, c_.seconds) || c_.seconds < 0)
            return fail("expected seconds (a number from 0), got '" + t_[at].value + "'");
        return true;
    }
    // TEXT from token `at` to the end of the line: one quoted token, or the raw rest of the line.
    bool rest(ScriptCommand::Kind k, size_t at, std::string& out, const char* form) {
        c_.kind = k;
        if (t_.size() <= at) return fail(std::string("expected: ") + form);
        // Quoted text may be empty and keeps its outer spaces, which raw text cannot do.
        if (t_[at].quoted) {
            if (t_.size() != at + 1) return fail("nothing may follow the quoted text");
            out = t_[at].value;
            return true;
        }
        // Taken from the line and not joined from tokens, so inner runs of spaces survive and
        // quotes in the middle stay as written. The line was tokenized first, though, so `log say
        // "hi` still fails for its unclosed quote.
        std::string_view raw = line_.substr(t_[at].start);
        while (!raw.empty() && isSpace(raw.back())) raw.remove_suffix(1);
        out = std::string(raw);
        return true;
    }
    // Tells a point from a path by what the tokens look like. `move 3 4` is a point with the
    // default time, `move 3 4 0.5` a point with a time, and `move Door 2` a path reached in 2
    // seconds. Quotes force a path: `move "3" 4` goes to the node named 3 in 4 seconds. A single
    // number, as in `tap 5`, is a path too.
    bool target(ScriptCommand::Kind k, bool withSeconds, const char* form) {
        c_.kind = k;
        size_t n = t_.size() - 1;
        double x, y;
        // The count is tested first because t_[2] does not exist for shorter lines.
        bool twoNumbers =
            n >= 2 && !t_[1].quoted && !t_[2].quoted && parseNumber(t_[1].value, x) && parseNumber(t_[2].value, y);
        if (withSeconds) c_.seconds = kDefaultMoveSeconds;
        // Three values are accepted only where a time is allowed; `tap 1 2 3` matches neither form
        // and ends at the usage message.
        if (twoNumbers && (n == 2 || (withSeconds && n == 3))) {
            // A value such as 1e39 passes as a double but would be infinite as a float coordinate.
            if (!std::isfinite(float(x)) || !std::isfinite(float(y)))
                return fail("coordinates out of range: '" + t_[1].value + " " + t_[2].value + "'");
            c_.atPoint = true;
            c_.point = {float(x), float(y)};
            if (n == 3) return secondsAt(3);
            return true;
        }
        if (n == 1 || (withSeconds && n == 2)) {
            c_.path = t_[1].value;
            if (c_.path.empty()) return fail(std::string("expected: ") + form + " (PATH not empty)");
            if (n == 2) return secondsAt(2);
            return true;
        }
        return fail(std::string("expected: ") + form);
    }
    bool secondsAt(size_t at) {
        if (!parseNumber(t_[at].value, c_.seconds) || c_.seconds < 0)
            return fail("expected seconds (a number from 0), got '" + t_[at].value + "'");
        return true;
    }
    // The value is kept as text for all three types; the int and float branches parse it only to
    // refuse a bad one at load time.
    bool setStore() {
        using T = ScriptCommand::StoreType;
        c_.kind = ScriptCommand::Kind::SetStore;
        const char* form = "set-store KEY int|float|text VALUE";
        if (t_.size() < 4) return fail(std::string("expected: ") + form);
        c_.name = t_[1].value;
        if (c_.name.empty()) return fail("set-store needs a KEY");
        const std::string& type = t_[2].value;
        if (type == "text") {
            c_.storeType = T::Text;
            // A text value may hold spaces without quotes: `set-store name text a b` stores "a b".
            // The other types must be a single token.
            return rest(c_.kind, 3, c_.text, form);
        }
        if (t_.size() != 4) return fail(std::string("expected: ") + form);
        c_.text = t_[3].value;
        if (type == "int") {
            c_.storeType = T::Int;
            int v;
            if (!parseInt(c_.text, v)) return fail("set-store int wants a whole number, got '" + c_.text + "'");
            return true;
        }
        if (type == "float") {
            c_.storeType = T::Float;
            double v;
            if (!parseNumber(c_.text, v)) return fail("set-store float wants a number, got '" + c_.text + "'");
            return true;
        }
        return fail("set-store type is int, float or text, got '" + type + "'");
    }
    // The second word picks the check, so arguments start at token 2. Node paths go into path;
    // scene names, store keys, sprites, states and colors go into name, and free text into text.
    bool expect() {
        using K = ScriptCommand::Kind;
        if (t_.size() < 2)
            return fail(
                "expect what? (scene, active, inactive, exists, missing, text, state, store, "
                "no-store, sound, log, opened, on-screen, sprite, color, file)");
        const std::string& w = t_[1].value;
        if (w == "scene") return one(K::ExpectScene, c_.name, "expect scene NAME", 2);
        if (w == "active") return one(K::ExpectActive, c_.path, "expect active PATH", 2);
        if (w == "inactive") return one(K::ExpectInactive, c_.path, "expect inactive PATH", 2);
        if (w == "exists") return one(K::ExpectExists, c_.path, "expect exists PATH", 2);
        if (w == "missing") return one(K::ExpectMissing, c_.path, "expect missing PATH", 2);
        if (w == "on-screen") return one(K::ExpectOnScreen, c_.path, "expect on-screen PATH", 2);
        if (w == "no-store") return one(K::ExpectNoStore, c_.name, "expect no-store KEY", 2);
        if (w == "file") {
            if (!one(K::ExpectFile, c_.path, "expect file PATH", 2)) return false;
            // A script looks inside its data folder only.
            std::filesystem::path p(c_.path);
            // The test works on the written path alone and does not look at the disk. A relative
            // saves/a.txt passes; an absolute path is refused, and so is a/../b, although it would
            // end up inside.
            bool inside = p.is_relative() && !p.empty();
            for (const auto& part : p) inside = inside && part != "..";
            if (!inside) return fail("expect file PATH names a file below the data folder, got '" + c_.path + "'");
            return true;
        }
        if (w == "text") {
            c_.kind = K::ExpectText;
            // Checked before t_[2] is read; the same test inside rest() would come too late for
            // that.
            if (t_.size() < 4) return fail("expected: expect text PATH TEXT");
            c_.path = t_[2].value;
            return rest(K::ExpectText, 3, c_.text, "expect text PATH TEXT");
        }
        if (w == "sprite" || w == "color") {
            c_.kind = w == "sprite" ? K::ExpectSprite : K::ExpectColor;
            const char* form = w == "sprite" ? "expect sprite PATH SPRITE" : "expect color PATH #RRGGBB[AA]";
            if (t_.size() != 4) return fail(std::string("expected: ") + form);
            c_.path = t_[2].value;
            c_.name = t_[3].value;
            if (c_.kind == K::ExpectColor) {
                bool ok = false;
                // Called for its ok flag only. The color stays in name as written, so describe()
                // can print it again.
                parseColor(nlohmann::json(c_.name), ok);
                if (!ok) return fail("expect color wants #RRGGBB or #RRGGBBAA, got '" + c_.name + "'");
            }
            return true;
        }
        if (w == "state") {
            c_.kind = K::ExpectState;
            if (t_.size() != 4) return fail("expected: expect state PATH STATE");
            c_.path = t_[2].value;
            c_.name = t_[3].value;
            return true;
        }
        if (w == "store") {
            c_.kind = K::ExpectStore;
            if (t_.size() < 4) return fail("expected: expect store KEY VALUE");
            c_.name = t_[2].value;
            // No type is given here, unlike in set-store, so the expected value is kept as plain
            // text.
            return rest(K::ExpectStore, 3, c_.text, "expect store KEY VALUE");
        }
        if (w == "sound") {
            c_.kind = K::ExpectSound;
            // The state word is checked before it is turned into a flag, so a misspelt one cannot
            // pass for stopped.
            if (t_.size() != 4 || (t_[3].value != "playing" && t_[3].value != "stopped"))
                return fail("expected: expect sound NAME playing|stopped");
            c_.name = t_[2].value;
            c_.playing = t_[3].value == "playing";
            return true;
        }
        if (w == "log") return rest(K::ExpectLog, 2, c_.text, "expect log TEXT");
        if (w == "opened") {
            if (!rest(K::ExpectOpened, 2, c_.text, "expect opened URL")) return false;
            // rest() accepts an empty pair of quotes, so the empty case has to be refused here.
            if (c_.text.empty()) return fail("expected: expect opened URL");
            return true;
        }
        return fail("unknown expectation '" + w + "'");
    }

    std::string_view line_;
    std::vector<Token> t_;
    ScriptCommand& c_;
    std::string& error_;
};

}  // namespace

// Has three outcomes: a command; nothing with an empty error for a blank or comment line; nothing
// with a message for a bad one. Callers must look at error to tell the last two apart.
std::optional<ScriptCommand> parseScriptLine(std::string_view line, int lineNumber, std::string& error) {
    error.clear();
    size_t first = 0;
    while (first < line.size() && isSpace(line[first])) ++first;
    // A # starts a comment only as the first character after the indent, so `log a # b` keeps its
    // # and a color argument is not cut off.
    if (first == line.size() || line[first] == '#') return std::nullopt;
    std::vector<Token> tokens;
    if (!tokenize(line, tokens, error)) return std::nullopt;
    ScriptCommand cmd;
    cmd.line = lineNumber;
    if (!LineParser(line, std::move(tokens), cmd, error).run()) return std::nullopt;
    return cmd;
}

namespace {

// A line whose first word is `when`, even a malformed one: it still opens a block, so its `end` is not
// reported a second time as stray.
bool opensBlock(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && isSpace(line[i])) ++i;
    line.remove_prefix(i);
    // The word must end after four letters, so whenever does not open a block.
    return line.substr(0, 4) == "when" && (line.size() == 4 || isSpace(line[4]));
}

}  // namespace

// Parses every line even after an error. next runs parallel to commands and normally holds the
// following index; for a `when` it holds the index after its `end`. For the three commands when,
// tap, end it becomes 3, 2, 3: going on from the `when` by next skips the block, while index 1
// enters it.
ParsedScript parseScript(std::string_view text) {
    using K = ScriptCommand::Kind;
    constexpr size_t kBadOpener = size_t(-1);
    ParsedScript out;
    struct Open {
        size_t index;  // of the `when` command, kBadOpener when its line did not parse
        int line;
    };
    std::vector<Open> open;
    int number = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        // Without a newline find() gives npos and substr() takes the rest as the last line. A
        // newline at the very end does not add an empty line.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++number;
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte-order mark
        std::string error;
        auto cmd = parseScriptLine(line, number, error);
        if (!cmd) {
            if (error.empty()) continue;
            // A bad line gets an error but no command, so indices in commands and line numbers
            // drift apart; commands carry their own line for that reason.
            out.errors.push_back({number, error});
            if (opensBlock(line)) open.push_back({kBadOpener, number});
            continue;
        }
        size_t index = out.commands.size();
        // One entry is pushed for each command stored below, which keeps the two lists the same
        // length.
        out.next.push_back(index + 1);
        if (cmd->kind == K::When) open.push_back({index, number});
        if (cmd->kind == K::End) {
            // An `end` closes the innermost open `when`, which is the top of the stack. A stray
            // one is reported but still stored as a command.
            if (open.empty()) {
                out.errors.push_back({number, "'end' without a 'when' before it"});
            } else {
                // The opener's entry is rewritten only now, because the end of its block was not
                // known when it was pushed. A `when` that failed to parse has no entry to rewrite.
                if (open.back().index != kBadOpener) out.next[open.back().index] = index + 1;
                open.pop_back();
            }
        }
        // The new command is not stored yet, so back() is the one before it. Blank and comment
        // lines between the two do not count, since they leave no command. The error is placed on
        // the line of the `if`.
        if (!out.commands.empty() && out.commands.back().kind == K::If && (cmd->kind == K::When || cmd->kind == K::End))
            // An `if` guards one command; letting it swallow half of a block would make the nesting unreadable.
            out.errors.push_back({out.commands.back().line, "'if' guards one command, not 'when' or 'end'"});
        out.commands.push_back(std::move(*cmd));
    }
    for (auto& o : open)
        if (o.index != kBadOpener) out.errors.push_back({o.line, "'when' has no 'end'"});  // one error a line
    // Only the last command needs this test; an `if` further up has a command after it.
    if (!out.commands.empty() && out.commands.back().kind == K::If)
        out.errors.push_back({out.commands.back().line, "'if' needs a command on a line after it"});
    // Errors about an unclosed `when` or an `if` are added late but belong to earlier lines. The
    // stable sort puts them in line order and keeps the order of those that share a line.
    std::stable_sort(out.errors.begin(), out.errors.end(),
                     [](const ScriptError& x, const ScriptError& y) { return x.line < y.line; });
    return out;
}

// Writes one command in a fixed form, with defaults spelled out: `move Door` comes back with its
// time in seconds after the path. Names go through word() and free text is always quoted, so
// spaces at its ends are kept.
std::string describe(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    // A path that looks like a number gets quotes from word(), so it cannot be mistaken for a
    // coordinate on reading back.
    auto where = [&] { return c.atPoint ? formatNumber(c.point.x) + " " + formatNumber(c.point.y) : word(c.path); };
    switch (c.kind) {
        case K::Scene:
            return "scene " + word(c.name);
        case K::Wait:
            return "wait " + formatNumber(c.seconds);
        case K::Frames:
            return "frames " + std::to_string(c.frames);
        case K::Tap:
            return "tap " + where();
        case K::Press:
            return "press " + where();
        case K::Move:
            return "move " + where() + " " + formatNumber(c.seconds);
        case K::Release:
            return "release";
        case K::Back:
            return "back";
        case K::Pause:
            return "pause";
        case K::Resume:
            return "resume";
        case K::Quit:
            return "quit";
        case K::Clock:
            return "clock +" + formatNumber(c.seconds);
        case K::SetStore: {
            const char* type = c.storeType == ScriptCommand::StoreType::Int     ? "int"
                               : c.storeType == ScriptCommand::StoreType::Float ? "float"
                                                                                : "text";
            // Numbers are printed as they were typed, since setStore() has checked that they parse
            // and so hold no spaces. Text is quoted even when it is a single word or empty.
            return "set-store " + word(c.name) + " " + type + " " +
                   (c.storeType == ScriptCommand::StoreType::Text ? quote(c.text) : c.text);
        }
        case K::ExpectScene:
            return "expect scene " + word(c.name);
        case K::ExpectActive:
            return "expect active " + word(c.path);
        case K::ExpectInactive:
            return "expect inactive " + word(c.path);
        case K::ExpectExists:
            return "expect exists " + word(c.path);
        case K::ExpectMissing:
            return "expect missing " + word(c.path);
        case K::ExpectText:
            return "expect text " + word(c.path) + " " + quote(c.text);
        case K::ExpectState:
            return "expect state " + word(c.path) + " " + word(c.name);
        case K::ExpectSprite:
            return "expect sprite " + word(c.path) + " " + word(c.name);
        case K::ExpectColor:
            return "expect color " + word(c.path) + " " + word(c.name);
        case K::ExpectStore:
            return "expect store " + word(c.name) + " " + quote(c.text);
        case K::ExpectNoStore:
            return "expect no-store " + word(c.name);
        case K::ExpectSound:
            return "expect sound " + word(c.name) + (c.playing ? " playing" : " stopped");
        case K::ExpectLog:
            return "expect log " + quote(c.text);
        case K::AwaitLog:
            return "await-log " + quote(c.text);
        case K::ExpectOpened:
            return "expect opened " + quote(c.text);
        case K::ExpectOnScreen:
            return "expect on-screen " + word(c.path);
        case K::ExpectFile:
            return "expect file " + word(c.path);
        case K::Screenshot:
            // Needs no quotes: the allowed characters include neither spaces nor quotes, and a
            // name made of digits is taken as a name here.
            return "screenshot " + c.name;
        case K::Log:
            return "log " + quote(c.text);
        case K::If:
            return "if " + c.name + " " + word(c.path);
        case K::When:
            return "when " + c.name + " " + word(c.path);
        case K::End:
            return "end";
        case K::Nudge:
            // The time is always written, so a nudge that used the default keeps the same duration
            // if the default changes.
            return "nudge " + formatNumber(c.point.x) + " " + formatNumber(c.point.y) + " " + formatNumber(c.seconds);
    }
    // Reached only for a kind that has no case above.
    return "?";
}

}  // namespace tw
