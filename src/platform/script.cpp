/*
 * Turns a text of one step per line into a list of steps, then plays the list against a running
 * engine by way of its input router. Parsing comes first and is all or nothing: one bad line and
 * there are no steps to play. ScriptRunner::Step is meant to be called over and over while the
 * engine runs; each call resumes at index_ and goes on until a step has sent input, must still
 * wait, or ends the run. Objects are looked up only when their step is played, so a script may
 * name ones that do not exist yet when it is parsed.
 */
#include "platform/script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/dump.h"
#include "platform/engine.h"
#include "platform/space.h"
#include "platform/text.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line without its comment and surrounding blanks.
std::string_view StripLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word (an object named "Row#2") is part of the word.
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
            // "click Row#2 # the second row" becomes "click Row#2 ", and the loops below drop the
            // last blank. A file path with a blank before a '#' is cut there too.
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

// The words are views into `text`, so they hold only as long as it does. Runs of blanks count as
// one break, and no empty word comes out.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Changes ASCII letters only, whatever the locale; other bytes pass through as they are.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Case does not matter, as the name is lowered first. A single letter stands for its own key, and
// longer names must be one of those listed here.
std::optional<Key> KeyNamed(std::string_view name) {
    std::string n = Lower(name);
    if (n.size() == 1 && IsLetter(n[0])) return KeyForLetter(n[0]);
    if (n == "backspace") return Key::Backspace;
    if (n == "return") return Key::Return;
    // The back key, as a desktop's Escape or a phone's back button sends it.
    if (n == "back" || n == "escape") return Key::Back;
    return std::nullopt;
}

