#include "daily/daily_mode.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "core/daily_keys.h"
#include "core/economy.h"
#include "core/hard_mode.h"
#include "core/player_settings.h"
#include "core/scene_kit.h"
#include "daily/day_title.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace glimra {

DailyMode::DailyMode(std::optional<DailyPick> pick) : pick_(std::move(pick)) {}

BoardDefinition DailyMode::Definition() {
    return {
        .typeName = "Board",
        .rules = {.helpFadeSeconds = 0.25f},
        // The larger lists only widen a length whose daily list is there. Without "official_glimra_all" every
        // five-letter guess but the day's word is refused; the log says so.
        .lists = {{4, {{}, Listed("fourletter"), Listed("fourletter_all")}},
                  {5,
                   {Listed("official_glimra_common"),
                    Listed("official_glimra_all", "", "Failed to load official_glimra_all.txt", true),
                    {}}},
                  {6, {{}, Listed("six_letter_word"), Listed("six_letter_all")}},
                  {7, {{}, Listed("seven_letter_word"), Listed("seven_letter_all")}}},
        // Each length's lists are read the first time a guess or a draw of that length needs them: opening a day
        // costs one length's lists.
        .listsOnDemand = true,
        // A new game of the day plays the day's word again.
        .newGameDrawsWord = false,
        .backScene = "Calendar",
        .winCard = {.dimSeconds = 0.3f, .dimFromClear = true, .popScale = 1.12f, .settleSeconds = 0.08f},
        .failPanel = {.missingWarning = "Fail panel UI references are missing!"},
        .lostLine = "❌ Player failed the game.",
        .failDimSeconds = 0.3f,
    };
}

namespace {
// The list the calendar draws each length's daily word from.
const char* DailyListName(int length) {
    switch (length) {
        case 4:
            return "fourletter";
        case 5:
            return "five_letter_word";
        case 6:
            return "six_letter_word";
        case 7:
            return "seven_letter_word";
        default:
            return nullptr;
    }
}
}  // namespace

void DailyMode::Start() {
    ads::ShowBanner();
    WordBoard& b = board();
    b.GrantFirstRunCoins();

    PrefStore& prefs = engine().prefs();
    const int length = pick_ ? pick_->length : prefs.GetInt(kWordLengthKey, 5);
    length_ = length;

    // One day for the word, the saved attempt and the progress: the picked day, or today without a pick.
    // "ActiveYearDay" is the same day on every pick; a value left by an earlier one must not send the word and
    // the save to another day than the progress the calendar shows.
    wordDay_ = pick_ ? pick_->date : engine().dates().Today();
    const int day = DayOfYear(wordDay_);
    if (const int stored = prefs.GetInt(kActiveYearDayKey, 1); stored != day) {
        const std::string told = prefs.HasKey(kActiveYearDayKey) ? std::to_string(stored) : "(absent)";
        engine().log().Warning(fmt::format("\"ActiveYearDay\" {} is not the chosen date {} (day {}); playing that date",
                                           told, Format(wordDay_, "yyyy-MM-dd"), day));
    }
    if (Text* t = title.get()) {
        t->text = DayTitle(engine().dates(), wordDay_, length);
        t->fontSize = FitBoldFontSize(t->text, t->fontSize, t->gameObject()->transform()->sizeDelta.x);
    }
    attemptKey = GeneratePrefKey(wordDay_, "daily", length);
    progressKey = GeneratePrefKey(wordDay_, "progress", length);
    engine().log().Info("Current Key :" + attemptKey);
    if (Button* reveal = b.showLetter.get()) {
        Ref<WordBoard> self = &b;
        reveal->onClick.AddListener([self] {
            if (WordBoard* wb = self.get()) wb->RevealLetter();
        });
    }

    b.SetWord(pick_ ? Lower(pick_->word) : std::string());
    // Seven letters: the scene's rows as they are.
    if (length >= 4 && length <= 6) {
        b.ShortenRows(length);
        if (GameObject* g = invalidEntries.get()) g->SetActive(false);
    }
    b.WordsOf(length);
    ChooseWord(length, day);
    b.ShowAnswer();
    // A day without a word is not played: its stored attempt and progress stay as they are.
    if (noWord()) return;
    // A finished day reopens as it ended; a day with a game still going (unfinished, or revived after its loss)
    // replays it.
    result_ = LoadResult(prefs, wordDay_, length_, &engine().log());
    const ProgressStatus progress = StoredProgress();
    if (progress == ProgressStatus::Completed || (result_ && result_->won)) {
        ShowFinishedDay(true);
        return;
    }
    if (progress == ProgressStatus::Failed && !prefs.HasKey(attemptKey)) {
        ShowFinishedDay(false);
        return;
    }
    // A game under way after the day was lost: the first game's revive while its result holds no more than the
    // lost rows, else practice.
    if (result_ && !result_->won) {
        revivingFirstGame_ = result_->revived && result_->RowCount() <= kDailyRows;
        practice_ = !revivingFirstGame_;
    }
    ReplaySavedAttempt();
}

