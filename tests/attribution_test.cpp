/*
 * Checks the two receivers of ad reports: an in-memory fake that keeps them in lists, and a writer
 * that appends each one to a file as a line of JSON. The file tests share a pattern: a scratch
 * folder gives the path, a capturing log stands in for the real one, reports go in, then the lines
 * are read back and parsed. Successful writes must leave the log empty, while failed ones must
 * show up there as errors and never as exceptions.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/attribution_fake.h"
#include "platform/attribution_file.h"
#include "platform/log.h"

using namespace glimra;
namespace fs = std::filesystem;

namespace {

// Leaves `appId` and `customProperties` unset; the append test relies on this when it expects a
// null `appId` in its third line.
AdImpression Impression(std::string network, int32_t adType, double value) {
    AdImpression r;
    r.adNetwork = std::move(network);
    r.mediationPlatform = "MAX";
    r.adUnitId = "0123456789abcdef";
    r.adType = adType;
    r.value = value;
    r.currency = "USD";
    r.rendered = true;
    return r;
}

AdClick Click(std::string network) {
    AdClick r;
    r.adNetwork = std::move(network);
    r.adType = 1;
    r.adUnitId = "fedcba9876543210";
    r.mediationPlatform = "MAX";
    return r;
}

// A fresh folder of this test's own under the test temp folder, removed with everything in it when it goes.
struct ScratchDir {
    ScratchDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // `current_test_info()` is null outside a running test, so build a ScratchDir only inside
        // a test body. Suite and test name together keep two tests from sharing a folder.
        path = fs::path(testing::TempDir()) / fmt::format("glimra_{}_{}", info->test_suite_name(), info->name());
        // Clears what a killed run may have left: the writer appends, so old lines would upset the
        // line counts.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() {
        // With an error code, a failed removal is reported there instead of thrown; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    fs::path path;
};

// A file that cannot be opened gives an empty list, and the newline ending the last line adds no
// extra entry.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Logged {
    Logged() {
        auto sink = std::make_unique<CaptureSink>();
        // Taken before the move, which leaves `sink` null. The pointer does not own the sink, so
        // use it only while `log` lives.
        capture = sink.get();
        log = std::make_unique<Log>(std::move(sink));
    }
    CaptureSink* capture;
    std::unique_ptr<Log> log;
};

}  // namespace

TEST(AttributionFake, KeepsEveryReportInOrder) {
    AttributionFake fake;
    Attribution& attribution = fake;
    attribution.ReportAdImpression(Impression("A", 1, 1.5));
    attribution.ReportAdClick(Click("C"));
    attribution.ReportAdImpression(Impression("B", 3, 2.5));
    // Impressions and clicks sit in separate lists, so order is checked within each kind, not
    // between them.
    EXPECT_EQ(fake.impressions, (std::vector<AdImpression>{Impression("A", 1, 1.5), Impression("B", 3, 2.5)}));
    EXPECT_EQ(fake.clicks, std::vector<AdClick>{Click("C")});
}

TEST(AttributionFile, AppendsOneJsonObjectPerReport) {
    const ScratchDir scratch;
    const fs::path path = scratch.path / "attribution.jsonl";
    Logged logged;
    {
        auto file = MakeAttributionFile(path.string(), *logged.log);
        AdImpression withApp = Impression("NetA", 1, 12.5);
        withApp.appId = "app.one";
        withApp.customProperties = {{"placement", "Inter"}};
        file->ReportAdImpression(withApp);
        file->ReportAdClick(Click("NetB"));
    }
    // A later run appends to what is there.
    MakeAttributionFile(path.string(), *logged.log)->ReportAdImpression(Impression("NetC", 3, 0.004));

    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::json::parse(lines[0]);
    // Comparing parsed objects ignores key order and spacing, yet a missing or additional key
    // still fails.
    EXPECT_EQ(first, nlohmann::json::parse(R"({"report":"ad_impression","adNetwork":"NetA","mediationPlatform":"MAX",
        "appId":"app.one","adUnitId":"0123456789abcdef","adType":1,"value":12.5,"currency":"USD","rendered":true,
        "customProperties":{"placement":"Inter"}})"));
    EXPECT_EQ(nlohmann::json::parse(lines[1]), nlohmann::json::parse(R"({"report":"ad_click","adNetwork":"NetB",
        "adType":1,"adUnitId":"fedcba9876543210","mediationPlatform":"MAX","customProperties":{}})"));
    const auto third = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(third["report"], "ad_impression");
    EXPECT_TRUE(third["appId"].is_null()) << "no app identifier is written as null";
    EXPECT_EQ(third["adType"], 3);
    EXPECT_DOUBLE_EQ(third["value"].get<double>(), 0.004);
    EXPECT_TRUE(logged.capture->lines.empty());
}

TEST(AttributionFile, OddBytesAreReplacedAndTheLineStaysValid) {
    const ScratchDir scratch;
    const fs::path path = scratch.path / "attribution.jsonl";
    Logged logged;
    auto file = MakeAttributionFile(path.string(), *logged.log);
    // Neither 0xff nor 0xfe can occur in UTF-8, so each becomes its own U+FFFD (ef bf bd): two are
    // expected below.
    AdImpression odd = Impression("Net\xff\xfe", 1, 1);
    odd.adUnitId = "unit\x80";
    odd.customProperties = {{"k\xc3", "line\nbreak\"quote"}};
    file->ReportAdImpression(odd);
    file->ReportAdClick(Click("\xe2\x82"));  // a cut-off multi-byte letter

    // `file` is still open here, so both reports must have reached the disk without waiting for
    // its destruction.
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u) << "a newline inside a value must not split the line";
    const auto impression = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(impression["adNetwork"], "Net\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(impression["adUnitId"], "unit\xef\xbf\xbd");
    EXPECT_EQ(impression["customProperties"]["k\xef\xbf\xbd"], "line\nbreak\"quote");
    // The two bytes are a valid start of one three-byte letter, so together they give a single
    // U+FFFD.
    EXPECT_EQ(nlohmann::json::parse(lines[1])["adNetwork"], "\xef\xbf\xbd");
    EXPECT_TRUE(logged.capture->lines.empty());
}

TEST(AttributionFile, AWriteFailureIsAnErrorLineAndNothingElse) {
    const ScratchDir scratch;
    const fs::path& dir = scratch.path;
    struct Case {
        const char* what;
        std::string path;
    };
    std::vector<Case> cases{
        {"missing folder", (dir / "no" / "such" / "attribution.jsonl").string()},
        {"a folder, not a file", dir.string()},
    };
    // On Linux this device opens normally and then refuses writes as if out of space, which tests
    // a failure after opening. Systems without it skip the case.
    if (fs::exists("/dev/full")) cases.push_back({"a full disk", "/dev/full"});
    for (const auto& c : cases) {
        // A fresh log per case makes the count of two mean one error for each report, so the first
        // failure does not silence the second.
        Logged logged;
        auto file = MakeAttributionFile(c.path, *logged.log);
        EXPECT_NO_THROW(file->ReportAdImpression(Impression("Net", 1, 1))) << c.what;
        EXPECT_NO_THROW(file->ReportAdClick(Click("Net"))) << c.what;
        ASSERT_EQ(logged.capture->lines.size(), 2u) << c.what;
        for (const auto& line : logged.capture->lines) {
            EXPECT_EQ(line.level, LogLevel::Error) << c.what;
            EXPECT_NE(line.text.find("cannot write attribution report to " + c.path + ": "), std::string::npos)
                << c.what << ": " << line.text;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "no")) << "no folder is made on the caller's behalf";
}
