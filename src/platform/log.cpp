#include "platform/log.h"

#include <fmt/format.h>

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

// Lines to stderr and to the log file, each written and flushed whole as it comes (a crash loses none). The file
// is kept under a size: a line that would take it past `maxBytes` first moves the file to `<path>.1` (replacing
// the older one) and starts a new one, and so does opening a file that is that big already. Endless play writes a
// line a word; without the cap the file grew by megabytes an evening. Lines may come from the store's worker
// thread too: one is written at a time.
class ConsoleFileSink final : public LogSink {
public:
    ConsoleFileSink(std::string path, const LogFileOptions& options)
        : path_(std::move(path)), maxBytes_(options.maxBytes), console_(options.console) {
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
    void Write(LogLevel, std::string_view message) override {
        std::string line(message);
        line.push_back('\n');
        const std::lock_guard<std::mutex> hold(mutex_);
        if (console_) std::fwrite(line.data(), 1, line.size(), stderr);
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
    std::FILE* file_ = nullptr;
    size_t size_ = 0;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<LogSink> MakeConsoleFileSink(const std::string& filePath, const LogFileOptions& options) {
    return std::make_unique<ConsoleFileSink>(filePath, options);
}

}  // namespace glimra