void DailyMode::ChooseWord(int length, int day) {
    const std::string& word = board().View().word;
    if (IsListWord(word, static_cast<size_t>(length))) return;
    // Opened without a word of the right length (no calendar on the way): take the day's word of that
    // length the way the calendar does, or block the board when there is none. The list keeps a dropped line's
    // place, so every other day still finds its own word.
    WordList daily;
    const char* listName = DailyListName(length);
    if (listName) LoadWordList(listName, static_cast<size_t>(length), daily, DroppedEntry::KeptEmpty);
    const std::string* dayWord = WordOfDay(daily, day);
    if (!dayWord) {
        board().BlockWithoutWord("no word for day " + std::to_string(day) + " at length " + std::to_string(length) +
                                 ": this day cannot be played");
        return;
    }
    engine().log().Warning("the handed-off word '" + word + "' is not " + std::to_string(length) +
                           " letters a to z; playing the day's word instead");
    board().SetWord(*dayWord);
}

// ---- the saved attempt and the progress ----

bool DailyMode::noWord() const { return board().phase() == Phase::NoWord; }

void DailyMode::StoreAttempt(bool clear) {
    // Without a word nothing was played, so nothing of that day is stored or deleted.
    if (noWord()) return;
    PrefStore& prefs = engine().prefs();
    if (clear) {
        attempt = DailyChallengeData{};
        prefs.DeleteKey(attemptKey);
    } else {
        prefs.SetString(attemptKey, WriteRecord(attempt));
    }
}

void DailyMode::UpdateProgress(ProgressStatus progressStatus) {
    if (noWord()) return;
    engine().prefs().SetInt(progressKey, static_cast<int>(progressStatus));
}

ProgressStatus DailyMode::StoredProgress() const {
    return static_cast<ProgressStatus>(engine().prefs().GetInt(progressKey));
}

bool DailyMode::hardMode() const { return modeFixed_ ? hardMode_ : ReadSwitch(engine().prefs(), kHardModeSettingKey); }

std::string DailyMode::RefusalOf(const std::string& guess) {
    if (!hardMode()) return {};
    // The grid's scored rows: after a revive the cleared grid holds none, so nothing limits its first row.
    return HardModeRefusal(board().ScoredRows(), guess);
}

void DailyMode::OnSettingChanged(std::string_view key) {
    if (key != kHardModeSettingKey || !modeFixed_ || showingFinished_ || noWord()) return;
    if (ReadSwitch(engine().prefs(), kHardModeSettingKey) != hardMode_) board().Notice("Hard mode: from your next day");
}

void DailyMode::OnGuessAccepted(Row& row) {
    // The first row of a game fixes its mode.
    if (!modeFixed_) {
        hardMode_ = hardMode();
        modeFixed_ = true;
    }
    attempt.hardMode = hardMode_;
    const std::string letters = row.word();
    attempt.AddRow(std::vector<char>(letters.begin(), letters.end()));
    // The typed and revealed letters are a scored row now; the next row starts empty.
    attempt.typedLetters.clear();
    attempt.revealedPositions.clear();
    StoreAttempt(false);
}

