#include "platform/log.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace glimra {

Log::Log(std::unique_ptr<LogSink> sink) : sink_(std::move(sink)) {}
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Write(LogLevel level, std::string_view message) {
    if (sink_) sink_->Write(level, message);
}

bool CaptureSink::Has(LogLevel level, std::string_view text) const {
    for (const auto& l : lines)
        if (l.level == level && l.text == text) return true;
    return false;
}
bool CaptureSink::HasContaining(LogLevel level, std::string_view part) const {
    for (const auto& l : lines)
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

namespace {

// A character that may continue a path's name, so that "/home/ada" is not taken for the start of "/home/adam".
bool InName(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '~' || c == '/';
}

// `message` with every path under `home` written from "~": `home` itself, or followed by '/', where a path starts.
std::string WithHomeAsTilde(std::string_view message, std::string_view home) {
    while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
    // The root as home would turn every absolute path into "~".
    if (home.size() < 2 || home.front() != '/') return std::string(message);
    std::string out;
    size_t pos = 0;
    for (size_t at; (at = message.find(home, pos)) != std::string_view::npos; pos = at + home.size()) {
        const size_t end = at + home.size();
        const bool starts = at == 0 || !InName(message[at - 1]);
        const bool whole = end == message.size() || message[end] == '/' || !InName(message[end]);
        out.append(message.substr(pos, at - pos));
        out.append(starts && whole ? std::string_view("~") : home);
    }
    out.append(message.substr(pos));
    return out;
}

// Lines to stderr and to the log file, each written and flushed whole as it comes (a crash loses none). The file
// is kept under a size: a line that would take it past `maxBytes` first moves the file to `<path>.1` (replacing
// the older one) and starts a new one, and so does opening a file that is that big already. Endless play writes a
// line a word; without the cap the file grew by megabytes an evening. Lines may come from the store's worker
// thread too: one is written at a time. The console shows warnings and errors only (every line when verbose):
// informational lines fill a terminal and read as trouble to a player, and the file keeps them. Paths under the
// home folder are written from "~", so a log shared for help does not carry the player's name.
class ConsoleFileSink final : public LogSink {
public:
    ConsoleFileSink(std::string path, const LogFileOptions& options)
        : path_(std::move(path)),
          maxBytes_(options.maxBytes),
          console_(options.console),
          verboseConsole_(options.verboseConsole),
          home_(options.home) {
        if (path_.empty()) return;
        std::string error;
        if (Open(false, error)) {
            if (size_ >= maxBytes_) Rotate();
        } else {
            Write(LogLevel::Error, "cannot open log file " + path_ + ": " + error);
        }
    }
    ~ConsoleFileSink() override {
        if (file_) std::fclose(file_);
    }
    void Write(LogLevel level, std::string_view message) override {
        std::string line = WithHomeAsTilde(message, home_);
        line.push_back('\n');
        const std::lock_guard<std::mutex> hold(mutex_);
        if (console_ && (verboseConsole_ || level != LogLevel::Info)) std::fwrite(line.data(), 1, line.size(), stderr);
        if (!file_) return;
        if (size_ > 0 && size_ + line.size() > maxBytes_) Rotate();
        if (!file_) return;
        size_ += std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }

private:
    // Opens the file to append to it, or empty when `truncate`; creates its folder if need be.
    bool Open(bool truncate, std::string& error) {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        file_ = std::fopen(path_.c_str(), truncate ? "wb" : "ab");
        if (!file_) {
            error = fmt::format("Failed opening file {} for writing: {}", path_, std::strerror(errno));
            return false;
        }
        // Where an appended line goes, whatever the C library's start position for appending.
        std::fseek(file_, 0, SEEK_END);
        const long at = std::ftell(file_);
        size_ = at > 0 ? static_cast<size_t>(at) : 0;
        return true;
    }

    void Rotate() {
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ec;
        std::filesystem::rename(path_, path_ + ".1", ec);
        // A folder that refuses the rename still gets a file under the size: the old lines go instead.
        std::string error;
        Open(static_cast<bool>(ec), error);
    }

    const std::string path_;
    const size_t maxBytes_;
    const bool console_;
    const bool verboseConsole_;
    const std::string home_;
    std::FILE* file_ = nullptr;
    size_t size_ = 0;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<LogSink> MakeConsoleFileSink(const std::string& filePath, const LogFileOptions& options) {
    return std::make_unique<ConsoleFileSink>(filePath, options);
}

}  // namespace glimra
