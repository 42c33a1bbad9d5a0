/*
 * Covers the way from stored text to typed records and back, and the splitting of text into lines.
 * Text that is too long, too deeply nested or malformed gives an absent value and a warning that
 * carries the caller's name for the text, and so does JSON that does not fit the record. Tests
 * that check warnings give the reader a CapturedLog of their own, so the lines they count come
 * from that test alone.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/text.h"

using namespace glimra;

namespace {

// A record shaped like the saved attempt of a daily challenge.
struct SavedRow {
    std::vector<char> letters;
    // Compares member by member, which lets EXPECT_EQ judge a whole record after a round trip;
    // SavedAttempt's comparison relies on this one for its rows.
    bool operator==(const SavedRow&) const = default;
};
struct SavedAttempt {
    std::vector<char> removed;
    std::vector<SavedRow> rows;
    bool operator==(const SavedAttempt&) const = default;
};
// The JSON library finds these functions by their names and argument types, so they must keep the
// names to_json and from_json and stay in the namespace of the records.
void to_json(nlohmann::json& j, const SavedRow& r) { j = nlohmann::json{{"letters", r.letters}}; }
void from_json(const nlohmann::json& j, SavedRow& r) { j.at("letters").get_to(r.letters); }
void to_json(nlohmann::json& j, const SavedAttempt& a) { j = nlohmann::json{{"removed", a.removed}, {"rows", a.rows}}; }
// at() throws when a member is absent and get_to() when its type does not fit. ReadRecord is
// expected to turn either into an absent record, so a new required member would make older texts
// unreadable.
void from_json(const nlohmann::json& j, SavedAttempt& a) {
    j.at("removed").get_to(a.removed);
    j.at("rows").get_to(a.rows);
}

// The log owns the sink; capture is only a view of it, good for as long as the log lives. It is
// assigned while log is being initialised, so it must stay declared before log.
struct CapturedLog {
    CapturedLog() : log(std::unique_ptr<LogSink>(capture = new CaptureSink)) {}
    CaptureSink* capture;
    Log log;
};

// A valid JSON text of exactly `size` bytes: one string.
std::string JsonStringOfSize(size_t size) { return "\"" + std::string(size - 2, 'a') + "\""; }

TEST(Json, TextOverTheLimitIsRejectedBeforeParsing) {
    CapturedLog logs;
    // The text is well-formed JSON, so its size is the only ground for refusing it.
    EXPECT_FALSE(ParseJson(JsonStringOfSize(65 * 1024), &logs.log, "saved attempt daily_20250314_5"));
    ASSERT_EQ(logs.capture->lines.size(), 1u);
    EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Warning, "saved attempt daily_20250314_5"));

    // The limit is inclusive: a text of exactly kMaxJsonText bytes parses, and its string is two
    // shorter because of the quotes. The count of one line afterwards shows that it added no
    // warning.
    const auto atLimit = ParseJson(JsonStringOfSize(kMaxJsonText), &logs.log, "at the limit");
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->get<std::string>().size(), kMaxJsonText - 2);
    EXPECT_EQ(logs.capture->lines.size(), 1u);
}

TEST(Json, MalformedTextIsAbsentWithAWarningNamingIt) {
    // Besides broken syntax this holds bytes that are not valid UTF-8, a second value after the
    // first, and blanks alone, which do warn, unlike the empty text in the next test.
    const char* const kTexts[] = {"{",   "[1, 2", "{\"a\":}",   "nul", "\xff\xfe", "{\"a\": \"\xc3\"}",
                                  "1 2", "  ",    "{\"a\": 1,}"};
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        CapturedLog logs;
        EXPECT_FALSE(ParseJson(text, &logs.log, "settings file x.json"));
        EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Warning, "settings file x.json"));
    }
    EXPECT_FALSE(ParseJson("{", nullptr, "no log")) << "a missing log is allowed";
}

TEST(Json, EmptyTextIsAbsentWithoutAWarning) {
    CapturedLog logs;
    EXPECT_FALSE(ParseJson("", &logs.log, "saved attempt"));
    EXPECT_TRUE(logs.capture->lines.empty());
}

TEST(Json, NestingDeeperThanTheLimitIsRejected) {
    CapturedLog logs;
    // Builds that many open brackets and as many closing ones: a depth of 3 gives [[[]]]. A depth
    // equal to the limit is still accepted.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth), &logs.log, "shallow"));
    EXPECT_FALSE(ParseJson(nested(30000), &logs.log, "deep"));
    EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Warning, "deep"));
    EXPECT_FALSE(logs.capture->HasContaining(LogLevel::Warning, "shallow"));
}

TEST(Json, OddBytesAreReplacedWhenDumped) {
    // \xff and the lone \xc3 are not valid UTF-8, and each becomes U+FFFD, the bytes EF BF BD; the
    // complete pair \xc3\xa9 passes unchanged. The output lists "ok" first because the library
    // sorts keys.
    const nlohmann::json value = {{"word", std::string("ab\xff\xc3")}, {"ok", "\xc3\xa9t\xc3\xa9"}};
    std::string text;
    ASSERT_NO_THROW(text = DumpJson(value));
    EXPECT_EQ(text, "{\"ok\":\"\xc3\xa9t\xc3\xa9\",\"word\":\"ab\xef\xbf\xbd\xef\xbf\xbd\"}");
    EXPECT_TRUE(ParseJson(text, nullptr, "dumped text"));
    EXPECT_EQ(DumpJson(nlohmann::json{{"a", 1}}, 2), "{\n  \"a\": 1\n}");
}

TEST(Json, RecordRoundTrips) {
    const SavedAttempt attempt{{'q', 'z', 'x'}, {{{'c', 'r', 'a', 'n', 'e'}}, {{'s', 'l', 'a', 't', 'e'}}}};
    const std::string text = WriteRecord(attempt);
    CapturedLog logs;
    EXPECT_EQ(ReadRecord<SavedAttempt>(text, &logs.log, "saved attempt"), attempt);
    // A record with empty lists must come back as a record, not as absent.
    EXPECT_EQ(ReadRecord<SavedAttempt>(WriteRecord(SavedAttempt{}), &logs.log, "empty attempt"), SavedAttempt{});
    EXPECT_TRUE(logs.capture->lines.empty());
}

TEST(Json, RecordOfTheWrongShapeIsAbsentWithAWarning) {
    const char* const kTexts[] = {"[]", "{\"removed\": []}", "{\"removed\": \"abc\", \"rows\": []}",
                                  "{\"removed\": [], \"rows\": [{\"letters\": 5}]}", "42"};
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        CapturedLog logs;
        EXPECT_FALSE(ReadRecord<SavedAttempt>(text, &logs.log, "saved attempt daily_20250101_4"));
        EXPECT_TRUE(logs.capture->HasContaining(LogLevel::Warning, "saved attempt daily_20250101_4"));
    }
}

TEST(SplitLines, SplitsAtNewlinesKeepingEverythingButOneCarriageReturn) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A newline ends a line and does not begin another, so "crane\n\n" gives two lines and ""
    // gives none. Only the one carriage return right before a newline goes: "crane\r\r\n" keeps
    // its first.
    const Case kCases[] = {
        {"crane\nslate", {"crane", "slate"}},
        {"crane\r\nslate\r\n", {"crane", "slate"}},
        {"crane\nslate\n", {"crane", "slate"}},
        {"crane\n\nslate\n", {"crane", "", "slate"}},
        {"crane\r\n\r\nslate", {"crane", "", "slate"}},
        {"crane \n\tslate\n", {"crane ", "\tslate"}},
        {"crane\r\r\n", {"crane\r"}},
        {"cr\rane\n", {"cr\rane"}},
        {"crane\n\n", {"crane", ""}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"", {}},
        {"slate", {"slate"}},
    };
    for (const auto& c : kCases) {
        // Printed in escaped form, so that carriage returns and newlines can be told apart in a
        // failure message.
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

}  // namespace
