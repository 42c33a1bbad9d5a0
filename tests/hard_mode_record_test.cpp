// A hard-mode game in the stored result, in the day's save and in the shared text; the older forms read as easy.
#include <gtest/gtest.h>

#include <string>

#include "core/record.h"
#include "daily/daily_challenge_data.h"
#include "platform/json.h"

using namespace glimra;

namespace {

// The keys stand in alphabetical order with no spaces because the first test compares
// WriteResult's output with this text byte for byte. It holds no hardMode member, which is what
// makes it the older form. Its marks follow from the rows: react against crane gives r, e and c in
// wrong places, a in its place and t absent, so WWCWX.
constexpr const char* kEasy =
    R"({"boosters":false,"marks":["WWCWX","CCCCC"],"n":2,"played":"2025-03-14","revived":false,)"
    R"("rows":["react","crane"],"v":1,"won":true,"word":"crane"})";

TEST(HardModeRecord, TheResultSaysHardOnlyForAHardGame) {
    struct Case {
        const char* name;
        std::string text;
        bool readable;
        bool hard;
    };
    std::string easy = kEasy;
    // Puts a member just before the closing brace, so the text ends in ,"hardMode":true}. This
    // relies on the text ending with that brace and already having a member before the comma.
    const auto with = [&](const char* member) {
        std::string t = easy;
        t.insert(t.size() - 1, std::string(",") + member);
        return t;
    };
    const Case cases[] = {
        {"an older result", easy, true, false},
        {"hard", with(R"("hardMode":true)"), true, true},
        {"easy, said", with(R"("hardMode":false)"), true, false},
        {"not true or false", with(R"("hardMode":1)"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ReadResult(c.text, nullptr, "test");
        ASSERT_EQ(r.has_value(), c.readable);
        if (!r) continue;
        EXPECT_EQ(r->hardMode, c.hard);
        const std::string written = WriteResult(*r);
        // An explicit false is read but not written back, so the written text names hardMode only
        // when it is true.
        EXPECT_EQ(written.find("hardMode") != std::string::npos, c.hard) << written;
        EXPECT_EQ(ReadResult(written, nullptr, "again"), r);
    }
    EXPECT_EQ(WriteResult(*ReadResult(easy, nullptr, "easy")), easy) << "an easy result keeps the older text";
}

TEST(HardModeRecord, TheShareHeaderMarksAHardGame) {
    GameResult r = *ReadResult(kEasy, nullptr, "easy");
    const Date day{2025, 3, 14};
    const std::string easy = DailyShareText(r, day, 5);
    EXPECT_EQ(easy.substr(0, easy.find('\n')), "Glimra 2025-03-14 \u00B7 5 letters \u00B7 2/6");
    r.hardMode = true;
    const std::string hard = DailyShareText(r, day, 5);
    EXPECT_EQ(hard.substr(0, hard.find('\n')), "Glimra 2025-03-14 \u00B7 5 letters \u00B7 2/6*");
    EXPECT_EQ(hard.substr(hard.find('\n')), easy.substr(easy.find('\n'))) << "the same squares";
    // With the winning row dropped one row is left, yet the header reads X/6 and not 1/6: a loss
    // replaces the count, and the star for the mode stays.
    r.won = false;
    r.rows.pop_back();
    const std::string lost = DailyShareText(r, day, 5);
    EXPECT_EQ(lost.substr(0, lost.find('\n')), "Glimra 2025-03-14 \u00B7 5 letters \u00B7 X/6*");
}

TEST(HardModeRecord, TheDaysSaveKeepsItsModeAndReadsOlderSavesAsEasy) {
    struct Case {
        const char* text;
        bool readable;
        bool hard;
    };
    const Case cases[] = {
        {R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["r","e","a","c","t"]}]})", true, false},
        {R"({"allRemovedLetters":[],"allRows":[],"hardMode":true})", true, true},
        {R"({"allRemovedLetters":[],"allRows":[],"hardMode":false})", true, false},
        {R"({"allRemovedLetters":[],"allRows":[],"hardMode":"yes"})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto data = ReadRecord<DailyChallengeData>(c.text, nullptr, "save");
        // A hardMode of the wrong type makes the whole save absent; it does not fall back to easy.
        ASSERT_EQ(data.has_value(), c.readable);
        if (data) {
            EXPECT_EQ(data->hardMode, c.hard);
        }
    }
    DailyChallengeData d;
    d.AddRow({'r', 'e', 'a', 'c', 't'});
    // An easy day is written with no hardMode member, in the same form as the first text above.
    // The spelling allCharactes is part of the stored form, so changing it on the writing side
    // alone would leave saves that the reader does not match.
    EXPECT_EQ(WriteRecord(d), R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["r","e","a","c","t"]}]})");
    d.hardMode = true;
    EXPECT_EQ(WriteRecord(d),
              R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["r","e","a","c","t"]}],"hardMode":true})");
}

}  // namespace