// A plain decimal number of seconds: digits with at most one point, no sign, no exponent tricks that give
// infinities, nothing after it.
std::optional<double> ParseSeconds(std::string_view word) {
    int digits = 0, points = 0;
    for (const char c : word) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // ".5" and "5." pass; "." has no digit and "1.2.3" has two points. A sign or the 'e' of "1e5"
    // has already ended the loop above.
    if (digits == 0 || points > 1) return std::nullopt;
    // The program keeps the "C" locale, so the point is the decimal point; strtod rounds to the nearest double.
    // (Not from_chars: the web build's standard library has only its integer forms.)
    const std::string text(word);
    // strtod needs a terminated string, which a view into the script is not; hence the copy.
    const double value = std::strtod(text.c_str(), nullptr);
    // A long enough row of digits overflows to infinity, and a wait for that could never come due.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long> ParseCount(std::string_view word) {
    // from_chars would accept a leading minus by itself; the digit test keeps counts at 0 or more.
    if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return std::nullopt;
    long value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The error code catches a number too large for a long, and the end test catches trailing text
    // such as the 'x' in "12x".
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

struct StepName {
    std::string_view name;
    ScriptStep::Kind kind;
};
// Names match exactly, case included. A new kind needs more than a row here: without a case in
// ParseLine its argument goes unchecked, and without one in ScriptRunner::Step it is passed over
// without a word.
constexpr StepName kStepNames[] = {
    {"key", ScriptStep::Kind::Key},       {"type", ScriptStep::Kind::Type},
    {"click", ScriptStep::Kind::Click},   {"wheel", ScriptStep::Kind::Wheel},
    {"wait", ScriptStep::Kind::Wait},     {"waitu", ScriptStep::Kind::WaitUnscaled},
    {"frames", ScriptStep::Kind::Frames}, {"screenshot", ScriptStep::Kind::Screenshot},
    {"dump", ScriptStep::Kind::Dump},     {"quit", ScriptStep::Kind::Quit},
};

// Parses one non-empty line; the reason of the fault otherwise.
std::optional<ScriptStep> ParseLine(std::string_view line, std::string* reason) {
    size_t nameEnd = 0;
    while (nameEnd < line.size() && !IsBlank(line[nameEnd])) ++nameEnd;
    std::string_view name = line.substr(0, nameEnd);
    std::string_view rest = line.substr(nameEnd);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    // The arguments are kept in two forms: `args` for steps that take single words, and `rest` for
    // names and paths, whose inner spaces must survive as written.
    std::vector<std::string_view> args = Words(rest);

    const StepName* known = nullptr;
    for (const auto& s : kStepNames)
        if (s.name == name) known = &s;
    if (!known) {
        *reason = fmt::format("unknown step '{}'", name);
        return std::nullopt;
    }
    ScriptStep step;
    step.kind = known->kind;
    // Writes the reason itself, so a caller has only to return. After it has returned true,
    // args[0] exists.
    auto oneWord = [&](const char* what) {
        if (args.size() == 1) return true;
        *reason = args.empty() ? fmt::format("{} needs {}", name, what)
                               : fmt::format("{} takes one word ({}), got '{}'", name, what, rest);
        return false;
    };
    switch (step.kind) {
        case ScriptStep::Kind::Key: {
            if (!oneWord("a key name: a to z, backspace, return or back")) return std::nullopt;
            auto key = KeyNamed(args[0]);
            if (!key) {
                *reason = fmt::format("unknown key '{}' (a to z, backspace, return, back or escape)", args[0]);
                return std::nullopt;
            }
            step.key = *key;
            step.argument = Lower(args[0]);
            break;
        }
        case ScriptStep::Kind::Type:
            if (!oneWord("a word of letters a to z")) return std::nullopt;
            for (char c : args[0]) {
                if (!IsLetter(c)) {
                    *reason = fmt::format("type takes letters a to z only, got '{}'", args[0]);
                    return std::nullopt;
                }
            }
            // Lowered because the runner turns this text into keys letter by letter: "Cab" plays
            // as c, a, b.
            step.argument = Lower(args[0]);
            break;
        case ScriptStep::Kind::Click:
        case ScriptStep::Kind::Screenshot:
        case ScriptStep::Kind::Dump:
            // Object names and file paths may hold spaces: the argument is the rest of the line.
            if (rest.empty()) {
                *reason = fmt::format("{} needs {}", name,
                                      step.kind == ScriptStep::Kind::Click ? "an object name or path" : "a file path");
                return std::nullopt;
            }
            step.argument = std::string(rest);
            break;
        case ScriptStep::Kind::Wheel: {
            // A bare "wheel" leaves the count empty, which ParseCount refuses, so past that check
            // args[0] is known to exist.
            std::string_view count = args.empty() ? std::string_view() : args[0];
            // The sign comes off here because ParseCount takes none. "--3" still fails, as its
            // second minus is not a digit.
            const bool negative = count.starts_with('-');
            if (negative) count.remove_prefix(1);
            const auto notches = ParseCount(count);
            if (!notches || *notches > 1000) {
                *reason = fmt::format("wheel needs a whole number of notches, -1000 to 1000, got '{}'", rest);
                return std::nullopt;
            }
            // The notches travel in `frames`, below zero for a leading minus. "wheel -3 Word List"
            // gives -3 here and "Word List" as the argument.
            step.frames = negative ? -*notches : *notches;
            // The object's name is the rest of the line, as for click.
            std::string_view name = rest.substr(args[0].size());
            while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
            step.argument = std::string(name);
            break;
        }
        case ScriptStep::Kind::Wait:
        case ScriptStep::Kind::WaitUnscaled: {
            if (!oneWord("a number of seconds")) return std::nullopt;
            auto seconds = ParseSeconds(args[0]);
            if (!seconds) {
                *reason = fmt::format("{} needs a number of seconds, 0 or more, got '{}'", name, args[0]);
                return std::nullopt;
            }
            step.seconds = *seconds;
            break;
        }
        case ScriptStep::Kind::Frames: {
            if (!oneWord("a whole number of frames")) return std::nullopt;
            auto count = ParseCount(args[0]);
            if (!count) {
                *reason = fmt::format("frames needs a whole number, 0 or more, got '{}'", args[0]);
                return std::nullopt;
            }
            step.frames = *count;
            break;
        }
        case ScriptStep::Kind::Quit:
            if (!args.empty()) {
                *reason = fmt::format("quit takes no argument, got '{}'", rest);
                return std::nullopt;
            }
            break;
    }
    return step;
}

// Depth-first in hierarchy order: the first live object of that name, preferring an active one.
void FindNamed(GameObject* obj, const std::string& name, GameObject** active, GameObject** inactive) {
    // A dead object hides its whole subtree from the search, and an active match found earlier
    // ends it.
    if (*active || !obj->IsAlive()) return;
    if (obj->name == name) {
        if (obj->activeInHierarchy()) {
            *active = obj;
            return;
        }
        // Only the first inactive match is kept, to explain a failure. The search goes on, since
        // an active object of the same name may come later.
        if (!*inactive) *inactive = obj;
    }
    for (auto& ch : obj->children()) {
        FindNamed(ch.get(), name, active, inactive);
        if (*active) return;
    }
}

std::string Where(Vec2 p) { return fmt::format("({:.0f}, {:.0f})", p.x, p.y); }

}  // namespace