void DailyMode::OnLetterRemoved(char letter) {
    boostersUsed_ = true;
    attempt.AddRemoveLetter(letter);
    StoreAttempt(false);
}

void DailyMode::OnLetterRevealed(char letter, int position) {
    (void)letter;
    (void)position;
    boostersUsed_ = true;
    // A revealed letter may have replaced a typed one.
    StoreTypedLetters();
}

void DailyMode::OnInputMoved(int delta, bool onScreen) {
    (void)delta;
    (void)onScreen;
    StoreTypedLetters();
}

void DailyMode::StoreTypedLetters() {
    // A replay writes back what the attempt holds: nothing to store until it is done.
    if (showingFinished_ || noWord() || board().restoring()) return;
    if (!board().ActiveRow()) return;
    // Revealed letters are kept by their positions, typed ones in order: a replay puts the revealed ones back
    // first, and the typed ones into the positions left free, as they were.
    std::vector<char> typed = board().TypedLetters();
    const std::vector<int>& revealed = board().View().revealedIndices;
    if (typed == attempt.typedLetters && revealed == attempt.revealedPositions) return;
    attempt.typedLetters = std::move(typed);
    attempt.revealedPositions = revealed;
    StoreAttempt(false);
}

void DailyMode::RestoreEntry(int rowIndex) {
    WordBoard& b = board();
    b.SetEntry(rowIndex, 0);
    b.RestoreActiveRow(attempt.revealedPositions, attempt.typedLetters);
    // What did not fit the row is dropped, so the next save holds what the row shows.
    attempt.typedLetters = b.TypedLetters();
    attempt.revealedPositions = b.View().revealedIndices;
}

void DailyMode::ReadSavedAttempt() {
    attempt = DailyChallengeData{};
    PrefStore& prefs = engine().prefs();
    if (!prefs.HasKey(attemptKey)) return;
    const std::string text = prefs.GetString(attemptKey);
    if (auto record = ReadRecord<DailyChallengeData>(text, &engine().log(), "saved attempt " + attemptKey))
        attempt = std::move(*record);
}

void DailyMode::ShowMarks(Row& row, const std::string& letters, const std::vector<Mark>& marks) {
    board().ShowPlayedRow(row, letters, marks);
}

void DailyMode::ReplaySavedAttempt() {
    WordBoard& b = board();
    const std::string& word = b.View().word;
    b.SetPhase(Phase::Restoring);
    completedBefore_ = StoredProgress() == ProgressStatus::Completed;
    ReadSavedAttempt();
    // A game under way keeps the mode it started in; one without a row follows the setting until it has one.
    modeFixed_ = !attempt.allRows.empty();
    hardMode_ = modeFixed_ && attempt.hardMode;
    b.CompareLetters(word);
    b.CollectButtonLetters();
    // Only a letter the word lacks can have been removed; any other (an edited store) is dropped, so its key
    // is never painted black, and the next save no longer holds it.
    std::vector<char> removed;
    for (char c : attempt.allRemovedLetters) {
        if (word.find(c) != std::string::npos) {
            engine().log().Warning("saved attempt " + attemptKey + ": removed letter '" + std::string(1, c) +
                                   "' is in the word; ignored");
            continue;
        }
        if (std::find(removed.begin(), removed.end(), c) != removed.end()) continue;
        removed.push_back(c);
        b.KeepRemoved(c);
    }
    attempt.allRemovedLetters = std::move(removed);
    b.UpdateButtonColors();

    // Each saved row is scored again with the live rule, so it shows the marks the player saw.
    const auto& rows = b.View().rows;
    const int rowCount = static_cast<int>(rows.size());
    const int saved = std::min(static_cast<int>(attempt.allRows.size()), rowCount);
    int played = 0;
    bool won = false;
    for (int i = 0; i < saved && !won; ++i) {
        Row* row = rows[i].get();
        if (!row) continue;
        const auto& savedLetters = attempt.allRows[i].letters;
        const std::string letters(savedLetters.begin(),
                                  savedLetters.begin() + std::min(static_cast<int>(savedLetters.size()), row->size()));
        ShowMarks(*row, letters, ScoreGuess(letters, word));
        played = i + 1;
        won = b.HasWon(row);
    }

    if (won) {
        // The app stopped during the reveal of the winning row: the day is won now.
        b.SetEntry(played - 1, 0);
        b.WinGame();
        return;
    }
    b.SetEntry(played, 0);
    if (Row* next = b.ActiveRow()) {
        b.PrepareRow(next);
        RestoreEntry(played);
    }
    b.SetPhase(Phase::Entering);
    if (!completedBefore_) UpdateProgress(ProgressStatus::Unfinished);
    if (played >= rowCount && rowCount > 0) b.FailGame();  // it stopped during the reveal of the last row
}

