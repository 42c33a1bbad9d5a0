// The player's record: results read and written, the statistics and streaks worked out from them, the modes'
// totals and the shared text.

#include "core/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/daily_keys.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

using namespace glimra;

namespace {

// The names match the letters WriteResult stores for the marks, so {X, X, C, X, C} here is "XXCXC"
// in the text.
constexpr Mark C = Mark::Correct, W = Mark::WrongSpot, X = Mark::Incorrect;

// Builds a won game, working out the marks of each row with ScoreRow. It does not check that the
// last row is the word, so a test can also build a record that ReadResult must refuse.
GameResult Won(std::vector<std::string> rows, std::string word, Date played) {
    GameResult r;
    r.word = word;
    for (const auto& row : rows) r.rows.push_back(ScoreRow(row, word));
    r.won = true;
    r.played = played;
    return r;
}

// Reuses the scoring of Won and then clears the flag, so the two differ in nothing else.
GameResult Lost(std::vector<std::string> rows, std::string word, Date played) {
    GameResult r = Won(std::move(rows), std::move(word), played);
    r.won = false;
    return r;
}

// ---- reading and writing ----

TEST(RecordResult, ScoresEachRowAndReadsBackWhatItWrote) {
    GameResult r = Won({"slate", "nacre", "crane"}, "crane", {2025, 3, 14});
    r.boostersUsed = true;
    r.revived = true;
    // Scored against "crane", "slate" has only its a and e in place. "nacre" has the right
    // letters, but only its e is where it belongs, so the other four are in the wrong spot.
    ASSERT_EQ(r.rows[0].marks, (std::vector<Mark>{X, X, C, X, C}));
    ASSERT_EQ(r.rows[1].marks, (std::vector<Mark>{W, W, W, W, C}));
    const std::string text = WriteResult(r);
    // The exact text is pinned because it is what the store keeps: a renamed key would make
    // results already saved unreadable. The keys come in alphabetical order, "n" is the number of
    // rows, and hard mode, which is not set here, leaves no key.
    EXPECT_EQ(text, R"({"boosters":true,"marks":["XXCXC","WWWWC","CCCCC"],"n":3,"played":"2025-03-14","revived":true,)"
                    R"("rows":["slate","nacre","crane"],"v":1,"won":true,"word":"crane"})");
    const auto back = ReadResult(text, nullptr, "result");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r);
}

// A revived game keeps its lost rows and those after: more than six; the marks of a lost day join only when set.
TEST(RecordResult, ARevivedGameAndTheMarksOfALostDayReadBack) {
    // Six lost rows and two played after the revive. The revived flag is what permits them: the
    // malformed cases below refuse even seven rows without it.
    GameResult revived =
        Won({"slate", "slate", "slate", "slate", "slate", "slate", "nacre", "crane"}, "crane", {2025, 3, 14});
    revived.revived = true;
    revived.hardMode = true;
    const auto back = ReadResult(WriteResult(revived), nullptr, "result");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, revived);
    EXPECT_EQ(back->RowCount(), 8);

    GameResult lost = Lost({"slate"}, "crane", {2025, 3, 14});
    const std::string plain = WriteResult(lost);
    EXPECT_EQ(plain.find("retrySolved"), std::string::npos) << "an older build's text, unless the mark is set";
    EXPECT_EQ(plain.find("wordShown"), std::string::npos);
    // Goes through the two flags by pointer to member and sets one at a time on a fresh copy, so a
    // mix-up between their keys would show.
    for (auto field : {&GameResult::solvedOnRetry, &GameResult::wordShown}) {
        GameResult marked = lost;
        marked.*field = true;
        const auto read = ReadResult(WriteResult(marked), nullptr, "result");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, marked);
    }
    // Text without the two keys must still be accepted, with both marks read as false.
    const auto older = ReadResult(plain, nullptr, "result");
    ASSERT_TRUE(older.has_value());
    EXPECT_FALSE(older->solvedOnRetry);
    EXPECT_FALSE(older->wordShown);
}

