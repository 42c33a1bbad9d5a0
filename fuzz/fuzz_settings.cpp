// Feeds arbitrary bytes to the settings reader as the player's override file in the data folder, over a shipped
// file that holds a secret. The reader never crashes; each string or number of a JSON object replaces its key,
// every other value leaves the shipped one with a warning, anything that is not an object changes nothing, and the
// shipped secret never reaches the log or the description of the settings.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/json.h"
#include "platform/settings.h"

namespace {

using fuzz_support::Check;
using glimra::Settings;

constexpr std::string_view kSecret = "s3cret-Of-The-Shipped-File-7f3a9c";
constexpr std::string_view kShipped = R"({"adSdkKey": "s3cret-Of-The-Shipped-File-7f3a9c", "adUnitBanner": "BANNER",
                                         "simAdFillRate": 0.5, "simConsentCountry": "DE"})";

// The reader takes files: both live in a folder of this run, removed when the run ends.
class Files {
public:
    Files() {
        dir_ = std::filesystem::temp_directory_path() / ("glimra_fuzz_settings_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        shipped = (dir_ / "settings.json").string();
        local = (dir_ / "local_settings.json").string();
        Write(shipped, kShipped);
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void Write(const std::string& path, std::string_view text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
    }
    std::string shipped, local;

private:
    std::filesystem::path dir_;
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Files files;
    static fuzz_support::CapturedLog captured;
    static const Settings shipped = Settings::Load(files.shipped, "", nullptr);
    static const nlohmann::json shippedJson = nlohmann::json::parse(kShipped);
    auto& lines = captured.sink.lines;
    lines.clear();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Files::Write(files.local, text);
    const Settings settings = Settings::Load(files.shipped, files.local, &captured.log);

    // The same parse the reader makes tells what the override holds.
    const auto json = glimra::ParseJson(text, nullptr, "override");
    if (!json || !json->is_object()) {
        Check(settings.Describe() == shipped.Describe());
        Check(text.empty() == lines.empty());
    } else {
        size_t ignored = 0;
        for (const auto& [key, value] : json->items()) {
            if (value.is_string()) {
                Check(settings.GetString(key, "-") == value.get<std::string>());
            } else if (value.is_number()) {
                Check(settings.Has(key) && settings.GetNumber(key, -1) == value.get<double>());
            } else {
                ++ignored;
                Check(settings.Has(key) == shipped.Has(key));
                Check(settings.GetString(key, "-") == shipped.GetString(key, "-"));
                Check(settings.GetNumber(key, -1) == shipped.GetNumber(key, -1));
            }
        }
        Check(lines.size() == ignored);
        for (const auto& [key, value] : shippedJson.items()) {
            if (json->contains(key)) continue;
            Check(settings.GetString(key, "-") == shipped.GetString(key, "-"));
            Check(settings.GetNumber(key, -1) == shipped.GetNumber(key, -1));
        }
    }

    // Only the override itself can bring the secret's text anywhere: in its bytes, or spelled with escapes.
    if (!Contains(text, kSecret) && !(json && Contains(glimra::DumpJson(*json), kSecret))) {
        Check(!Contains(settings.Describe(), kSecret));
        for (const auto& line : lines) Check(!Contains(line.text, kSecret));
    }
    // No override can remove a key, and whatever replaces the secret is hidden too.
    Check(Contains(settings.Describe(), "adSdkKey=<hidden>"));
    return 0;
}
