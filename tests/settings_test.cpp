/*
 * Checks how settings are read from a shipped JSON file and an optional local one whose keys
 * replace or extend it. Each test writes its files to a directory of its own, loads them through
 * Settings::Load and reads the values back by type. A capturing sink records what loading logs:
 * nothing for a normal load, a warning naming the file or key for a bad one. The SDK key must stay
 * out of that log even when its file is malformed. The last test reads the game's own settings
 * file from the source tree.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"

using namespace glimra;
namespace fs = std::filesystem;

namespace {

// Distinctive enough that finding it in a log line can only come from the stored key.
constexpr const char* kSecret = "k3yThatMustNeverBeSeen_0123456789";

class SettingsTest : public testing::Test {
protected:
    // The log owns the sink; `capture` is a plain pointer to it, valid as long as `log` lives.
    SettingsTest() : log(std::unique_ptr<LogSink>(capture = new CaptureSink)) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time out of each other's
        // files.
        dir = fs::path(testing::TempDir()) / ("settings_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    ~SettingsTest() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Looks at lines of any level.
    bool LogMentions(std::string_view part) const {
        for (const auto& line : capture->lines)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
    CaptureSink* capture;
    Log log;
};

TEST_F(SettingsTest, OverrideReplacesAndAddsKeysOneByOne) {
    const auto shipped = Write("shipped.json", R"({"adUnitBanner": "PLACEHOLDER-BANNER", "simAdFillRate": 1.0,
                                                 "privacyPolicyUrl": "https://example.invalid/privacy"})");
    const auto local = Write("local.json", R"({"simAdFillRate": 0.25, "simConsentCountry": "US"})");
    const Settings settings = Settings::Load(shipped, local, &log);
    EXPECT_EQ(settings.GetString("adUnitBanner"), "PLACEHOLDER-BANNER");
    // The local file turns 1.0 into 0.25 and adds the country; the two keys it does not mention
    // keep their shipped values.
    EXPECT_EQ(settings.GetNumber("simAdFillRate"), 0.25);
    EXPECT_EQ(settings.GetString("simConsentCountry"), "US");
    EXPECT_EQ(settings.GetString("privacyPolicyUrl"), "https://example.invalid/privacy");
    EXPECT_TRUE(capture->lines.empty());
}

TEST_F(SettingsTest, AbsentKeyOrOtherTypeReadsTheDefault) {
    const Settings settings = Settings::Load(Write("s.json", R"({"name": "x", "count": 3})"), "", &log);
    // Nothing is converted: the number 3 asked for as a string gives the default, and so does the
    // string "x" asked for as a number.
    EXPECT_EQ(settings.GetString("count", "def"), "def");
    EXPECT_EQ(settings.GetNumber("name", -1), -1);
    EXPECT_EQ(settings.GetNumber("count"), 3);
    EXPECT_EQ(settings.GetString("missing", "def"), "def");
    EXPECT_TRUE(settings.Has("count"));
    EXPECT_FALSE(settings.Has("missing"));
    EXPECT_FALSE(Settings().Has("name"));
}

TEST_F(SettingsTest, MissingOverrideIsNormalAndMissingShippedFileWarns) {
    const auto shipped = Write("shipped.json", R"({"simAdLoadSeconds": 1.0})");
    EXPECT_EQ(Settings::Load(shipped, (dir / "none.json").string(), &log).GetNumber("simAdLoadSeconds"), 1.0);
    EXPECT_TRUE(capture->lines.empty());
    const auto missing = (dir / "gone.json").string();
    // Without the shipped file the result is empty, but loading still returns.
    EXPECT_FALSE(Settings::Load(missing, "", &log).Has("simAdLoadSeconds"));
    EXPECT_TRUE(capture->HasContaining(LogLevel::Warning, missing));
}

TEST_F(SettingsTest, MalformedFileIsIgnoredWithAWarning) {
    const auto shipped = Write("shipped.json", R"({"storeLinkIos": "https://example.invalid/ios"})");
    // One text is cut off; the other two are valid JSON but not an object at the top level.
    for (const char* text : {"{\"storeLinkIos\": ", "[\"storeLinkIos\"]", "\"just text\""}) {
        SCOPED_TRACE(text);
        // Emptied so that each text has to cause its own warning.
        capture->lines.clear();
        const auto local = Write("local.json", text);
        const Settings settings = Settings::Load(shipped, local, &log);
        EXPECT_EQ(settings.GetString("storeLinkIos"), "https://example.invalid/ios");
        EXPECT_TRUE(capture->HasContaining(LogLevel::Warning, local));
    }
}

TEST_F(SettingsTest, ValuesThatAreNeitherStringNorNumberAreSkipped) {
    // The good value comes last, showing that loading goes on past the skipped ones.
    const auto shipped = Write("s.json", R"({"a": true, "b": null, "c": [1], "d": {"e": 1}, "f": "kept"})");
    const Settings settings = Settings::Load(shipped, "", &log);
    for (const char* key : {"a", "b", "c", "d"}) {
        EXPECT_FALSE(settings.Has(key)) << key;
        EXPECT_TRUE(capture->HasContaining(LogLevel::Warning, std::string("value of ") + key)) << key;
    }
    EXPECT_EQ(settings.GetString("f"), "kept");
}

TEST_F(SettingsTest, TheSdkKeyNeverReachesTheLog) {
    const auto shipped = Write("shipped.json", R"({"adSdkKey": "PLACEHOLDER-AD-SDK-KEY", "adUnitRewarded": "r"})");
    // The empty array cannot be used as a value, so something is wrong in the very file that holds
    // the key. The shipped "r" stays in force.
    const auto local = Write("local.json", std::string(R"({"adSdkKey": ")") + kSecret + R"(", "adUnitRewarded": []})");
    const Settings settings = Settings::Load(shipped, local, &log);
    EXPECT_EQ(settings.GetString("adSdkKey"), kSecret);
    // The description names the SDK key but leaves out its value, while other strings appear in
    // quotes.
    const std::string described = settings.Describe();
    log.Info(described);
    EXPECT_NE(described.find("adSdkKey"), std::string::npos);
    EXPECT_NE(described.find("adUnitRewarded=\"r\""), std::string::npos);
    EXPECT_FALSE(LogMentions(kSecret));
    EXPECT_FALSE(LogMentions("PLACEHOLDER-AD-SDK-KEY"));

    // Nor when the file that holds it is malformed.
    const auto broken = Write("broken.json", std::string(R"({"adSdkKey": ")") + kSecret + R"(", )");
    Settings::Load(shipped, broken, &log);
    EXPECT_TRUE(capture->HasContaining(LogLevel::Warning, broken));
    EXPECT_FALSE(LogMentions(kSecret));
}

TEST_F(SettingsTest, ShippedFileHoldsEveryKeyTheGameReads) {
    const Settings settings = Settings::Load(GLIMRA_SOURCE_DIR "/resources/settings.json", "", &log);
    EXPECT_TRUE(capture->lines.empty());
    for (const char* key :
         {"adSdkKey", "adUnitBanner", "adUnitMrec", "adUnitInterstitial", "adUnitRewarded", "adUnitAppOpen",
          "privacyPolicyUrl", "storeLinkAndroid", "storeLinkIos", "simConsentCountry"})
        EXPECT_FALSE(settings.GetString(key).empty()) << key;
    // The default of -1 makes a missing number fail here.
    EXPECT_EQ(settings.GetNumber("simAdFillRate", -1), 1.0);
    EXPECT_EQ(settings.GetNumber("simAdLoadSeconds", -1), 1.0);
    EXPECT_EQ(settings.GetString("simConsentCountry"), "DE");
}

}  // namespace
