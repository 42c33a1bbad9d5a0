#include "platform/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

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
class SpdSink : public LogSink {
public:
    explicit SpdSink(const std::string& path) {
        std::vector<spdlog::sink_ptr> sinks;
        sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
        if (!path.empty()) {
            try {
                sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false));
            } catch (const std::exception& e) {
                fileError_ = e.what();
            }
        }
        logger_ = std::make_shared<spdlog::logger>("glimra", sinks.begin(), sinks.end());
        logger_->set_pattern("%v");  // the plain message text: the game's lines carry no prefix
        logger_->set_level(spdlog::level::info);
        logger_->flush_on(spdlog::level::info);
        if (!fileError_.empty()) logger_->error("cannot open log file " + path + ": " + fileError_);
    }
    void Write(LogLevel level, std::string_view message) override {
        try {
            switch (level) {
                case LogLevel::Info: logger_->info(message); break;
                case LogLevel::Warning: logger_->warn(message); break;
                case LogLevel::Error: logger_->error(message); break;
            }
        } catch (...) {
        }
    }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::string fileError_;
};
}  // namespace

std::unique_ptr<LogSink> MakeConsoleFileSink(const std::string& filePath) { return std::make_unique<SpdSink>(filePath); }

}  // namespace glimra
