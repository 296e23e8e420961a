#pragma once
// Automation scripts (.tws): one command a line, parsed whole before anything runs. The commands are a public
// interface (docs/automation.md); a command's meaning never changes once it is written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace tw {

struct ScriptCommand {
    enum class Kind {
        Scene,
        Wait,
        Frames,
        Tap,
        Press,
        Move,
        Release,
        Back,
        Pause,
        Resume,
        Quit,
        Clock,
        SetStore,
        ExpectScene,
        ExpectActive,
        ExpectInactive,
        ExpectExists,
        ExpectMissing,
        ExpectText,
        ExpectState,
        ExpectStore,
        ExpectNoStore,
        ExpectSound,
        ExpectLog,
        ExpectOpened,
        ExpectOnScreen,  // expect on-screen PATH: the node's rectangle lies wholly inside the screen
        ExpectSprite,    // expect sprite PATH SPRITE: the node's Image shows SPRITE
        ExpectColor,     // expect color PATH #RRGGBB[AA]: the node's Image is tinted so
        Screenshot,
        Log,
        If,     // if exists|missing|active|inactive PATH: the next command runs only when it holds
        Nudge,  // nudge DX DY [SECONDS]: the held finger moves by DX, DY reference pixels (y down)
        When,   // when exists|missing|active|inactive PATH: the commands up to the matching `end` run only when
                // it holds
        End,    // closes the innermost `when`
        ExpectFile,  // expect file PATH: a file below the data folder exists and is not empty (a PNG: its signature)
        AwaitLog  // await-log TEXT: frames run until such a log line appears (network replies), 10 s at most
    };
    enum class StoreType { Int, Float, Text };

    Kind kind = Kind::Log;
    int line = 0;
    std::string path;      // node path (tap/press/move PATH, expect active/.../state)
    bool atPoint = false;  // tap/press/move X Y: `point` in reference-canvas coordinates (y down)
    Vec2 point{};          // also the offset of `nudge`
    double seconds = 0;  // wait, move (duration), clock
    int frames = 0;      // frames
    std::string name;    // scene, state, sound, screenshot, store key; the condition of `if` and `when`
    std::string text;    // text, log, opened URL, store value
    StoreType storeType = StoreType::Int;
    bool playing = false;  // expect sound NAME playing|stopped
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;  // every bad line; nothing runs when there is one
    // For each command, the index of the command after its block: past the matching `end` for a `when`, the
    // next command otherwise. Only meaningful when there are no errors.
    std::vector<size_t> next;
};

ParsedScript parseScript(std::string_view text);

// One line: the command, or an error message. Blank and comment lines give neither (nullopt, "").
std::optional<ScriptCommand> parseScriptLine(std::string_view line, int lineNumber, std::string& error);

// Canonical text of a parsed command ("tap 540 960", "move Canvas/Tool 0.5", "expect text Canvas/Title \"Hi\"").
std::string describe(const ScriptCommand& c);

// Default duration of `move`.
constexpr double kDefaultMoveSeconds = 0.3;

}  // namespace tw
