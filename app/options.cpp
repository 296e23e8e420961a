/*
 * Turns the command-line words into a CommandLine, or into one message saying why they were
 * refused. parseCommandLine walks the words once from left to right and gives numeric values to
 * the small parsers before it, which accept a text only as a whole and write their output only on
 * success. Limits on a single value are checked as it is read. Rules that join two options wait
 * until the loop is over, so the order of the options does not matter to them. Nothing here prints
 * or exits: the outcome goes back to the caller.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/monkey.h"

namespace tw {
namespace {

// Ten characters are enough for 4294967295 and keep the number well inside unsigned long long, so
// strtoull cannot overflow. Leading zeros count towards the length: "00000000007" has eleven
// characters and is refused.
bool parseUint32(const std::string& s, uint32_t& out) {
    if (s.empty() || s.size() > 10) return false;
    // strtoull alone would skip leading blanks, take a sign and stop quietly at the first other
    // character, so "+7" and "7x" would both pass as 7.
    for (char c : s)
        if (c < '0' || c > '9') return false;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    // Ten digits can still exceed 32 bits; without this test the cast would turn 4294967296 into
    // 0.
    if (v > 0xffffffffull) return false;
    out = uint32_t(v);
    return true;
}

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
// height, which the digit check refuses.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    uint32_t a, b;
    if (!parseUint32(s.substr(0, x), a) || !parseUint32(s.substr(x + 1), b)) return false;
    if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = int(a);
    h = int(b);
    return true;
}

// Checks the form only, so "-3" and "1e3" are accepted here; each caller sets its own range.
bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a leftover value
    // would refuse a good number.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // The end pointer catches trailing text such as "10s". strtod also reads "nan", which must
    // stop here: the callers' tests for too small and too large are both false for it.
    if (errno || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

std::string usageText() {
    return "usage: tumbleward [options]\n"
           "  --headless               no window: offscreen renderer, dummy audio, virtual clocks (needs --script or\n"
           "                           --monkey)\n"
           "  --script FILE            run an automation script (with --headless); exit 0 when every expectation held\n"
           "  --data-dir DIR           folder of the store and other saved files\n"
           "  --seed N                 seed of the random source (0 to 4294967295)\n"
           "  --now \"YYYY-MM-DD HH:MM:SS\"  start a virtual wall clock at this local time\n"
           "  --settings FILE          settings file (JSON); built-in settings otherwise\n"
           "  --screenshot-dir DIR     folder for the script's screenshots\n"
           "  --scene NAME             start in this scene instead of build position 0\n"
           "  --check-assets           load every scene, prefab and controller and report authoring errors\n"
           "  --dump-schema            list every component type with its fields (kind, default) and operations\n"
           "  --size WxH               screen size in pixels (default 540x960)\n"
           "  --frame-time SECONDS     headless frame time (default 1/60)\n"
           "  --monkey SECONDS         (with --headless) random taps, drags, back, pause for SECONDS of game time from\n"
           "                           the start scene (or --scene); --seed picks the run. Exit 1 on a crash, an\n"
           "                           unexpected error line or a screen that stops reacting\n"
           "  --monkey-game GAME       the monkey starts at GAME's splash and stays in it: hospital, dentist, ear,\n"
           "                           hand or foot\n"
           "  --no-raster-cache        rasterise every picture afresh instead of reading the rasters kept in the\n"
           "                           user's cache folder ($XDG_CACHE_HOME/tumbleward or ~/.cache/tumbleward)\n"
           "  --help                   this text\n";
}

// Stops at the first error. A repeated option overwrites the earlier value, so "--seed 1 --seed 2"
// leaves 2.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    auto fail = [](std::string e) { return CommandLineResult{std::nullopt, std::move(e)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Kept optional to tell "--seed=", an empty value, from "--seed", whose value is the next
        // word.
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) != 0) return fail("unexpected argument '" + arg + "'");
        // Only the first '=' splits, so "--data-dir=a=b" keeps "a=b" as the value.
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // An empty result means success; an error is held in flagError and returned after the
        // chain of branches.
        auto flag = [&](bool& target) -> std::optional<CommandLineResult> {
            if (inlineValue) return fail(arg + " takes no value");
            target = true;
            return std::nullopt;
        };
        auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
            } else {
                if (i + 1 >= args.size()) return false;
                // Moves the loop's own index, so the value is not read again as an option. The
                // word is taken whatever it starts with, which lets "--frame-time -1" reach the
                // range check.
                out = args[++i];
            }
            return true;
        };
        std::string v;
        std::optional<CommandLineResult> flagError;
        if (arg == "--headless") {
            flagError = flag(c.headless);
        } else if (arg == "--check-assets") {
            flagError = flag(c.checkAssets);
        } else if (arg == "--dump-schema") {
            flagError = flag(c.dumpSchema);
        } else if (arg == "--no-raster-cache") {
            flagError = flag(c.noRasterCache);
        } else if (arg == "--help") {
            flagError = flag(c.help);
        } else if (arg == "--script" || arg == "--data-dir" || arg == "--settings" || arg == "--screenshot-dir" ||
                   arg == "--scene" || arg == "--seed" || arg == "--now" || arg == "--size" || arg == "--frame-time" ||
                   arg == "--monkey" || arg == "--monkey-game") {
            if (!value(v)) return fail(arg + " needs a value");
            if (v.empty()) return fail(arg + " needs a value");
            if (arg == "--script")
                c.script = v;
            else if (arg == "--data-dir")
                c.dataDir = v;
            else if (arg == "--settings")
                c.settingsFile = v;
            else if (arg == "--screenshot-dir")
                c.screenshotDir = v;
            else if (arg == "--scene")
                c.scene = v;
            else if (arg == "--monkey-game") {
                if (!monkeyGameNamed(v))
                    return fail("--monkey-game wants hospital, dentist, ear, hand or foot, got '" + v + "'");
                c.monkeyGame = v;
            } else if (arg == "--monkey") {
                double s;
                if (!parseSeconds(v, s) || s <= 0 || s > 1e6)
                    return fail("--monkey wants seconds of game time above 0 and at most 1000000, got '" + v + "'");
                c.monkey = s;
            }
            else if (arg == "--seed") {
                uint32_t s;
                if (!parseUint32(v, s))
                    return fail("--seed wants a whole number from 0 to 4294967295, got '" + v + "'");
                c.seed = s;
            } else if (arg == "--now") {
                auto t = LocalDateTime::parse(v);
                if (!t) return fail("--now wants \"YYYY-MM-DD HH:MM:SS\", got '" + v + "'");
                c.now = *t;
            } else if (arg == "--size") {
                int w, h;
                if (!parseSize(v, w, h)) return fail("--size wants WxH with each from 16 to 8192, got '" + v + "'");
                c.width = w;
                c.height = h;
            } else {
                // This branch takes whatever name of the list above has no branch of its own, now
                // just --frame-time. A name added to that list needs its own branch, or its value
                // is read as a frame time.
                double s;
                if (!parseSeconds(v, s) || s <= 0 || s > 1)
                    return fail("--frame-time wants seconds above 0 and at most 1, got '" + v + "'");
                c.frameTime = s;
            }
        } else {
            return fail("unknown option '" + arg + "'");
        }
        if (flagError) return *flagError;
    }
    // Help skips the checks on combinations, so "--monkey 5 --help" is accepted without
    // --headless; a bad single option has already failed in the loop.
    if (c.help) return {c, {}};
    if (!c.script.empty() && !c.headless) return fail("--script runs only with --headless");
    if (c.monkey && !c.headless) return fail("--monkey runs only with --headless");
    if (c.monkey && !c.script.empty()) return fail("--monkey and --script are two runs: choose one");
    if (!c.monkeyGame.empty() && !c.monkey) return fail("--monkey-game needs --monkey SECONDS");
    if (!c.monkeyGame.empty() && !c.scene.empty()) return fail("--monkey-game and --scene both choose the start: choose one");
    // --check-assets and --dump-schema count as work for a headless run too, so "--headless
    // --check-assets" passes.
    if (c.headless && c.script.empty() && !c.monkey && !c.checkAssets && !c.dumpSchema)
        return fail("--headless needs --script FILE or --monkey SECONDS");
    return {c, {}};
}

}  // namespace tw
