#pragma once
// Scripts: a list of input steps that plays the game the way a player would, for end-to-end runs.
//
// One step a line; a line ends in "\n", "\r\n" or a lone "\r". Blank lines are ignored, and so is everything from a `#`
// that starts a line or follows a space or tab (a comment). Words are separated by spaces or tabs.
//
//   key NAME         NAME is a letter a to z, backspace, return, or back (also called escape: the back key of
//                    platform/back.h): the key goes down in this frame and is up again in the next, where the
//                    next step begins.
//   type WORD        types the letters of WORD (a to z, either case), one letter a frame.
//   wheel N [NAME]   turns the mouse wheel N notches (a whole number, negative towards the player: on through what
//                    scrolls) over the centre of the object NAME (found as for click), or where the pointer is
//                    without one. Whatever scrolls there scrolls as a drag would.
//   click NAME       taps the first active object named NAME, in hierarchy order (the scene, then the objects
//                    that survive scene loads), or the object at a path of child names "a/b/c" from the top of
//                    the tree (a leading "Scene/" or "DontDestroyOnLoad/" picks the root). The tap goes
//                    through the input system at the centre of the object's rect, pointer down and up in one
//                    frame, so whatever lies on top there receives it. A missing or inactive object, an object
//                    without a button, or a centre where the press would reach something else (a panel, a
//                    group that is not interactable, an ad) fails the step.
//   wait SECONDS     lets SECONDS of game time pass (it stands still while the time scale is 0).
//   waitu SECONDS    lets SECONDS of unscaled (real) time pass.
//   frames N         lets N frames pass.
//   screenshot FILE  writes what the screen shows now as a PNG file (relative paths: from the current folder).
//   dump FILE        writes the object tree, the preference store and the clocks as JSON (see dump.h).
//   quit             ends the program.
//
// Every line is parsed before the first step runs. A malformed line or a failed step is reported as
// "script:LINE: reason". A script that is still running after 10 minutes of unscaled time stops.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace glimra {

class Engine;
class GameObject;

struct ScriptStep {
    enum class Kind { Key, Type, Click, Wheel, Wait, WaitUnscaled, Frames, Screenshot, Dump, Quit };
    Kind kind = Kind::Quit;
    /// 1-based line of the script text the step came from.
    int line = 0;
    /// The key name, the word, the object name or path, or the file path; empty for the others.
    std::string argument;
    Key key = Key::A;
    /// Seconds of a wait (game time) or waitu (unscaled time); 0 or more.
    double seconds = 0;
    /// Frames of a `frames` step; 0 or more. Notches of a `wheel` step.
    long frames = 0;
};

struct ScriptError {
    /// 1-based line of the step; 0 when the fault belongs to no line.
    int line = 0;
    std::string reason;
    /// "script:LINE: reason", one line of printable ASCII: every other byte of the reason (a NUL, an escape, a tab,
    /// a byte of UTF-8) is written as \xHH with two lower-case hex digits.
    std::string Message() const;
};

/// Parses a whole script; empty, with `error` (when given) set for the first malformed line.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text, ScriptError* error);

/// The object a `click` step means: the first active object of that name in hierarchy order under the scene
/// root and then the persistent root, or the object at a path of child names from the top of either. nullptr,
/// with `reason` set, when there is no such object or it is inactive.
GameObject* FindScriptTarget(Engine& engine, const std::string& nameOrPath, std::string* reason);

/// Plays a parsed script against an engine, one frame at a time.
class ScriptRunner {
public:
    enum class Status { Running, Finished, Quit, Failed, TimedOut };
    /// Writes the screen as a PNG file; false with `error` set when it cannot. The program supplies it.
    using ScreenshotFn = std::function<bool(const std::string& pngPath, std::string* error)>;
    static constexpr double kTimeLimitSeconds = 600;

    /// `timeLimitSeconds` of unscaled time after the first Step, a running script stops (TimedOut).
    ScriptRunner(std::vector<ScriptStep> steps, ScreenshotFn screenshot, double timeLimitSeconds = kTimeLimitSeconds);

    /// Plays what belongs to the coming frame: feeds its input and runs every step that takes no time, up to
    /// the first one that needs frames to pass. Call it once before each Engine::Frame; once it answers
    /// anything but Running it does nothing more. `quit` also asks the engine to quit.
    Status Step(Engine& engine);

    Status status() const { return status_; }
    /// Why the script failed or stopped (Failed, TimedOut).
    const ScriptError& error() const { return error_; }

private:
    Status Fail(int line, std::string reason);
    bool Click(Engine& engine, const ScriptStep& step);
    bool Wheel(Engine& engine, const ScriptStep& step);
    void Next();

    std::vector<ScriptStep> steps_;
    ScreenshotFn screenshot_;
    double timeLimit_;
    Status status_ = Status::Running;
    ScriptError error_;
    size_t index_ = 0;
    bool begun_ = false;   // the current step has started (fed its input, fixed its end)
    size_t typed_ = 0;     // letters of a `type` step fed so far
    double until_ = 0;     // the time a wait ends at
    long untilFrame_ = 0;  // the frame count a `frames` step ends at
    bool started_ = false;
    double startUnscaled_ = 0;
};

}  // namespace glimra