// A reason quotes words of the script, which may be any bytes: only printable ASCII reaches the terminal as it is.
std::string ScriptError::Message() const { return fmt::format("script:{}: {}", line, PrintableAscii(reason)); }

// Either every line parses or the result is empty: steps read before a fault are dropped, and
// `error`, when given, tells the first fault only. A script of nothing but blank lines and
// comments is valid and gives an empty list.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text, ScriptError* error) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    size_t pos = 0;
    // A last line without a line end leaves pos one past the size, which stops the loop. After a
    // final line end one more, empty line is read and skipped.
    while (pos <= text.size()) {
        // A line ends in "\n", "\r\n" or a lone "\r", as a word list's lines may.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = StripLine(text.substr(pos, end - pos));
        ++lineNumber;
        const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        pos = end + (crlf ? 2 : 1);
        if (line.empty()) continue;
        std::string reason;
        auto step = ParseLine(line, &reason);
        if (!step) {
            if (error) *error = {lineNumber, reason};
            return std::nullopt;
        }
        step->line = lineNumber;
        steps.push_back(std::move(*step));
    }
    return steps;
}

// Looks in the scene first, then in the persistent objects, and returns active objects only. An
// inactive match in the scene does not stop the search, so an active one among the persistent
// objects still wins. `reason` may be null and is written only on failure.
GameObject* FindScriptTarget(Engine& engine, const std::string& nameOrPath, std::string* reason) {
    GameObject* roots[] = {engine.sceneRoot(), engine.persistentRoot()};
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    // A slash anywhere makes this a path lookup, so an object with a slash in its own name is not
    // found by that name alone. Each root offers at most one candidate for a path.
    if (nameOrPath.find('/') != std::string::npos) {
        for (GameObject* root : roots) {
            GameObject* found = root ? root->Find(nameOrPath) : nullptr;
            if (!found || !found->IsAlive()) continue;
            if (found->activeInHierarchy()) {
                active = found;
                break;
            }
            if (!inactive) inactive = found;
        }
    } else {
        // The roots themselves are containers, never a target.
        for (GameObject* root : roots) {
            if (!root) continue;
            for (auto& ch : root->children()) {
                FindNamed(ch.get(), nameOrPath, &active, &inactive);
                if (active) break;
            }
            if (active) break;
        }
    }
    if (active) return active;
    if (reason) {
        *reason = inactive ? fmt::format("'{}' is inactive ({})", nameOrPath, inactive->Path())
                           : fmt::format("no object '{}' in the scene '{}' or the persistent objects", nameOrPath,
                                         engine.activeScene());
    }
    return nullptr;
}

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScreenshotFn screenshot, double timeLimitSeconds)
    : steps_(std::move(steps)), screenshot_(std::move(screenshot)), timeLimit_(timeLimitSeconds) {}

// Returns the new status so that Step can fail and return in one statement. The status sticks:
// later calls to Step return it and play nothing.
ScriptRunner::Status ScriptRunner::Fail(int line, std::string reason) {
    error_ = {line, std::move(reason)};
    status_ = Status::Failed;
    return status_;
}

