/*
 * Stores finished daily games as JSON text and works out from them the statistics, the streaks and
 * the texts to share. StoreResult writes through WriteResult; LoadResult reads back through
 * ReadResult and Check, which turns away text that contradicts itself, so later code can rely on
 * rows and marks that fit the word. CollectFinishedGames joins those results with the bare
 * progress keys, and ComputeStatistics counts the list without touching the store. The running
 * totals of the other modes and the way to the statistics screen are here too.
 */
#include "core/record.h"
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>
#include <utility>

#include "core/daily_keys.h"
#include "core/economy.h"
#include "core/look.h"
#include "core/player_settings.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace glimra {

// May be empty; ShareText tests it before each notice.
std::function<void(const std::string& text)> onShareNotice;

namespace {

// Check accepts this number alone, so raising it makes every result already stored unreadable
// unless Check learns to take both.
constexpr int kResultVersion = 1;

// MarkLetter and MarkOf must stay each other's inverse, and the letters are part of the stored
// format: another letter here would turn stored results into ones with an unknown mark.
char MarkLetter(Mark m) { return m == Mark::Correct ? 'C' : m == Mark::WrongSpot ? 'W' : 'X'; }

std::optional<Mark> MarkOf(char c) {
    switch (c) {
        case 'C':
            return Mark::Correct;
        case 'W':
            return Mark::WrongSpot;
        case 'X':
            return Mark::Incorrect;
        default:
            return std::nullopt;
    }
}

// Takes an empty text for length 0, so Check tests the word's length before it relies on this.
bool IsWordOf(std::string_view text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Also true for a row without marks; Check has by then matched the marks to a word of at least 4
// letters.
bool AllCorrect(const PlayedRow& row) {
    return std::all_of(row.marks.begin(), row.marks.end(), [](Mark m) { return m == Mark::Correct; });
}

// Why `j` is not a sound result; empty when it is one, then written into `out`.
std::string Check(const nlohmann::json& j, GameResult& out) {
    // The order of the checks matters: the word's length is settled before the rows are measured
    // against it, and the rows before the count and the ending. `out` is filled along the way, so
    // after a fault it holds a part of a game and must be dropped, as ReadResult does.
    if (!j.is_object()) return "not an object";
    // Gives null for an absent member, so one condition at each use covers both a missing value
    // and one of the wrong type.
    auto member = [&](const char* name) -> const nlohmann::json* {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    };
    const auto* v = member("v");
    if (!v || !v->is_number_integer() || v->get<int64_t>() != kResultVersion) return "not a result of version 1";
    const auto* word = member("word");
    if (!word || !word->is_string()) return "no word";
    out.word = word->get<std::string>();
    if (out.word.size() < static_cast<size_t>(kShortestDailyWord) ||
        out.word.size() > static_cast<size_t>(kLongestDailyWord) || !IsWordOf(out.word, out.word.size()))
        return "the word is not 4 to 7 letters a to z";
    const auto* rows = member("rows");
    const auto* marks = member("marks");
    if (!rows || !rows->is_array() || !marks || !marks->is_array()) return "no rows or no marks";
    if (rows->empty() || rows->size() > static_cast<size_t>(kMostResultRows)) return "not 1 to 12 rows";
    if (rows->size() != marks->size()) return "rows and marks differ in number";
    // The equal sizes checked above let one index serve both arrays. Messages count rows from 1.
    for (size_t i = 0; i < rows->size(); ++i) {
        const auto& r = (*rows)[i];
        const auto& m = (*marks)[i];
        if (!r.is_string() || !IsWordOf(r.get_ref<const std::string&>(), out.word.size()))
            return fmt::format("row {} is not a word of the word's length", i + 1);
        if (!m.is_string() || m.get_ref<const std::string&>().size() != out.word.size())
            return fmt::format("the marks of row {} do not fit it", i + 1);
        PlayedRow row{r.get<std::string>(), {}};
        for (char c : m.get_ref<const std::string&>()) {
            const auto mark = MarkOf(c);
            if (!mark) return fmt::format("row {} has an unknown mark", i + 1);
            row.marks.push_back(*mark);
        }
        out.rows.push_back(std::move(row));
    }
    // The count repeats what the array's size says, so a text that has lost or gained rows without
    // it is refused.
    const auto* n = member("n");
    if (!n || !n->is_number_integer() || n->get<int64_t>() != static_cast<int64_t>(out.rows.size()))
        return "the row count does not match the rows";
    // These three are required; once the loop has passed, the reads below can follow the pointers
    // without testing them again.
    for (const char* flag : {"won", "boosters", "revived"}) {
        const auto* f = member(flag);
        if (!f || !f->is_boolean()) return std::string("no ") + flag;
    }
    out.won = member("won")->get<bool>();
    out.boostersUsed = member("boosters")->get<bool>();
    out.revived = member("revived")->get<bool>();
    // Only a revived game goes on past its six rows.
    if (!out.revived && out.rows.size() > static_cast<size_t>(kDailyRows)) return "more than 6 rows without a revive";
    // Optional flags: WriteResult leaves out the false ones, so an absent flag is no fault and the
    // field stays as it was. A new flag belongs here and there, or results stored before it would
    // be refused.
    for (auto [name, field] :
         {std::pair{"hardMode", &GameResult::hardMode}, std::pair{"retrySolved", &GameResult::solvedOnRetry},
          std::pair{"wordShown", &GameResult::wordShown}}) {
        if (const auto* f = member(name)) {
            if (!f->is_boolean()) return std::string(name) + " is not true or false";
            out.*field = f->get<bool>();
        }
    }
    // A win ends on its first all-correct row; a loss has none.
    for (size_t i = 0; i < out.rows.size(); ++i) {
        // For a won game of 3 rows the right-hand side is false, false, true, so an all-correct
        // row 2 is refused; for a lost game it is false throughout.
        const bool last = i + 1 == out.rows.size();
        if (AllCorrect(out.rows[i]) != (out.won && last)) return "the marks do not end the game as it says";
    }
    const auto* played = member("played");
    if (!played || !played->is_string()) return "no date played";
    const auto date = ParseDate(played->get_ref<const std::string&>());
    if (!date) return "the date played is not a date";
    out.played = *date;
    return {};
}

// The day and length of a key "prefix_yyyyMMdd_L"; empty for any other key.
std::optional<std::pair<Date, int>> DayOfKey(std::string_view key, std::string_view prefix) {
    // The prefix passed in ends with its own underscore; the 10 are eight digits, an underscore
    // and one digit for the length. "result_20240229_5" has 7 + 10 = 17 characters and gives 29
    // February 2024 and 5.
    if (key.size() != prefix.size() + 10 || key.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = key.substr(prefix.size(), 8);
    if (key[prefix.size() + 8] != '_') return std::nullopt;
    const char l = key[prefix.size() + 9];
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // Comparing characters works because the lengths, 4 to 7, have a single digit.
    if (l < '0' + kShortestDailyWord || l > '0' + kLongestDailyWord) return std::nullopt;
    auto num = [&](size_t from, size_t count) {
        int v = 0;
        for (size_t i = from; i < from + count; ++i) v = v * 10 + (digits[i] - '0');
        return v;
    };
    const Date d{num(0, 4), num(4, 2), num(6, 2)};
    // Eight digits can still name no day, as 20230230 does.
    if (!IsValid(d)) return std::nullopt;
    return std::make_pair(d, l - '0');
}

// Both the writer, StoreResult, and the reader, CollectFinishedGames, build the name here, since
// they are compared as text.
std::string LatestName(const Date& day, int length) { return fmt::format("{}_{}", Format(day, "yyyyMMdd"), length); }

}  // namespace

PlayedRow ScoreRow(std::string_view letters, std::string_view word) {
    return PlayedRow{std::string(letters), ScoreGuess(letters, word)};
}

// DayOfKey has to be able to take this key apart with the prefix "result_"; otherwise the
// statistics would pass over the stored game.
std::string ResultKey(const Date& day, int length) { return GeneratePrefKey(day, "result", length); }

std::string WriteResult(const GameResult& result) {
    nlohmann::json rows = nlohmann::json::array(), marks = nlohmann::json::array();
    for (const PlayedRow& r : result.rows) {
        rows.push_back(r.letters);
        std::string m;
        for (Mark mark : r.marks) m += MarkLetter(mark);
        marks.push_back(m);
    }
    nlohmann::json j = {{"v", kResultVersion},
                        {"word", result.word},
                        {"rows", rows},
                        {"marks", marks},
                        {"n", result.RowCount()},
                        {"won", result.won},
                        {"boosters", result.boostersUsed},
                        {"revived", result.revived},
                        {"played", Format(result.played, "yyyy-MM-dd")}};
    // Only what is so is said: the others keep the text older builds wrote.
    if (result.hardMode) j["hardMode"] = true;
    if (result.solvedOnRetry) j["retrySolved"] = true;
    if (result.wordShown) j["wordShown"] = true;
    return DumpJson(j);
}

std::optional<GameResult> ReadResult(std::string_view text, Log* log, std::string_view what) {
    // Caught before the parser, so that the log names the real cause.
    if (text.empty()) {
        WarnJson(log, what, "empty text");
        return std::nullopt;
    }
    const auto j = ParseJson(text, log, what);
    if (!j) return std::nullopt;
    GameResult result;
    if (const std::string fault = Check(*j, result); !fault.empty()) {
        WarnJson(log, what, fault);
        return std::nullopt;
    }
    return result;
}

std::optional<GameResult> LoadResult(const PrefStore& prefs, const Date& day, int length, Log* log) {
    const std::string key = ResultKey(day, length);
    // A day without a result is ordinary and gives no warning; a result that is there but cannot
    // be read does.
    if (!prefs.HasKey(key)) return std::nullopt;
    auto result = ReadResult(prefs.GetString(key), log, "result " + key);
    // A text can be sound in itself and still lie under the wrong key, such as a 5-letter game
    // under a key ending in _6.
    if (result && result->word.size() != static_cast<size_t>(length)) {
        WarnJson(log, "result " + key, "the word is not of the key's length");
        return std::nullopt;
    }
    return result;
}

bool StoreResult(PrefStore& prefs, const Date& day, int length, const GameResult& result, Log* log) {
    // A stored win stays, and the name of the latest game with it. A stored loss, or a result that
    // cannot be read, is replaced.
    if (const auto stored = LoadResult(prefs, day, length, log); stored && stored->won) return false;
    prefs.SetString(ResultKey(day, length), WriteResult(result));
    prefs.SetString(kLatestResultKey, LatestName(day, length));
    return true;
}

const char* DayStateName(ProgressStatus status) {
    switch (status) {
        case ProgressStatus::Completed:
            return "Solved";
        case ProgressStatus::Unfinished:
            return "Started";
        case ProgressStatus::Failed:
            return "Not solved";
        default:
            return "";
    }
}

const char* DayStateMark(ProgressStatus status) {
    switch (status) {
        case ProgressStatus::Unfinished:
            return "\u2022";
        case ProgressStatus::Failed:
            return "\u2717";
        case ProgressStatus::Completed:
            return "\u2713";
        default:
            return "";
    }
}

// The way back from DayStateMark, by trying the three states that have a glyph. An empty or
// unknown mark matches none and gives an empty name.
const char* DayStateOfMark(std::string_view mark) {
    for (ProgressStatus s : {ProgressStatus::Completed, ProgressStatus::Unfinished, ProgressStatus::Failed})
        if (mark == DayStateMark(s)) return DayStateName(s);
    return "";
}

// Unlike StoreResult, this replaces even a stored win and leaves the name of the latest game
// alone.
void RewriteResult(PrefStore& prefs, const Date& day, int length, const GameResult& result) {
    prefs.SetString(ResultKey(day, length), WriteResult(result));
}

// ---- statistics ----

std::vector<FinishedGame> CollectFinishedGames(const PrefStore& prefs, Log* log) {
    // Keyed by day and length, so a game found under both its result and its progress counts once.
    // The list returned keeps the map's order.
    std::map<std::pair<Date, int>, FinishedGame> games;
    const std::string latest = prefs.GetString(kLatestResultKey);
    for (const auto& [key, value] : prefs.All()) {
        if (const auto at = DayOfKey(key, "result_")) {
            auto result = LoadResult(prefs, at->first, at->second, log);
            // Skipped before an entry is made, so the progress key of the same day and length can
            // still count the game.
            if (!result) continue;
            // May overwrite an entry made from a progress key: a day marked failed whose readable
            // result is a win counts as won.
            FinishedGame& g = games[*at];
            g.day = at->first;
            g.length = at->second;
            g.won = result->won;
            g.latest = LatestName(g.day, g.length) == latest;
            g.result = std::move(result);
        } else if (const auto day = DayOfKey(key, "progress_")) {
            const auto* status = std::get_if<int32_t>(&value);
            // The store holds values of several types; a progress that is not an integer is passed
            // over.
            if (!status) continue;
            const auto p = static_cast<ProgressStatus>(*status);
            // Just these two states mean a finished game. The entry made from them has no result,
            // which ComputeStatistics allows for.
            if (p != ProgressStatus::Completed && p != ProgressStatus::Failed) continue;
            // A readable result of the same day and length counts instead, whichever key comes first.
            auto [it, added] = games.try_emplace(*day);
            if (!added) continue;
            it->second.day = day->first;
            it->second.length = day->second;
            it->second.won = p == ProgressStatus::Completed;
        }
    }
    std::vector<FinishedGame> out;
    out.reserve(games.size());
    for (auto& [at, g] : games) out.push_back(std::move(g));
    return out;
}

// `days` must be ascending and without duplicates, as an equal neighbour would start the run
// again. For the 1st, 2nd, 3rd, 7th and 8th of a month the run goes 1, 2, 3, 1, 2 and the best is
// 3; no days give 0.
int BestStreak(const std::vector<Date>& days) {
    int best = 0, run = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        run = i > 0 && AddDays(days[i - 1], 1) == days[i] ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

// `days` must be sorted for the binary search. With wins on the 7th, 8th and 9th and today the
// 10th, the streak is 3 while today is still open and 0 once today is lost. A win today outweighs
// a loss today at another length.
int CurrentStreak(const std::vector<Date>& days, const Date& today, bool lostToday) {
    auto has = [&](const Date& d) { return std::binary_search(days.begin(), days.end(), d); };
    if (!has(today) && lostToday) return 0;
    // A day not won yet does not break the streak: counting then starts from yesterday.
    Date d = has(today) ? today : AddDays(today, -1);
    int streak = 0;
    while (has(d)) {
        ++streak;
        d = AddDays(d, -1);
    }
    return streak;
}

Statistics ComputeStatistics(const std::vector<FinishedGame>& games, int length, const Date& today) {
    Statistics s;
    std::vector<Date> streakDays;
    const FinishedGame* latest = nullptr;
    bool lostToday = false;
    for (const FinishedGame& g : games) {
        if (length != kAllLengths && g.length != length) continue;
        ++s.played;
        if (!g.won) {
            lostToday = lostToday || g.day == today;
            continue;
        }
        ++s.won;
        // A win known from its progress alone counts as played and won, but has no rows or date
        // for the distribution and the streak.
        if (!g.result) continue;
        const int rows = g.result->RowCount();
        if (g.result->revived)
            ++s.revivedWins;
        else if (rows >= 1 && rows <= kDailyRows)
            ++s.distribution[rows - 1];
        // A win joins the streak when it was played on its own date; an earlier day solved later
        // does not.
        if (g.result->played == g.day) streakDays.push_back(g.day);
    }
    for (const FinishedGame& g : games) {
        // Games without a result are skipped first, because the ranking reads the result's date.
        if ((length != kAllLengths && g.length != length) || !g.result) continue;
        // The game named the latest, or else the one played last (the later day first among the same date).
        auto rank = [](const FinishedGame& x) { return std::make_tuple(x.latest, x.result->played, x.day); };
        if (!latest || rank(g) > rank(*latest)) latest = &g;
    }
    // When the latest game was lost, both fields keep their defaults, even if an earlier one was
    // won.
    if (latest && latest->won) {
        s.latestRows = latest->result->RowCount();
        s.latestRevived = latest->result->revived;
    }
    // 100.0 makes the division a floating one: 2 wins of 3 give 66.67 and so 67. The test keeps an
    // empty list from dividing by zero.
    if (s.played > 0) s.winPercent = static_cast<int>(std::lround(100.0 * s.won / s.played));
    // Across all lengths one date can be won several times. Sorting comes first because unique
    // drops equal neighbours only, and both streak functions need the order.
    std::sort(streakDays.begin(), streakDays.end());
    streakDays.erase(std::unique(streakDays.begin(), streakDays.end()), streakDays.end());
    s.currentStreak = CurrentStreak(streakDays, today, lostToday);
    s.bestStreak = BestStreak(streakDays);
    return s;
}

Statistics LoadStatistics(const PrefStore& prefs, int length, const Date& today, Log* log) {
    // Each call goes through the whole store and parses its results again, so a caller that needs
    // several figures should keep the Statistics it gets.
    return ComputeStatistics(CollectFinishedGames(prefs, log), length, today);
}

int LoadCurrentStreak(const PrefStore& prefs, const Date& today, Log* log) {
    return LoadStatistics(prefs, kAllLengths, today, log).currentStreak;
}

// ---- the endless and level modes ----

void CountModeWin(PrefStore& prefs, std::string_view wordsKey, std::string_view rowsKey, int rows) {
    // The two totals grow together because ModeTotalsLine divides one by the other. A win counts
    // for at least one row.
    AddToStored(prefs, wordsKey, 1);
    AddToStored(prefs, rowsKey, std::max(rows, 1));
}

std::string ModeTotalsLine(const PrefStore& prefs, std::string_view wordsKey, std::string_view rowsKey) {
    const int words = prefs.GetInt(wordsKey);
    // Also keeps a zero or negative total out of the division below. With 4 words and 14 rows the
    // line reads "4 words found, 3.5 rows a word".
    if (words <= 0) return "No words found yet";
    const double perWord = static_cast<double>(std::max(prefs.GetInt(rowsKey), 0)) / words;
    return fmt::format("{} {} found, {:.1f} rows a word", words, words == 1 ? "word" : "words", perWord);
}

// ---- sharing ----

ShareOptions StoredShareOptions() {
    ShareOptions options;
    options.highContrast = SettingOn(kHighContrastSettingKey);
    return options;
}

// Uses the marks and not the letters, so a shared grid gives away no guess. Line breaks go between
// rows, with none at the end.
std::string ShareGrid(const std::vector<PlayedRow>& rows, const ShareOptions& options) {
    std::string out;
    for (const PlayedRow& row : rows) {
        if (!out.empty()) out += '\n';
        for (Mark m : row.marks) {
            switch (m) {
                case Mark::Correct:
                    out += options.highContrast ? "\U0001F7E7" : "\U0001F7E9";
                    break;
                case Mark::WrongSpot:
                    out += options.highContrast ? "\U0001F7E6" : "\U0001F7E8";
                    break;
                case Mark::Incorrect:
                    out += options.whiteAbsent ? "\u2B1C" : "\u2B1B";
                    break;
            }
        }
    }
    return out;
}

std::string DailyShareText(const GameResult& result, const Date& day, int length, const ShareOptions& options) {
    // The loss is tested first, since a revived game can be lost too and then reads X/6. A revived
    // win leaves out the "/6", as it may have taken more rows, for instance 8.
    std::string score = !result.won      ? fmt::format("X/{}", kDailyRows)
                        : result.revived ? fmt::format("revived, solved in {}", result.RowCount())
                                         : fmt::format("{}/{}", result.RowCount(), kDailyRows);
    if (result.hardMode) score += "*";
    return ModeShareText(fmt::format("{} \u00B7 {} letters", Format(day, "yyyy-MM-dd"), length), score, result.rows,
                         options);
}

std::string ModeShareText(std::string_view heading, std::string_view score, const std::vector<PlayedRow>& rows,
                          const ShareOptions& options) {
    // A daily game solved in 4 rows in hard mode gives "Glimra 2024-02-29 · 5 letters · 4/6*".
    // Without rows the text is this line alone.
    std::string text = fmt::format("Glimra {} \u00B7 {}", heading, score);
    if (!rows.empty()) text += "\n\n" + ShareGrid(rows, options);
    return text;
}

void ShareText(const std::string& text) {
    // The device may answer frames later; the notice says only what has happened.
    engine().app().Share(text, [](ShareOutcome outcome) {
        if (outcome == ShareOutcome::Failed) Engine::Current().log().Warning("the shared text could not be copied");
        // Looked up when the answer comes, not when sharing began, so a listener set or removed in
        // between counts. Outcomes other than Copied and Failed show no notice.
        if (!onShareNotice) return;
        if (outcome == ShareOutcome::Copied) onShareNotice("Copied");
        if (outcome == ShareOutcome::Failed) onShareNotice("Could not copy");
    });
}

// ---- the statistics screen ----

void OpenStatistics(const std::string& fromScene) {
    // The engine's argument belongs to the active scene; for another scene's name an empty one
    // goes along instead, so that Back does not load that scene with a foreign argument.
    SceneReturn from{fromScene, fromScene == engine().activeScene() ? engine().activeSceneArgument() : std::any()};
    engine().LoadScene(kStatisticsSceneName, std::move(from));
}

}  // namespace glimra
