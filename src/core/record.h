#pragma once
// The player's record: the result of every finished daily game, each in a key of its own beside the day's
// progress; the statistics and streaks worked out from them; the totals of the endless and level modes; and the
// text a finished game is shared as.
//
// A result is stored under "result_yyyyMMdd_L" (the day and length of the day's other keys) as compact JSON:
//   {"boosters":false,"marks":["XXWXC","CCCCC"],"n":2,"played":"2025-03-14","revived":false,
//    "rows":["slate","crane"],"v":1,"won":true,"word":"crane"}
// where a mark is C (right place), W (wrong place) or X (not in the word). Three members join them only when true
// (absent: false): "hardMode" for a game played in hard mode, "retrySolved" for a lost day solved later on a retry,
// and "wordShown" for a lost day whose word the player asked to see. "ResultLatest" names the day and length
// finished last ("20250314_5").
//
// A day's result is its first game: the six rows, and the rows after the one revive its fail card offered then
// ("revived", up to twice six rows in all). Whatever is played after that is practice and changes no result.

#include <any>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/daily_keys.h"
#include "core/scene_names.h"
#include "core/scoring.h"
#include "platform/dates.h"

namespace glimra {

class Log;
class PrefStore;

/// The rows a daily game has.
inline constexpr int kDailyRows = 6;
/// The most rows a result may hold: a game's rows and those of its revive.
inline constexpr int kMostResultRows = 2 * kDailyRows;
/// The shortest and longest daily words.
inline constexpr int kShortestDailyWord = 4;
inline constexpr int kLongestDailyWord = 7;

/// One played row: its letters (lower case) and the mark each got.
struct PlayedRow {
    std::string letters;
    std::vector<Mark> marks;
    friend bool operator==(const PlayedRow&, const PlayedRow&) = default;
};

/// The row `letters` scored against `word`.
PlayedRow ScoreRow(std::string_view letters, std::string_view word);

/// How one daily game ended.
struct GameResult {
    /// The hidden word, lower case.
    std::string word;
    /// The rows of the game, in the order played: with a revive, the lost rows and then those played since.
    std::vector<PlayedRow> rows;
    bool won = false;
    /// A booster revealed or removed a letter during the game.
    bool boostersUsed = false;
    /// The game was lost and revived from its fail card; a win then counts as won after a revive.
    bool revived = false;
    /// The game was played in hard mode.
    bool hardMode = false;
    /// The day stays lost, but a later retry found its word (practice: it changes no statistic).
    bool solvedOnRetry = false;
    /// The player asked to see the word of the lost day: no retry is offered from then on.
    bool wordShown = false;
    /// The local date the game ended on.
    Date played;
    int RowCount() const { return static_cast<int>(rows.size()); }
    friend bool operator==(const GameResult&, const GameResult&) = default;
};

/// "result_yyyyMMdd_L", e.g. result_20250314_5.
std::string ResultKey(const Date& day, int length);
/// The key naming the day and length finished last.
inline constexpr std::string_view kLatestResultKey = "ResultLatest";

/// The stored text of `result`.
std::string WriteResult(const GameResult& result);
/// Reads a stored result; empty for any text that is not a sound result (warning naming `what`).
std::optional<GameResult> ReadResult(std::string_view text, Log* log, std::string_view what);
/// The stored result of `day` at `length`; empty when there is none or it is unreadable (warning), or its word is
/// not of that length.
std::optional<GameResult> LoadResult(const PrefStore& prefs, const Date& day, int length, Log* log);
/// Stores `result` as the latest of `day` at `length` and names it the game finished last. A won result stored
/// before is never replaced: then nothing is written and the answer is false. Nothing is flushed here, so the
/// frame's commit takes the result with whatever the game wrote beside it.
bool StoreResult(PrefStore& prefs, const Date& day, int length, const GameResult& result, Log* log);
/// Writes `result` over the stored result of `day` at `length`, to keep a mark on the same game (its revive, a
/// retry's find, its word shown); the game finished last stays named as it was.
void RewriteResult(PrefStore& prefs, const Date& day, int length, const GameResult& result);

/// What a player calls a day in `status`: "Solved", "Started", "Not solved", or empty when it is not played.
const char* DayStateName(ProgressStatus status);
/// The glyph a calendar day in `status` carries, so that it reads without its colour: a tick when solved, a cross
/// when not solved, a dot when started, nothing when unplayed (UTF-8).
const char* DayStateMark(ProgressStatus status);
/// What the glyph `mark` of a calendar day says ("Solved" for a tick); empty for any other text.
const char* DayStateOfMark(std::string_view mark);

// ---- statistics ----

/// One finished daily game as the statistics see it.
struct FinishedGame {
    Date day;
    int length = 5;
    bool won = false;
    /// Empty for a day finished before results were kept: it counts as played, won or lost, but has no rows.
    std::optional<GameResult> result;
    /// The game finished last.
    bool latest = false;
};

/// Every finished daily game of the store, each day and length once, by its latest result; a Completed or Failed
/// progress without a readable result counts too.
std::vector<FinishedGame> CollectFinishedGames(const PrefStore& prefs, Log* log);

struct Statistics {
    int played = 0;
    int won = 0;
    /// Won of played, rounded to the nearest whole percent; 0 with nothing played.
    int winPercent = 0;
    int currentStreak = 0;
    int bestStreak = 0;
    /// Games won without a revive by the rows they took, 1 to kDailyRows.
    std::array<int, kDailyRows> distribution{};
    /// Games won after a revive, whatever rows they took.
    int revivedWins = 0;
    /// The rows the latest game took when it was won (1 to kMostResultRows); 0 when it was lost or there is none.
    int latestRows = 0;
    /// The latest game was won after a revive.
    bool latestRevived = false;
};

/// Every length together.
inline constexpr int kAllLengths = 0;
/// The statistics of the games at `length` (kAllLengths: every length, a day won at any length counting for its
/// streak). A day counts towards a streak only when it was won on its own date; a streak is current while today or
/// yesterday holds its last day, and today was not lost (a loss today ends it at once).
Statistics ComputeStatistics(const std::vector<FinishedGame>& games, int length, const Date& today);
/// The same, read from the store.
Statistics LoadStatistics(const PrefStore& prefs, int length, const Date& today, Log* log);

/// The current streak of all lengths together, as the statistics count it.
int LoadCurrentStreak(const PrefStore& prefs, const Date& today, Log* log);

/// Consecutive days of `days` (sorted, no repeats) ending today or, when today is not among them, yesterday; 0
/// when today is not among them and `lostToday`.
int CurrentStreak(const std::vector<Date>& days, const Date& today, bool lostToday = false);
/// The longest run of consecutive days of `days` (sorted, no repeats).
int BestStreak(const std::vector<Date>& days);

// ---- the endless and level modes ----

/// Words found and rows they took, added up, per mode.
inline constexpr std::string_view kEndlessWordsKey = "EndlessWordsFound";
inline constexpr std::string_view kEndlessRowsKey = "EndlessRowsUsed";
inline constexpr std::string_view kLevelWordsKey = "LevelWordsFound";
inline constexpr std::string_view kLevelRowsKey = "LevelRowsUsed";
/// Counts one word found in `rows` rows (saturating).
void CountModeWin(PrefStore& prefs, std::string_view wordsKey, std::string_view rowsKey, int rows);
/// "12 words found, 3.4 rows a word" ("No words found yet" before the first).
std::string ModeTotalsLine(const PrefStore& prefs, std::string_view wordsKey, std::string_view rowsKey);

// ---- sharing ----

/// How the squares of a shared grid are drawn. Marks for other ways of playing join here.
struct ShareOptions {
    /// A white square for a letter not in the word instead of a black one.
    bool whiteAbsent = false;
    /// Orange squares for the right place and blue ones for the wrong place, as the high-contrast marks show them.
    bool highContrast = false;
};
/// The options the player's stored settings ask for ("SettingHighContrast").
ShareOptions StoredShareOptions();

/// One line of squares per row (no letters): green right place, yellow wrong place (orange and blue with high
/// contrast), black (or white) absent.
std::string ShareGrid(const std::vector<PlayedRow>& rows, const ShareOptions& options = {});
/// The daily game's text: "Glimra 2025-03-14 · 5 letters · 4/6" (X/6 for a loss; "revived, solved in 8" for a win
/// after a revive; a `*` after the score for a game in hard mode) and its grid. The same game always gives the same
/// text.
std::string DailyShareText(const GameResult& result, const Date& day, int length, const ShareOptions& options = {});
/// Another mode's text: "Glimra " + `heading` + " · " + `score`, then the grid.
std::string ModeShareText(std::string_view heading, std::string_view score, const std::vector<PlayedRow>& rows,
                          const ShareOptions& options = {});
/// Hands `text` to the device's share sheet, or puts it on the clipboard and tells the player once it is there
/// ("Copied"), or that it could not be copied. A sheet the player closed says nothing.
void ShareText(const std::string& text);
/// Shows the player a short line about a share; set once by whoever shows messages, empty alone.
extern std::function<void(const std::string& text)> onShareNotice;

// ---- the statistics screen ----

/// Where the statistics screen's back button goes: the scene that opened it, with the argument that scene was
/// loaded with (the daily board's picked day), so the same screen opens again.
struct SceneReturn {
    std::string scene = kMainMenuSceneName;
    std::any argument;
};
/// Opens the statistics screen (at the end of this frame), handing it the way back to `fromScene`; when that is
/// the scene now shown, it comes back with the argument it was loaded with.
void OpenStatistics(const std::string& fromScene);

}  // namespace glimra
