#pragma once
// The application log: info, warning and error lines, each the plain message text.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glimra {

enum class LogLevel { Info, Warning, Error };

/// Where log lines go. Implementations never throw.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// The log service. Lines carry no prefix, level tag or time stamp of the game's own.
class Log {
public:
    explicit Log(std::unique_ptr<LogSink> sink);
    void Info(std::string_view message);
    void Warning(std::string_view message);
    void Error(std::string_view message);
    void Write(LogLevel level, std::string_view message);
    /// Sends every later line to `sink` instead.
    void SetSink(std::unique_ptr<LogSink> sink) { sink_ = std::move(sink); }

private:
    std::unique_ptr<LogSink> sink_;
};

struct LogFileOptions {
    /// The log file stays under this many bytes: when a line would take it past them, or at open when it is that
    /// big already, the file is renamed to `<path>.1` (replacing the older one) and a new file starts.
    size_t maxBytes = 1'000'000;
    /// Warning and error lines go to stderr as well.
    bool console = true;
    /// Info lines go to stderr too (the file always has them).
    bool verboseConsole = false;
    /// The player's home folder: a path under it is written from "~" ("~/.local/share/glimra"), since the home's
    /// name is usually the player's own. Empty: paths are written as they are.
    std::string home;
};

/// Writes to stderr (warnings and errors, or every line when `verboseConsole`) and, when a path is given, appends
/// every line to that file, which is kept under `options.maxBytes`.
std::unique_ptr<LogSink> MakeConsoleFileSink(const std::string& filePath, const LogFileOptions& options = {});

/// Keeps every line in memory; tests read them back.
class CaptureSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view message) override { lines.push_back({level, std::string(message)}); }
    /// True when some line of that level equals `text` exactly.
    bool Has(LogLevel level, std::string_view text) const;
    /// True when some line of that level contains `part`.
    bool HasContaining(LogLevel level, std::string_view part) const;
    std::vector<Line> lines;
};

}  // namespace glimra