// ---- outcomes ----

bool DailyMode::PaysForWin() const {
    // A day already won pays nothing more, and practice pays nothing.
    return !completedBefore_ && !practice_;
}

void DailyMode::OnWin() {
    board().Invoke("showInterstitialad", 1.0, [] { ads::ShowInterstitialWithoutConditions("Inter"); });
    const int coins = board().rules().winCoins;
    if (Text* t = winCoinsLabel.get()) t->text = PaysForWin() ? "+" + std::to_string(coins) : "+0";
    if (Text* t = winCaption.get()) t->text = WinCaption();
    board().ResetKeyboardState();
    if (practice_) {
        // The day stays lost as its first game ended; its result only keeps that the word was found later.
        UpdateProgress(ProgressStatus::Failed);
        if (result_ && !result_->won && !result_->solvedOnRetry) {
            result_->solvedOnRetry = true;
            RewriteDayResult();
        }
    } else {
        completedBefore_ = true;
        UpdateProgress(ProgressStatus::Completed);
        StoreDayResult(true);
    }
    StoreAttempt(true);
}

std::string DailyMode::WinCaption() const {
    const Dates& dates = engine().dates();
    const Date today = dates.Today();
    if (wordDay_ == today) return "Today's word was";
    // A day of another year names its year too, so a December word played in March is not taken for this year's.
    const char* pattern = wordDay_.year == today.year ? "d MMMM" : "d MMMM yyyy";
    return "The word of " + dates.Format(wordDay_, pattern) + " was";
}

void DailyMode::OnWinPanelOpening() {
    ads::ShowMRec();
    ads::ShowInterstitialWithoutConditions("Inter");
}

void DailyMode::OnLost() {
    // A day won before stays won, whatever a replay of it does.
    if (!completedBefore_) {
        UpdateProgress(ProgressStatus::Failed);
        if (!practice_) StoreDayResult(false);
    }
    // The first game is over, its revive included: anything played after it is practice.
    if (revivingFirstGame_) {
        revivingFirstGame_ = false;
        practice_ = true;
    }
    StoreAttempt(true);
    ads::ShowInterstitialWithoutConditions("Inter");
}

void DailyMode::OnReviveButtonPressed() {
    Ref<WordBoard> self = &board();
    ads::ShowRewardedAd([self] {
        if (WordBoard* b = self.get()) b->ReviveGame();
    });
}

void DailyMode::OnRevived() {
    attempt = DailyChallengeData{};
    // The revived game keeps the day's mode (its cleared grid sets no limits yet).
    attempt.hardMode = modeFixed_ && hardMode_;
    // The first revive of the day's first game goes on with that game; it is kept in the result at once, so a
    // reopen goes on with it too. Any other revive is practice.
    if (!practice_ && !completedBefore_ && result_ && !result_->won && !result_->revived) {
        revivingFirstGame_ = true;
        result_->revived = true;
        RewriteDayResult();
    } else if (!completedBefore_) {
        practice_ = true;
    }
    // The revived game is a new game of the day: left now, the day reopens on it, not on its loss.
    UpdateProgress(ProgressStatus::Unfinished);
    // The letters paid for stay removed after a reopen.
    const auto& removed = board().View().removedLetters;
    attempt.allRemovedLetters.assign(removed.begin(), removed.end());
    // Stored at once: leaving before the next row must not lose a removal that was paid for.
    if (!attempt.allRemovedLetters.empty()) StoreAttempt(false);
    engine().log().Info("🩷 Game revived — board cleared, keyboard preserved!");
}