// begun_ and typed_ belong to the current step. If they were not cleared, a second key step in a
// row would look already pressed and be skipped.
void ScriptRunner::Next() {
    ++index_;
    begun_ = false;
    typed_ = 0;
}

// Presses only after checking that the press would reach the target's own button. A covered or
// disabled button thus fails the step with an explanation, instead of the press landing on
// something else. On false, Fail has already set the error and the status.
bool ScriptRunner::Click(Engine& engine, const ScriptStep& step) {
    std::string reason;
    GameObject* target = FindScriptTarget(engine, step.argument, &reason);
    if (!target) {
        Fail(step.line, "click: " + reason);
        return false;
    }
    // The script may name a part of a button, such as its label; the button is then looked for
    // upwards from there.
    Button* own = target->GetComponentInParent<Button>();
    if (!own) {
        Fail(step.line, fmt::format("click: '{}' ({}) has no button", step.argument, target->Path()));
        return false;
    }
    // A scene swapped in at the end of the last frame has not been laid out yet; a player would see it laid out.
    GameObject* roots[] = {engine.sceneRoot(), engine.persistentRoot()};
    for (GameObject* r : roots) ApplyLayouts(r);

    // Taken after the layouts have run, as they may move the target.
    Vec2 centre = WorldCenter(target);
    GameObject* hit = nullptr;
    Button* reached = InputRouter::ButtonAt(centre, roots, 2, &hit);
    if (reached != own) {
        std::string what;
        // The order of the cases matters. A hit that belongs to the target's own button means
        // nothing covers it, so the button must be switched off, by itself or by a group above.
        // Only then is the blame put on another button, or on an object that leads to none.
        if (!hit)
            what = "nothing there catches the press";
        else if (hit->GetComponentInParent<Button>() == own)
            what = own->interactable ? "a canvas group above its button is not interactable"
                                     : "its button is not interactable";
        else if (reached)
            what = fmt::format("the press reaches the button '{}' on top", reached->gameObject()->Path());
        else
            what = fmt::format("'{}' lies on top and takes the press", hit->Path());
        Fail(step.line, fmt::format("click: '{}' at {} cannot be pressed: {}", step.argument, Where(centre), what));
        return false;
    }
    // Down and up go out at the same point within one call, so no frame passes between them and
    // the button cannot move away from under the press.
    engine.input().PointerDown(centre);
    engine.input().PointerUp(centre);
    return true;
}

// Without an object name the wheel turns where the pointer already is. Unlike Click, this does not
// check what lies on top at that point.
bool ScriptRunner::Wheel(Engine& engine, const ScriptStep& step) {
    Vec2 at = engine.input().PointerPosition();
    if (!step.argument.empty()) {
        std::string reason;
        GameObject* target = FindScriptTarget(engine, step.argument, &reason);
        if (!target) {
            Fail(step.line, "wheel: " + reason);
            return false;
        }
        GameObject* roots[] = {engine.sceneRoot(), engine.persistentRoot()};
        for (GameObject* r : roots) ApplyLayouts(r);
        at = WorldCenter(target);
    }
    // ParseLine keeps the notches within 1000 either way, so the conversion to float is exact.
    engine.input().Wheel(at, static_cast<float>(step.frames));
    return true;
}

