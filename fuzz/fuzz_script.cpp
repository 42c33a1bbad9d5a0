// Feeds arbitrary bytes to the script parser, as `--script FILE` hands it a file. The parser never crashes; a
// refusal names a line of the text in one line of printable ASCII; the steps it accepts keep their lines in order
// and their arguments in range, and written out again they read back as the same steps.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/script.h"

namespace {

using fuzz_support::Check;
using glimra::ScriptStep;
using Kind = ScriptStep::Kind;

bool IsPrintable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool IsLowerWord(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string_view NameOf(Kind kind) {
    switch (kind) {
        case Kind::Key:
            return "key";
        case Kind::Type:
            return "type";
        case Kind::Click:
            return "click";
        case Kind::Wheel:
            return "wheel";
        case Kind::Wait:
            return "wait";
        case Kind::WaitUnscaled:
            return "waitu";
        case Kind::Frames:
            return "frames";
        case Kind::Screenshot:
            return "screenshot";
        case Kind::Dump:
            return "dump";
        case Kind::Quit:
            return "quit";
    }
    return "";
}

// The steps as a script again, each on its own line number. Lines end in "\r\n", which reads as one line end as
// "\n" does; seconds are written with every decimal of the double, so they read back exactly.
std::string Write(const std::vector<ScriptStep>& steps) {
    std::string out;
    int line = 1;
    for (const ScriptStep& step : steps) {
        for (; line < step.line; ++line) out += "\r\n";
        out += NameOf(step.kind);
        switch (step.kind) {
            case Kind::Wait:
            case Kind::WaitUnscaled:
                out += fmt::format(" {:.1074f}", step.seconds);
                break;
            case Kind::Frames:
                out += fmt::format(" {}", step.frames);
                break;
            case Kind::Wheel:
                out += fmt::format(" {}", step.frames);
                if (!step.argument.empty()) out += " " + step.argument;
                break;
            case Kind::Quit:
                break;
            default:
                out += " " + step.argument;
                break;
        }
        out += "\r\n";
        ++line;
    }
    return out;
}

bool Same(const ScriptStep& a, const ScriptStep& b) {
    return a.kind == b.kind && a.line == b.line && a.argument == b.argument && a.seconds == b.seconds &&
           a.frames == b.frames && (a.kind != Kind::Key || a.key == b.key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Lines end in "\n", "\r\n" or a lone "\r".
    long lineCount = 1;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lineCount;

    glimra::ScriptError error;
    const auto steps = glimra::ParseScript(text, &error);
    if (!steps) {
        Check(error.line >= 1 && error.line <= lineCount);
        Check(!error.reason.empty());
        const std::string message = error.Message();
        Check(IsPrintable(message));
        Check(message.rfind(fmt::format("script:{}: ", error.line), 0) == 0);
        return 0;
    }

    int last = 0;
    for (const ScriptStep& step : *steps) {
        Check(step.line > last && step.line <= lineCount);
        last = step.line;
        switch (step.kind) {
            case Kind::Key:
                Check(step.argument.size() == 1 ? IsLowerWord(step.argument)
                                                : step.argument == "backspace" || step.argument == "return" ||
                                                      step.argument == "back" || step.argument == "escape");
                break;
            case Kind::Type:
                Check(IsLowerWord(step.argument));
                break;
            case Kind::Click:
            case Kind::Screenshot:
            case Kind::Dump:
                Check(!step.argument.empty() && step.argument.find_first_of("\r\n") == std::string::npos);
                Check(step.argument.front() != ' ' && step.argument.front() != '\t');
                Check(step.argument.back() != ' ' && step.argument.back() != '\t');
                break;
            case Kind::Wait:
            case Kind::WaitUnscaled:
                Check(std::isfinite(step.seconds) && step.seconds >= 0);
                break;
            case Kind::Frames:
                Check(step.frames >= 0);
                break;
            case Kind::Wheel:
                Check(step.frames >= -1000 && step.frames <= 1000);
                Check(step.argument.find_first_of("\r\n") == std::string::npos);
                Check(step.argument.empty() || (step.argument.front() != ' ' && step.argument.front() != '\t'));
                break;
            case Kind::Quit:
                Check(step.argument.empty());
                break;
        }
    }

    const auto again = glimra::ParseScript(Write(*steps), &error);
    Check(again && again->size() == steps->size());
    for (size_t i = 0; i < steps->size(); ++i) Check(Same((*again)[i], (*steps)[i]));
    return 0;
}