void DailyMode::OnLeave() { ads::HideMRec(); }

// ---- the record of the day ----

void DailyMode::StoreDayResult(bool won) {
    if (noWord()) return;
    const std::string& word = board().View().word;
    GameResult r;
    r.word = word;
    // A revive goes on with the lost game: its rows come first.
    if (revivingFirstGame_ && result_ && result_->word == word) r.rows = result_->rows;
    const size_t most = static_cast<size_t>(r.rows.size() + kDailyRows);
    for (const DataRow& row : attempt.allRows) {
        if (r.rows.size() == most) break;
        const std::string letters(row.letters.begin(), row.letters.end());
        if (letters.size() == word.size()) r.rows.push_back(ScoreRow(letters, word));
    }
    if (r.rows.empty()) {
        engine().log().Warning("no rows to keep in the result of " + progressKey);
        return;
    }
    r.won = won;
    r.boostersUsed = boostersUsed_ || !board().View().removedLetters.empty() ||
                     (revivingFirstGame_ && result_ && result_->boostersUsed);
    r.revived = revivingFirstGame_;
    r.played = engine().dates().Today();
    r.hardMode = (modeFixed_ && hardMode_) || (revivingFirstGame_ && result_ && result_->hardMode);
    // The progress was written in this frame: the frame's commit takes both or, after a crash, neither.
    if (StoreResult(engine().prefs(), wordDay_, length_, r, &engine().log())) result_ = std::move(r);
}

void DailyMode::RewriteDayResult() {
    if (result_) RewriteResult(engine().prefs(), wordDay_, length_, *result_);
}

std::string DailyMode::ShareTextOfDay() const {
    if (!result_) return {};
    return DailyShareText(*result_, wordDay_, length_, StoredShareOptions());
}

void DailyMode::ShowFinishedDay(bool won) {
    WordBoard& b = board();
    showingFinished_ = true;
    // An attempt left over on a won day can never be played.
    if (won && engine().prefs().HasKey(attemptKey)) StoreAttempt(true);
    completedBefore_ = won;
    b.SetEnabled(false);
    b.CompareLetters(b.View().word);
    b.CollectButtonLetters();

    // The rows as they ended, with the marks they got, and the keys coloured by them; no animation.
    b.SetPhase(Phase::Restoring);
    const auto& rows = b.View().rows;
    // After a revive the grid holds what it held as the game ended: the rows played since the revive; the lost
    // rows before it still colour the keys, as they did then.
    const int before = result_ && result_->revived && result_->RowCount() > kDailyRows ? kDailyRows : 0;
    for (int i = 0; i < before; ++i) {
        const PlayedRow& lost = result_->rows[i];
        for (size_t p = 0; p < lost.letters.size() && p < lost.marks.size(); ++p)
            b.UpdateKeyboardState(lost.letters[p], b.StateOf(lost.marks[p]));
    }
    const int shown = result_ ? std::min(result_->RowCount() - before, static_cast<int>(rows.size())) : 0;
    for (int i = 0; i < shown; ++i) {
        const PlayedRow& played = result_->rows[before + i];
        if (Row* row = rows[i].get()) ShowMarks(*row, played.letters, played.marks);
    }
    b.SetEntry(static_cast<int>(rows.size()), 0);
    b.SetPhase(won ? Phase::Won : Phase::Lost);

    // Shown as it ended, it takes no entry: no erase or submit key beside the marked letters.
    b.HideEntryKeys();
    for (auto& ref : playControls)
        if (GameObject* o = ref.get()) o->SetActive(false);
    if (GameObject* f = finishedDay.get()) f->SetActive(true);
    if (Text* t = finishedStatus.get()) {
        if (!won)
            t->text = result_ && result_->solvedOnRetry ? "Solved on a retry" : DayStateName(ProgressStatus::Failed);
        else if (result_ && result_->won)
            t->text = result_->revived ? "Solved after a revive" : "Solved in " + std::to_string(result_->RowCount());
        else
            t->text = "Solved";
    }
    // The answer shows on a won day, and on a lost one once the player asked for it.
    const bool answerShown = won || answerKnown();
    if (Text* t = finishedWord.get()) {
        t->text = answerShown ? Upper(Answer()) : std::string();
        t->gameObject()->SetActive(answerShown);
    }
    if (answerShown)
        kit::ShowMeaning(finishedMeaning.get(), Answer());
    else if (Text* m = finishedMeaning.get())
        m->gameObject()->SetActive(false);
    auto show = [](const Ref<GameObject>& ref, bool on) {
        if (GameObject* o = ref.get()) o->SetActive(on);
    };
    show(finishedShareButton, result_.has_value());
    show(retryButton, !won && !answerKnown());
    // A day lost before results were kept shows its status alone.
    show(showWordButton, !won && result_.has_value() && !answerKnown());
    engine().log().Info(std::string("Reopened ") + (won ? "won" : "lost") + " day " + progressKey);
}

