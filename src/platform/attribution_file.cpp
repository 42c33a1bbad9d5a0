#include "platform/attribution_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "platform/log.h"

namespace glimra {

namespace {

// Keys in the order of the record, so a line reads the way the record is declared.
using Json = nlohmann::ordered_json;

Json Properties(const std::map<std::string, std::string>& properties) {
    Json object = Json::object();
    for (const auto& [key, value] : properties) object[key] = value;
    return object;
}

Json ToJson(const AdImpression& r) {
    return Json{{"report", "ad_impression"},
                {"adNetwork", r.adNetwork},
                {"mediationPlatform", r.mediationPlatform},
                {"appId", r.appId ? Json(*r.appId) : Json(nullptr)},
                {"adUnitId", r.adUnitId},
                {"adType", r.adType},
                {"value", r.value},
                {"currency", r.currency},
                {"rendered", r.rendered},
                {"customProperties", Properties(r.customProperties)}};
}

Json ToJson(const AdClick& r) {
    return Json{{"report", "ad_click"},
                {"adNetwork", r.adNetwork},
                {"adType", r.adType},
                {"adUnitId", r.adUnitId},
                {"mediationPlatform", r.mediationPlatform},
                {"customProperties", Properties(r.customProperties)}};
}

class AttributionFile : public Attribution {
public:
    AttributionFile(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

    void ReportAdImpression(const AdImpression& impression) override {
        Append([&] { return ToJson(impression); });
    }
    void ReportAdClick(const AdClick& click) override {
        Append([&] { return ToJson(click); });
    }

private:
    template <class MakeJson>
    void Append(const MakeJson& makeJson) {
        RunCatching(
            [&] {
                // Names and ids come from ad networks: a stray byte is replaced rather than thrown on.
                const std::string line = makeJson().dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
                WriteLine(line);
            },
            [&](const char* reason) {
                log_.Error(fmt::format("cannot write attribution report to {}: {}", path_, reason));
            });
    }

    // Opened per report: reports are rare, and nothing is left half-open if the game is killed.
    void WriteLine(const std::string& line) {
        std::FILE* file = std::fopen(path_.c_str(), "ab");
        if (!file) {
            Fail(errno);
            return;
        }
        const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        const int writeErrno = errno;
        // The data may sit in the buffer until the close, which is where a full disk shows.
        const bool closed = std::fclose(file) == 0;
        if (!written) {
            Fail(writeErrno);
            return;
        }
        if (!closed) Fail(errno);
    }

    void Fail(int error) {
        log_.Error(fmt::format("cannot write attribution report to {}: {}", path_, std::strerror(error)));
    }

    std::string path_;
    Log& log_;
};

}  // namespace

std::unique_ptr<Attribution> MakeAttributionFile(std::string path, Log& log) {
    return std::make_unique<AttributionFile>(std::move(path), log);
}

}  // namespace glimra