// One text that ReadResult must refuse; the name becomes the last part of the test's name, where
// gtest allows only letters, digits and underscores.
struct MalformedCase {
    const char* name;
    const char* text;
};
class RecordMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(RecordMalformed, ReadsAsAbsentWithAWarning) {
    Engine engine;
    // The third argument is a label for the warning, by which the log tells which stored result
    // was bad. Refused text gives an empty optional, not a partly filled result.
    EXPECT_FALSE(ReadResult(GetParam().text, &engine.log(), "result result_20250314_5").has_value());
    EXPECT_TRUE(engine.logCapture()->HasContaining(LogLevel::Warning, "result result_20250314_5"));
}

// The remaining keys of a sound one-row result, so that a case shows only the part it spoils. The
// closing brace is left out and each case adds its own. Cases that change the row count, the date
// or the version write these keys in full.
#define GOOD_TAIL R"("n":1,"played":"2025-03-14","revived":false,"boosters":false,"v":1)"
// From the fourth case on, a text is sound except for the point its name gives, so a refusal can
// be traced to one check. Some checks compare fields: "n" must equal the number of rows, and "won"
// must agree with whether a row is all correct. Seven rows are too many for a game that was not
// revived, and thirteen even for one that was.
INSTANTIATE_TEST_SUITE_P(
    Record, RecordMalformed,
    ::testing::Values(
        MalformedCase{"Empty", ""}, MalformedCase{"NotJson", "{won:"}, MalformedCase{"NotAnObject", "[1,2]"},
        MalformedCase{"NoVersion", R"({"word":"crane","rows":["crane"],"marks":["CCCCC"],"won":true,"n":1,)"
                                   R"("played":"2025-03-14","revived":false,"boosters":false})"},
        MalformedCase{"LaterVersion", R"({"word":"crane","rows":["crane"],"marks":["CCCCC"],"won":true,)"
                                      R"("n":1,"played":"2025-03-14","revived":false,"boosters":false,"v":2})"},
        MalformedCase{"WordTooShort", R"({"word":"cra","rows":["cra"],"marks":["CCC"],"won":true,)" GOOD_TAIL "}"},
        MalformedCase{"WordNotLetters",
                      R"({"word":"CRANE","rows":["CRANE"],"marks":["CCCCC"],"won":true,)" GOOD_TAIL "}"},
        MalformedCase{"RowOfAnotherLength",
                      R"({"word":"crane","rows":["cran"],"marks":["CCCC"],"won":true,)" GOOD_TAIL "}"},
        MalformedCase{"UnknownMark",
                      R"({"word":"crane","rows":["slate"],"marks":["XXQXC"],"won":false,)" GOOD_TAIL "}"},
        MalformedCase{"MarksMissing", R"({"word":"crane","rows":["crane"],"won":true,)" GOOD_TAIL "}"},
        MalformedCase{"CountWrong", R"({"word":"crane","rows":["crane"],"marks":["CCCCC"],"won":true,"n":2,)"
                                    R"("played":"2025-03-14","revived":false,"boosters":false,"v":1})"},
        MalformedCase{"NoRows", R"({"word":"crane","rows":[],"marks":[],"won":false,"n":0,)"
                                R"("played":"2025-03-14","revived":false,"boosters":false,"v":1})"},
        MalformedCase{"WonWithoutAnAllCorrectRow",
                      R"({"word":"crane","rows":["slate"],"marks":["XXCXC"],"won":true,)" GOOD_TAIL "}"},
        MalformedCase{"LostWithAnAllCorrectRow",
                      R"({"word":"crane","rows":["crane"],"marks":["CCCCC"],"won":false,)" GOOD_TAIL "}"},
        MalformedCase{"FlagNotABool", R"({"word":"crane","rows":["crane"],"marks":["CCCCC"],"won":1,)" GOOD_TAIL "}"},
        MalformedCase{"DateNotADate", R"({"word":"crane","rows":["crane"],"marks":["CCCCC"],"won":true,"n":1,)"
                                      R"("played":"2025-02-30","revived":false,"boosters":false,"v":1})"},
        MalformedCase{"SevenRows",
                      R"({"word":"crane","rows":["slate","slate","slate","slate","slate","slate","crane"],)"
                      R"("marks":["XXCXC","XXCXC","XXCXC","XXCXC","XXCXC","XXCXC","CCCCC"],"won":true,"n":7,)"
                      R"("played":"2025-03-14","revived":false,"boosters":false,"v":1})"},
        MalformedCase{"ThirteenRowsRevived",
                      R"({"word":"crane","rows":["slate","slate","slate","slate","slate","slate","slate","slate",)"
                      R"("slate","slate","slate","slate","crane"],"marks":["XXCXC","XXCXC","XXCXC","XXCXC","XXCXC",)"
                      R"("XXCXC","XXCXC","XXCXC","XXCXC","XXCXC","XXCXC","XXCXC","CCCCC"],"won":true,"n":13,)"
                      R"("played":"2025-03-14","revived":true,"boosters":false,"v":1})"},
        MalformedCase{"RetrySolvedNotABool",
                      R"({"word":"crane","rows":["slate"],"marks":["XXCXC"],"won":false,"retrySolved":1,)" GOOD_TAIL
                      "}"},
        MalformedCase{"WordShownNotABool",
                      R"({"word":"crane","rows":["slate"],"marks":["XXCXC"],"won":false,"wordShown":"yes",)" GOOD_TAIL
                      "}"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });
#undef GOOD_TAIL

TEST(RecordResult, AStoredResultOfAnotherLengthThanItsKeyIsAbsent) {
    Engine engine;
    PrefStore& prefs = engine.prefs();
    // The text is sound in itself, so ReadResult alone would accept it. The fault is that the key
    // promises four letters while "crane" has five, which only LoadResult, knowing the key, can
    // notice.
    prefs.SetString("result_20250314_4", WriteResult(Won({"crane"}, "crane", {2025, 3, 14})));
    EXPECT_FALSE(LoadResult(prefs, {2025, 3, 14}, 4, &engine.log()).has_value());
    EXPECT_TRUE(engine.logCapture()->HasContaining(LogLevel::Warning, "result_20250314_4"));
}

TEST(RecordResult, AWonResultIsNeverReplacedALostOneIs) {
    auto prefs = MakeMemoryPrefStore();
    const Date day{2025, 3, 14};
    EXPECT_TRUE(StoreResult(*prefs, day, 5, Lost({"slate"}, "crane", day), nullptr));
    // Storing a result also notes its day and length as the latest game, in the same form as the
    // end of its key.
    EXPECT_EQ(prefs->GetString("ResultLatest"), "20250314_5");
    GameResult retry = Won({"crane"}, "crane", day);
    // Marks this win so that the comparison at the end recognises it as the very result stored
    // here.
    retry.revived = true;
    EXPECT_TRUE(StoreResult(*prefs, day, 5, retry, nullptr)) << "a win after a loss replaces it";
    // StoreResult returns false when it keeps what is there. The stored win must survive this
    // attempt, which the next line confirms by loading it again.
    EXPECT_FALSE(StoreResult(*prefs, day, 5, Lost({"slate"}, "crane", day), nullptr));
    EXPECT_EQ(LoadResult(*prefs, day, 5, nullptr), retry);
    EXPECT_EQ(ResultKey(day, 5), "result_20250314_5");
}

// ---- streaks ----

struct StreakCase {
    const char* name;
    std::vector<FinishedGame> games;
    // A single board length, or kAllLengths to take the games of every length together.
    int length;
    // The day from which the current streak is judged. The best streak does not depend on its
    // being recent.
    Date today;
    int current;
    int best;
};

// A game of `day` at `length`, won (or not) on `played` (the day itself when not named).
FinishedGame Game(Date day, bool won, int length = 5, std::optional<Date> played = std::nullopt) {
    FinishedGame g;
    g.day = day;
    g.length = length;
    g.won = won;
    // The board's day and the date it was played are kept apart: Game({2025, 3, 11}, true, 5,
    // Date{2025, 3, 12}) is the 11th's board won a day late. The streak compares the two, so such
    // a win does not count towards it.
    g.result = won ? Won({"crane"}, "crane", played.value_or(day)) : Lost({"slate"}, "crane", played.value_or(day));
    return g;
}

// A game of `day` lost in six rows and won after its revive.
FinishedGame RevivedWin(Date day) {
    FinishedGame g;
    g.day = day;
    g.won = true;
    GameResult r = Won({"slate", "slate", "slate", "slate", "slate", "slate", "crane"}, "crane", day);
    r.revived = true;
    g.result = r;
    return g;
}

class RecordStreak : public ::testing::TestWithParam<StreakCase> {};

// The games go straight into ComputeStatistics without a store, so only the counting is tested
// here, not the reading of keys.
TEST_P(RecordStreak, CountsDaysWonOnTheirOwnDate) {
    const StreakCase& c = GetParam();
    const Statistics s = ComputeStatistics(c.games, c.length, c.today);
    EXPECT_EQ(s.currentStreak, c.current);
    EXPECT_EQ(s.bestStreak, c.best);
}

// A win known only from its progress: it has no result, and so no date on which it was played. It
// therefore cannot show that it was won on its own day, and it adds nothing to a streak.
FinishedGame OlderBuildWin(Date day) {
    FinishedGame g;
    g.day = day;
    g.won = true;
    return g;
}

// The current streak runs back from today, or from yesterday while today is not yet played. With
// wins on the 10th, 11th and 13th, seen on the 13th, the gap leaves a current streak of 1 and a
// best of 2. With wins on the 10th and 11th, the streak is still 2 on the 12th but 0 on the 13th.
// Over all lengths one win is enough for a day, even beside a loss at another length. An old board
// lost today does not touch the streak.
INSTANTIATE_TEST_SUITE_P(
    Record, RecordStreak,
    ::testing::Values(
        StreakCase{"Nothing", {}, kAllLengths, {2025, 3, 14}, 0, 0},
        StreakCase{"AGapDayBreaksIt",
                   {Game({2025, 3, 10}, true), Game({2025, 3, 11}, true), Game({2025, 3, 13}, true)},
                   kAllLengths,
                   {2025, 3, 13},
                   1,
                   2},
        StreakCase{"ALostDayBreaksIt",
                   {Game({2025, 3, 10}, true), Game({2025, 3, 11}, false), Game({2025, 3, 12}, true)},
                   5,
                   {2025, 3, 12},
                   1,
                   1},
        StreakCase{
            "APastDayWonLaterFillsNoGap",
            {Game({2025, 3, 10}, true), Game({2025, 3, 11}, true, 5, Date{2025, 3, 12}), Game({2025, 3, 12}, true)},
            kAllLengths,
            {2025, 3, 12},
            1,
            1},
        StreakCase{"YesterdayKeepsItAlive",
                   {Game({2025, 3, 10}, true), Game({2025, 3, 11}, true)},
                   kAllLengths,
                   {2025, 3, 12},
                   2,
                   2},
        StreakCase{"TwoDaysAgoEndsIt",
                   {Game({2025, 3, 10}, true), Game({2025, 3, 11}, true)},
                   kAllLengths,
                   {2025, 3, 13},
                   0,
                   2},
        StreakCase{"AcrossTheYear",
                   {Game({2024, 12, 30}, true), Game({2024, 12, 31}, true), Game({2025, 1, 1}, true)},
                   kAllLengths,
                   {2025, 1, 1},
                   3,
                   3},
        StreakCase{"ThroughTheTwentyNinthOfFebruary",
                   {Game({2024, 2, 28}, true), Game({2024, 2, 29}, true), Game({2024, 3, 1}, true)},
                   kAllLengths,
                   {2024, 3, 1},
                   3,
                   3},
        StreakCase{"TheTwentyEighthMeetsTheFirstOfMarchInACommonYear",
                   {Game({2025, 2, 28}, true), Game({2025, 3, 1}, true)},
                   kAllLengths,
                   {2025, 3, 1},
                   2,
                   2},
        StreakCase{"ADaySolvedAtAnotherLengthCountsForAllLengths",
                   {Game({2025, 3, 10}, true, 5), Game({2025, 3, 11}, true, 6), Game({2025, 3, 11}, false, 5)},
                   kAllLengths,
                   {2025, 3, 11},
                   2,
                   2},
        StreakCase{"ButNotForItsOwnLength",
                   {Game({2025, 3, 10}, true, 5), Game({2025, 3, 11}, true, 6), Game({2025, 3, 11}, false, 5)},
                   5,
                   {2025, 3, 11},
                   0,
                   1},
        StreakCase{"TodaysLossEndsIt",
                   {Game({2025, 3, 13}, true), Game({2025, 3, 14}, false)},
                   kAllLengths,
                   {2025, 3, 14},
                   0,
                   1},
        StreakCase{"YesterdaysLossEndedItAndTodayIsNotPlayed",
                   {Game({2025, 3, 12}, true), Game({2025, 3, 13}, false)},
                   kAllLengths,
                   {2025, 3, 14},
                   0,
                   1},
        StreakCase{"ALossOfAnotherDayTodayKeepsIt",
                   {Game({2025, 3, 13}, true), Game({2025, 3, 10}, false, 5, Date{2025, 3, 14})},
                   kAllLengths,
                   {2025, 3, 14},
                   1,
                   1},
        StreakCase{"ARevivedWinCountsAsWon",
                   {Game({2025, 3, 13}, true), RevivedWin({2025, 3, 14})},
                   kAllLengths,
                   {2025, 3, 14},
                   2,
                   2},
        StreakCase{"ADayWonBeforeResultsWereKeptCountsNone",
                   {Game({2025, 3, 10}, true), OlderBuildWin({2025, 3, 11})},
                   kAllLengths,
                   {2025, 3, 11},
                   1,
                   1}),
    [](const ::testing::TestParamInfo<StreakCase>& info) { return std::string(info.param.name); });

// ---- the statistics from the store ----

TEST(RecordStatistics, ComeFromTheStoredResultsAndProgress) {
    Engine engine;
    PrefStore& prefs = engine.prefs();
    // Writes both records of a finished day: the result with its rows, and the progress that says
    // only whether it was completed or failed. The statistics draw on both, which matters below
    // where one of them is absent or unreadable.
    const auto store = [&](Date day, int length, const GameResult& r) {
        ASSERT_TRUE(StoreResult(prefs, day, length, r, nullptr));
        prefs.SetInt(GeneratePrefKey(day, "progress", length),
                     static_cast<int>(r.won ? ProgressStatus::Completed : ProgressStatus::Failed));
    };
    store({2025, 3, 10}, 5, Won({"slate", "brick", "crane"}, "crane", {2025, 3, 10}));
    store({2025, 3, 11}, 5, Won({"slate", "crane"}, "crane", {2025, 3, 11}));
    store({2025, 3, 12}, 5, Lost({"slate", "brick", "lemon", "melon", "stone", "sheet"}, "crane", {2025, 3, 12}));
    store({2025, 3, 12}, 4, Won({"moon", "bird"}, "bird", {2025, 3, 12}));
    // The word is found in the second row and yet a third follows, so the result is refused on
    // reading. Its progress still says completed.
    store({2025, 3, 13}, 6, Won({"planet", "bridge", "bridge"}, "bridge", {2025, 3, 13}));  // not a sound end
    store({2025, 3, 13}, 5, Won({"slate", "crane"}, "crane", {2025, 3, 13}));
    // A day won before results were kept, one whose result cannot be read, and days not finished.
    prefs.SetInt("progress_20250301_5", static_cast<int>(ProgressStatus::Completed));
    prefs.SetInt("progress_20250302_5", static_cast<int>(ProgressStatus::Failed));
    prefs.SetInt("progress_20250303_5", static_cast<int>(ProgressStatus::Completed));
    prefs.SetString("result_20250303_5", "{broken");
    prefs.SetInt("progress_20250304_5", static_cast<int>(ProgressStatus::Unfinished));
    prefs.SetInt("progress_20250305_5", static_cast<int>(ProgressStatus::Unplayed));
    // The day has seven digits instead of eight. The text itself is sound, so only the check of
    // the key keeps this game out of the totals.
    prefs.SetString("result_2025031_5", WriteResult(Won({"crane"}, "crane", {2025, 3, 1})));  // not a day key

    const Statistics five = LoadStatistics(prefs, 5, {2025, 3, 14}, &engine.log());
    // Four games stored at five letters and three known from progress alone make 7 played. Failed
    // are the 12th and the 2nd, which leaves 5 won, and 5 of 7 is 71 percent. Unfinished and
    // unplayed days do not count.
    EXPECT_EQ(five.played, 7);
    EXPECT_EQ(five.won, 5);
    EXPECT_EQ(five.winPercent, 71);
    // Entry 0 stands for one row. The 11th and 13th took two rows and the 10th took three; the two
    // wins without a readable result have no row count, so the bars add up to 3 and not to 5.
    EXPECT_EQ(five.distribution, (std::array<int, 6>{0, 2, 1, 0, 0, 0}));
    EXPECT_EQ(five.latestRows, 2) << "the game finished last was the 13th's, in two rows";
    // At five letters the loss on the 12th separates the 10th and 11th from the 13th, giving a
    // best of 2 and a current streak of 1 seen from the 14th.
    EXPECT_EQ(five.currentStreak, 1);
    EXPECT_EQ(five.bestStreak, 2);

    const Statistics all = LoadStatistics(prefs, kAllLengths, {2025, 3, 14}, &engine.log());
    // The four-letter win on the 12th and the six-letter game of the 13th join the seven above.
    // Only the first has readable rows, so the two-row bar grows to 3 while the wins grow by two.
    EXPECT_EQ(all.played, 9) << "the unreadable six-letter result counts by its progress";
    EXPECT_EQ(all.won, 7);
    EXPECT_EQ(all.distribution, (std::array<int, 6>{0, 3, 1, 0, 0, 0}));
    EXPECT_EQ(all.currentStreak, 4) << "the 12th was won at four letters";
    EXPECT_EQ(all.latestRows, 2);
    // An unreadable result is reported under its key even though its game is still counted.
    for (const char* key : {"result_20250303_5", "result_20250313_6"})
        EXPECT_TRUE(engine.logCapture()->HasContaining(LogLevel::Warning, key)) << key;
}

TEST(RecordStatistics, TheLatestGameLostHighlightsNoBar) {
    std::vector<FinishedGame> games = {Game({2025, 3, 10}, true), Game({2025, 3, 11}, false)};
    // The latest flag, not the date, chooses the bar: in the second half the 10th is flagged
    // although the 11th is the later day. A loss gives 0, meaning no bar, and the win in one row
    // gives 1.
    games[1].latest = true;
    EXPECT_EQ(ComputeStatistics(games, kAllLengths, {2025, 3, 11}).latestRows, 0);
    games[1].latest = false;
    games[0].latest = true;
    EXPECT_EQ(ComputeStatistics(games, kAllLengths, {2025, 3, 11}).latestRows, 1);
}

TEST(RecordStatistics, AWinAfterARevive) {
    std::vector<FinishedGame> games = {Game({2025, 3, 12}, true), RevivedWin({2025, 3, 13})};
    games[1].latest = true;
    const Statistics s = ComputeStatistics(games, kAllLengths, {2025, 3, 13});
    EXPECT_EQ(s.played, 2);
    EXPECT_EQ(s.won, 2);
    EXPECT_EQ(s.winPercent, 100);
    EXPECT_EQ(s.revivedWins, 1) << "a bar of its own";
    // The revived game took seven rows, which has no place among the six entries; only the win of
    // the 12th, in one row, is counted here.
    EXPECT_EQ(s.distribution, (std::array<int, 6>{1, 0, 0, 0, 0, 0})) << "not among the wins in six rows";
    EXPECT_TRUE(s.latestRevived);
    // The row count goes past six after a revive, so latestRevived must be looked at before
    // latestRows is used to pick a bar of the distribution.
    EXPECT_EQ(s.latestRows, 7);
    games[1].latest = false;
    games[0].latest = true;
    // The flag describes the latest game alone: a revived win elsewhere in the list does not set
    // it.
    EXPECT_FALSE(ComputeStatistics(games, kAllLengths, {2025, 3, 13}).latestRevived);
}

TEST(RecordStatistics, TheMenusStreakIsTheStatisticsOfAllLengths) {
    auto prefs = MakeMemoryPrefStore();
    // Stores results without any progress, so the streak here rests on the results alone.
    const auto store = [&](Date day, int length, const GameResult& r) {
        ASSERT_TRUE(StoreResult(*prefs, day, length, r, nullptr));
    };
    store({2025, 3, 12}, 5, Won({"crane"}, "crane", {2025, 3, 12}));
    store({2025, 3, 13}, 4, Won({"bird"}, "bird", {2025, 3, 13}));
    const Date today{2025, 3, 14};
    // The 12th and 13th were won at different lengths and still follow on from each other. Today
    // is not played yet, so yesterday's win keeps the streak at 2.
    EXPECT_EQ(LoadCurrentStreak(*prefs, today, nullptr), 2);
    store(today, 5, Lost({"slate"}, "crane", today));
    EXPECT_EQ(LoadCurrentStreak(*prefs, today, nullptr), 0) << "today's loss ends it";
    EXPECT_EQ(LoadCurrentStreak(*prefs, today, nullptr),
              LoadStatistics(*prefs, kAllLengths, today, nullptr).currentStreak);
    // The five-letter loss of today stays in the store, but one win at any length makes the day
    // count, so the streak runs over the 12th, 13th and 14th.
    store(today, 4, Won({"bird"}, "bird", today));
    EXPECT_EQ(LoadCurrentStreak(*prefs, today, nullptr), 3) << "won today at another length";
}

// ---- the modes' totals ----

TEST(RecordModes, CountWordsAndRowsAndSayThemPerWord) {
    auto prefs = MakeMemoryPrefStore();
    // With no words there is no average to give, as it would mean dividing by zero, so the line
    // has a text of its own.
    EXPECT_EQ(ModeTotalsLine(*prefs, kEndlessWordsKey, kEndlessRowsKey), "No words found yet");
    CountModeWin(*prefs, kEndlessWordsKey, kEndlessRowsKey, 3);
    EXPECT_EQ(ModeTotalsLine(*prefs, kEndlessWordsKey, kEndlessRowsKey), "1 word found, 3.0 rows a word");
    // The rows are added up, not averaged per win: 3 and 4 make 7 rows for 2 words, hence 3.5. The
    // wording also changes from "word" to "words".
    CountModeWin(*prefs, kEndlessWordsKey, kEndlessRowsKey, 4);
    // The keys are spelled out here instead of taken from the constants, so changing a constant,
    // which would lose the totals already stored, fails the test.
    EXPECT_EQ(prefs->GetInt("EndlessWordsFound"), 2);
    EXPECT_EQ(prefs->GetInt("EndlessRowsUsed"), 7);
    EXPECT_EQ(ModeTotalsLine(*prefs, kEndlessWordsKey, kEndlessRowsKey), "2 words found, 3.5 rows a word");
    EXPECT_EQ(ModeTotalsLine(*prefs, kLevelWordsKey, kLevelRowsKey), "No words found yet") << "each mode its own";
}

// ---- sharing ----

TEST(RecordShare, AKnownGameAlwaysSharesTheSameText) {
    // The game was played on the 15th but belongs to the board of the 14th, and the heading must
    // show the board's day, which is passed separately.
    const GameResult won = Won({"slate", "cider", "crane"}, "crane", {2025, 3, 15});
    // Green squares stand for letters in place, yellow for letters in the wrong spot and black for
    // absent ones. "cider" has its c in place and its e and r misplaced, which gives the second
    // line. The letters themselves do not appear, and no newline follows the last row.
    const std::string expected =
        "Glimra 2025-03-14 \u00B7 5 letters \u00B7 3/6\n\n"
        "\u2B1B\u2B1B\U0001F7E9\u2B1B\U0001F7E9\n"
        "\U0001F7E9\u2B1B\u2B1B\U0001F7E8\U0001F7E8\n"
        "\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9";
    EXPECT_EQ(DailyShareText(won, {2025, 3, 14}, 5), expected);
    EXPECT_EQ(DailyShareText(won, {2025, 3, 14}, 5),
              DailyShareText(*ReadResult(WriteResult(won), nullptr, ""), {2025, 3, 14}, 5))
        << "the stored result shares as the game did";

    // A lost game shows X in place of the row count, whatever number of rows it has. "moon" shares
    // no letter with "bird", so the whole row is absent and whiteAbsent turns each square white.
    const GameResult lost = Lost({"moon"}, "bird", {2025, 3, 14});
    ShareOptions white;
    white.whiteAbsent = true;
    EXPECT_EQ(DailyShareText(lost, {2025, 3, 14}, 4, white),
              "Glimra 2025-03-14 \u00B7 4 letters \u00B7 X/6\n\n\u2B1C\u2B1C\u2B1C\u2B1C");
}

TEST(RecordShare, ARevivedWinSaysSoAboveAllItsRows) {
    GameResult revived = Won({"moon", "moon", "moon", "moon", "moon", "moon", "cake", "bird"}, "bird", {2025, 3, 14});
    revived.revived = true;
    const std::string moon = "\u2B1B\u2B1B\u2B1B\u2B1B\n";
    std::string grid;
    for (int i = 0; i < 6; ++i) grid += moon;
    // "cake" shares no letter with "bird" either, so the seventh row looks like the six before it.
    // The solved row ends the text without a newline.
    grid += "\u2B1B\u2B1B\u2B1B\u2B1B\n\U0001F7E9\U0001F7E9\U0001F7E9\U0001F7E9";
    struct Case {
        bool hard;
        const char* first;
    };
    // The total of 8 rows replaces the usual count out of six, which would make no sense after a
    // revive. Hard mode adds only the star.
    for (const Case& c : {Case{false, "Glimra 2025-03-14 \u00B7 4 letters \u00B7 revived, solved in 8"},
                          Case{true, "Glimra 2025-03-14 \u00B7 4 letters \u00B7 revived, solved in 8*"}}) {
        SCOPED_TRACE(c.hard);
        revived.hardMode = c.hard;
        EXPECT_EQ(DailyShareText(revived, {2025, 3, 14}, 4), std::string(c.first) + "\n\n" + grid);
    }
}

}  // namespace