const std::string& DailyMode::Answer() const { return result_ ? result_->word : board().View().word; }

void DailyMode::ShowTheWord() {
    if (!showingFinished_ || board().phase() != Phase::Lost) return;
    if (Text* t = finishedWord.get()) {
        t->text = Upper(Answer());
        t->gameObject()->SetActive(true);
    }
    kit::ShowMeaning(finishedMeaning.get(), Answer());
    if (GameObject* b = showWordButton.get()) b->SetActive(false);
    // Knowing the word, a retry would be no game: it is not offered again, on this visit or a later one.
    if (GameObject* b = retryButton.get()) b->SetActive(false);
    if (result_ && !result_->wordShown) {
        result_->wordShown = true;
        RewriteDayResult();
    }
}

void DailyMode::RetryFinishedDay() {
    if (!showingFinished_ || board().phase() != Phase::Lost || answerKnown()) return;
    Ref<WordBoard> self = &board();
    ads::ShowRewardedAd([self] {
        if (WordBoard* b = self.get())
            if (auto* mode = b->ModeAs<DailyMode>()) mode->StartRetry();
    });
}

void DailyMode::StartRetry() {
    WordBoard& b = board();
    if (!showingFinished_ || b.phase() != Phase::Lost || answerKnown()) return;
    showingFinished_ = false;
    practice_ = true;
    revivingFirstGame_ = false;
    boostersUsed_ = false;
    if (GameObject* f = finishedDay.get()) f->SetActive(false);
    for (auto& ref : playControls)
        if (GameObject* o = ref.get()) o->SetActive(true);
    // A fresh game: an empty grid, white keys, every letter the word lacks removable again.
    b.ClearBoard();
    b.ResetKeys(KeyRest::White);
    b.ForgetKeyMarks();
    b.ResetRemovableLetters();
    attempt = DailyChallengeData{};
    // A fresh game: its first row fixes its mode.
    modeFixed_ = false;
    if (Row* first = b.ActiveRow()) b.PrepareRow(first);
    b.ShowEntryKeys();
    b.SetPhase(Phase::Entering);
    b.SetEnabled(true);
    // Only starting the new game makes the day unfinished again; its lost result stays until the game ends.
    UpdateProgress(ProgressStatus::Unfinished);
    engine().log().Info("Retrying lost day " + progressKey);
}

std::optional<std::string> DailyMode::OwnWord() const {
    if (pick_ && !pick_->word.empty()) return pick_->word;
    return std::nullopt;
}

void DailyMode::DumpFields(nlohmann::json& out) const {
    out["uniqueKey"] = attemptKey;
    out["uniqueKeyForProgress"] = progressKey;
    out["showingFinishedDay"] = showingFinished_;
    out["hardMode"] = hardMode();
}

}  // namespace glimra
