#include "platform/log.h"

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <filesystem>
#include <mutex>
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

// The log file, kept under a size: a line that would take it past `maxBytes` first moves the file to `<path>.1`
// (replacing the older one) and starts a new one, and so does opening a file that is that big already. Endless
// play writes a line a word; without the cap the file grew by megabytes an evening.
class CappedFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    /// Throws spdlog's exception when the file cannot be opened.
    CappedFileSink(std::string path, size_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {
        file_.open(path_);
        if (file_.size() >= maxBytes_) Rotate();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        const size_t size = file_.size();
        if (size > 0 && size + line.size() > maxBytes_) Rotate();
        file_.write(line);
    }
    void flush_() override { file_.flush(); }

private:
    void Rotate() {
        file_.close();
        std::error_code ec;
        std::filesystem::rename(path_, path_ + ".1", ec);
        // A folder that refuses the rename still gets a file under the size: the old lines go instead.
        file_.open(path_, static_cast<bool>(ec));
    }

    const std::string path_;
    const size_t maxBytes_;
    spdlog::details::file_helper file_;
};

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

class SpdSink : public LogSink {
public:
    SpdSink(const std::string& path, const LogFileOptions& options) : home_(options.home) {
        std::vector<spdlog::sink_ptr> sinks;
        if (options.console) {
            auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
            // Informational lines fill a terminal and read as trouble to a player; the file keeps them.
            console->set_level(options.verboseConsole ? spdlog::level::info : spdlog::level::warn);
            sinks.push_back(std::move(console));
        }
        if (!path.empty()) {
            try {
                sinks.push_back(std::make_shared<CappedFileSink>(path, options.maxBytes));
            } catch (const std::exception& e) {
                fileError_ = e.what();
            }
        }
        logger_ = std::make_shared<spdlog::logger>("glimra", sinks.begin(), sinks.end());
        logger_->set_pattern("%v");  // the plain message text: the game's lines carry no prefix
        logger_->set_level(spdlog::level::info);
        logger_->flush_on(spdlog::level::info);
        if (!fileError_.empty())
            logger_->error(WithHomeAsTilde("cannot open log file " + path + ": " + fileError_, home_));
    }
    void Write(LogLevel level, std::string_view text) override {
        try {
            const std::string message = WithHomeAsTilde(text, home_);
            switch (level) {
                case LogLevel::Info:
                    logger_->info(message);
                    break;
                case LogLevel::Warning:
                    logger_->warn(message);
                    break;
                case LogLevel::Error:
                    logger_->error(message);
                    break;
            }
        } catch (...) {
        }
    }

private:
    const std::string home_;
    std::shared_ptr<spdlog::logger> logger_;
    std::string fileError_;
};
}  // namespace

std::unique_ptr<LogSink> MakeConsoleFileSink(const std::string& filePath, const LogFileOptions& options) {
    return std::make_unique<SpdSink>(filePath, options);
}

}  // namespace glimra