namespace {

// A share says "Copied" only once the device has answered that the text is on the clipboard, says when it could
// not be copied, and says nothing of a share sheet that took it or that the player closed.
TEST(RecordShare, TheNoticeWaitsForTheDevicesAnswer) {
    const struct {
        ShareOutcome outcome;
        const char* notice;  // nullptr: none
    } cases[] = {
        {ShareOutcome::Copied, "Copied"},
        {ShareOutcome::Failed, "Could not copy"},
        {ShareOutcome::Shared, nullptr},
        {ShareOutcome::Cancelled, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice ? c.notice : "none");
        // A new engine for each case starts with no shares recorded and none waiting, so the
        // counts below belong to this case alone.
        Engine engine;
        // The cast to a reference throws if the engine runs on another kind of application, so the
        // test cannot go on without the fake device.
        auto& device = dynamic_cast<FakeApplication&>(engine.app());
        // Makes the fake device keep the answer callbacks in pendingShares, so the test can look
        // at the moment between the request and the answer.
        device.answerSharesLater = true;
        std::vector<std::string> notices;
        // The hook is global and captures the local vector by reference, so it must not stay set
        // once this round of the loop is over.
        onShareNotice = [&](const std::string& text) { notices.push_back(text); };
        ShareText("Glimra 2025-03-14");
        ASSERT_EQ(device.shared, std::vector<std::string>{"Glimra 2025-03-14"});
        EXPECT_TRUE(notices.empty()) << "nothing is said before the device answers";
        ASSERT_EQ(device.pendingShares.size(), 1u);
        // Plays the device's answer by calling the kept callback. Whatever notice there is must
        // come from this call, as the list was empty just before.
        device.pendingShares[0](c.outcome);
        if (c.notice)
            EXPECT_EQ(notices, std::vector<std::string>{c.notice});
        else
            EXPECT_TRUE(notices.empty());
        // Clears the hook before notices goes out of scope; a later share would otherwise write to
        // a vector that no longer exists.
        onShareNotice = nullptr;
    }
}

}  // namespace