// Plays as far as it can in one call. Steps that send input return right after sending it, so the
// engine can take it in before the next step; a screenshot or dump that succeeds lets the
// following step start in the same call.
ScriptRunner::Status ScriptRunner::Step(Engine& engine) {
    if (status_ != Status::Running) return status_;
    Clock& clock = engine.time();
    if (!started_) {
        started_ = true;
        // The limit runs from the first call, not from construction, so time spent before the
        // script starts does not count.
        startUnscaled_ = clock.unscaledTime;
    }
    // Checked before any step is played, so the limit also ends a wait that would never come due.
    // A limit of 0 times out on the first call.
    if (clock.unscaledTime - startUnscaled_ >= timeLimit_ - 1e-9) {
        int line = index_ < steps_.size() ? steps_[index_].line : (steps_.empty() ? 0 : steps_.back().line);
        Fail(line, fmt::format("still running after {:g} seconds of unscaled time", timeLimit_));
        // Fail has just set Failed, so this must come after it.
        status_ = Status::TimedOut;
        return status_;
    }
    // Times compare with a little slack: 12 frames of 1/60 s make 0.2 s even when the sum rounds below it.
    constexpr double kSlack = 1e-6;
    while (index_ < steps_.size()) {
        const ScriptStep& step = steps_[index_];
        switch (step.kind) {
            case ScriptStep::Kind::Key:
                // On the call after the press, begun_ is set and the step ends here; the loop then
                // goes straight on to the next step.
                if (begun_) break;
                engine.input().PressKey(step.key);
                begun_ = true;
                return status_;
            case ScriptStep::Kind::Type:
                // One letter for each call: "cab" sends c, a and b in three calls, and the fourth
                // finds typed_ at 3 and moves on.
                if (typed_ >= step.argument.size()) break;
                engine.input().PressKey(KeyForLetter(step.argument[typed_++]));
                return status_;
            case ScriptStep::Kind::Click:
                if (begun_) break;
                // Click has already recorded the failure, so status_ is Failed here and no longer
                // Running.
                if (!Click(engine, step)) return status_;
                begun_ = true;
                return status_;
            case ScriptStep::Kind::Wheel:
                if (begun_) break;
                if (!Wheel(engine, step)) return status_;
                begun_ = true;
                return status_;
            case ScriptStep::Kind::Wait:
            case ScriptStep::Kind::WaitUnscaled: {
                bool unscaled = step.kind == ScriptStep::Kind::WaitUnscaled;
                // The time limit counts unscaled time even for a plain wait, so a wait on a
                // clock.time that stands still ends as a timeout.
                double now = unscaled ? clock.unscaledTime : clock.time;
                // The end is fixed once, when the step is first reached: a wait of 0.5 reached at
                // 3.0 is due at 3.5. Setting it on each call would push it ahead for ever.
                if (!begun_) {
                    until_ = now + step.seconds;
                    begun_ = true;
                }
                if (now + kSlack < until_) return status_;
                break;
            }
            case ScriptStep::Kind::Frames:
                if (!begun_) {
                    // A count near the largest long would overflow: such a step simply lasts to the time limit.
                    const long left = std::numeric_limits<long>::max() - clock.frameCount;
                    // "frames 3" first reached at frame 10 sets 13: calls at frames 10, 11 and 12
                    // return, and the one at 13 moves on. "frames 0" passes at once.
                    untilFrame_ =
                        step.frames > left ? std::numeric_limits<long>::max() : clock.frameCount + step.frames;
                    begun_ = true;
                }
                if (clock.frameCount < untilFrame_) return status_;
                break;
            case ScriptStep::Kind::Screenshot: {
                // This text stands when the runner was given no screenshot function; otherwise the
                // function may replace it with its own reason.
                std::string err = "no screen to take a picture of";
                if (!screenshot_ || !screenshot_(step.argument, &err))
                    return Fail(step.line, fmt::format("screenshot {}: {}", step.argument, err));
                break;
            }
            case ScriptStep::Kind::Dump: {
                std::string err;
                if (!WriteDump(engine, step.argument, &err))
                    return Fail(step.line, fmt::format("dump {}: {}", step.argument, err));
                break;
            }
            case ScriptStep::Kind::Quit:
                // Returns without going through Next, so steps written after a quit are not
                // played.
                ++index_;
                engine.Quit();
                status_ = Status::Quit;
                return status_;
        }
        // Only a `break` above leads here, which means the step is complete; steps still under way
        // have returned.
        Next();
    }
    // A script that ends in a key, type, click or wheel step finishes one call after its last
    // input. An empty one finishes on the first call, unless the time limit stops it.
    status_ = Status::Finished;
    return status_;
}

}  // namespace glimra
