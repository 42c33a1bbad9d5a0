#include "daily/daily_board.h"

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

namespace {
BoardRules DailyRules() {
    BoardRules r;
    r.helpFadeSeconds = 0.25f;
    return r;
}
}  // namespace

DailyBoard::DailyBoard(std::optional<DailyPick> pick) : WordBoard(DailyRules()), pick_(std::move(pick)) {}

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

void DailyBoard::Awake() { CollectRows(); }

void DailyBoard::Start() {
    ads::ShowBanner();
    GrantFirstRunCoins();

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
    uniqueKey = GeneratePrefKey(wordDay_, "daily", length);
    uniqueKeyForProgress = GeneratePrefKey(wordDay_, "progress", length);
    engine().log().Info("Current Key :" + uniqueKey);
    if (Button* b = showLetter.get()) {
        Ref<DailyBoard> self = this;
        b->onClick.AddListener([self] {
            if (DailyBoard* board = self.get()) board->RevealLetter();
        });
    }

    word = pick_ ? Lower(pick_->word) : std::string();
    switch (length) {
        case 4:
            ReduceToFour();
            break;
        case 5:
            ReduceToFive();
            break;
        case 6:
            ReduceToSix();
            break;
        default:
            break;  // seven letters: the scene's rows as they are
    }
    LoadData();
    ChooseWord(length, day);
    if (Text* a = parts().answerLabel.get()) a->text = "ACTUAL WORD: " + Upper(word);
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
    if (progress == ProgressStatus::Failed && !prefs.HasKey(uniqueKey)) {
        ShowFinishedDay(false);
        return;
    }
    ReplaySavedAttempt();
}

void DailyBoard::ChooseWord(int length, int day) {
    if (IsListWord(word, static_cast<size_t>(length))) return;
    // Opened without a word of the right length (no calendar on the way): take the day's word of that
    // length the way the calendar does, or block the board when there is none. The list keeps a dropped line's
    // place, so every other day still finds its own word.
    WordList daily;
    const char* listName = DailyListName(length);
    if (listName) LoadWordList(listName, static_cast<size_t>(length), daily, DroppedEntry::KeptEmpty);
    const std::string* dayWord = WordOfDay(daily, day);
    if (!dayWord) {
        BlockWithoutWord("no word for day " + std::to_string(day) + " at length " + std::to_string(length) +
                         ": this day cannot be played");
        return;
    }
    engine().log().Warning("the handed-off word '" + word + "' is not " + std::to_string(length) +
                           " letters a to z; playing the day's word instead");
    word = *dayWord;
}

// ---- word lists ----

void DailyBoard::LoadData() { LoadListsOf(isFourLetterMode ? 4 : isFiveLetterMode ? 5 : isSixLetterMode ? 6 : 7); }

void DailyBoard::LoadListsOf(size_t wordLength) {
    if (wordLength < 4 || wordLength > 7 || (listsRead_ & (1u << wordLength))) return;
    listsRead_ |= 1u << wordLength;
    switch (wordLength) {
        case 4:
            fourListLoaded_ = LoadWordList("fourletter", 4, validFourLetterWords);
            LoadWordList("fourletter_all", 4, fourLetterAll);
            break;
        case 5:
            LoadWordList("official_glimra_common", 5, solutions);
            // Without it every five-letter guess but the day's word is refused; say so, as the endless board does.
            if (!LoadWordList("official_glimra_all", 5, validWords) || validWords.empty())
                engine().log().Error("Failed to load official_glimra_all.txt");
            break;
        case 6:
            sixListLoaded_ = LoadWordList("six_letter_word", 6, validSixLetterWords);
            LoadWordList("six_letter_all", 6, sixLetterAll);
            break;
        default:
            sevenListLoaded_ = LoadWordList("seven_letter_word", 7, validSevenLetterWords);
            LoadWordList("seven_letter_all", 7, sevenLetterAll);
            break;
    }
}

bool DailyBoard::IsValidWord(const std::string& wordToCheck) {
    LoadListsOf(wordToCheck.size());
    // The larger lists only widen a length whose daily list is there.
    switch (wordToCheck.size()) {
        case 4:
            return fourListLoaded_ &&
                   (ListContains(validFourLetterWords, wordToCheck) || ListContains(fourLetterAll, wordToCheck));
        case 5:
            return ListContains(validWords, wordToCheck);
        case 6:
            return sixListLoaded_ &&
                   (ListContains(validSixLetterWords, wordToCheck) || ListContains(sixLetterAll, wordToCheck));
        case 7:
            return sevenListLoaded_ &&
                   (ListContains(validSevenLetterWords, wordToCheck) || ListContains(sevenLetterAll, wordToCheck));
        default:
            return false;
    }
}

// ---- the grid ----

void DailyBoard::ReduceTo(int n) {
    isFourLetterMode = n == 4;
    isFiveLetterMode = n == 5;
    isSixLetterMode = n == 6;
    for (auto& ref : rows) {
        Row* row = ref.get();
        if (!row || row->size() <= n) continue;
        for (int i = n; i < row->size(); ++i)
            if (Tile* t = row->TileAt(i)) Destroy(t->gameObject());
        row->tiles.resize(n);
    }
    rowIndex = 0;
    columnIndex = 0;
    if (GameObject* g = invalidEntries.get()) g->SetActive(false);
}

void DailyBoard::ClearBoard() { ClearRows(); }

void DailyBoard::NewGame() {
    ClearBoard();
    rowIndex = 0;
    columnIndex = 0;
    Restart();
}

void DailyBoard::TryAgain() {
    ClearBoard();
    Restart();
    if (GameObject* c = parts().winPanel.get()) c->SetActive(false);
}

void DailyBoard::Restart() {
    // A day without a word stays unplayable.
    if (noWord()) {
        SetEnabled(false);
        return;
    }
    SetPhase(Phase::Entering);
    SetEnabled(true);
}

void DailyBoard::SetRandomWord() {
    Random& rng = engine().random();
    LoadListsOf(isFourLetterMode ? 4 : 5);
    if (isFourLetterMode) {
        if (!validFourLetterWords.empty())
            word = LowerTrimmed(validFourLetterWords[rng.Range(0, static_cast<int>(validFourLetterWords.size()))]);
        return;
    }
    if (pick_ && !pick_->word.empty()) {
        word = pick_->word;
        return;
    }
    if (!solutions.empty()) word = LowerTrimmed(solutions[rng.Range(0, static_cast<int>(solutions.size()))]);
}

// ---- panels and navigation ----

void DailyBoard::GoBack() {
    engine().LoadScene(Calender);
    ads::HideMRec();
}

// ---- the saved attempt and the progress ----

void DailyBoard::UpdateData(bool clear) {
    // Without a word nothing was played, so nothing of that day is stored or deleted.
    if (noWord()) return;
    PrefStore& prefs = engine().prefs();
    if (clear) {
        data = DailyChallengeData{};
        prefs.DeleteKey(uniqueKey);
    } else {
        prefs.SetString(uniqueKey, WriteRecord(data));
    }
}

void DailyBoard::UpdateProgress(ProgressStatus progressStatus) {
    if (noWord()) return;
    engine().prefs().SetInt(uniqueKeyForProgress, static_cast<int>(progressStatus));
}

ProgressStatus DailyBoard::StoredProgress() const {
    return static_cast<ProgressStatus>(engine().prefs().GetInt(uniqueKeyForProgress));
}

bool DailyBoard::hardMode() const { return modeFixed_ ? hardMode_ : ReadSwitch(engine().prefs(), kHardModeSettingKey); }

std::string DailyBoard::RefusalOf(const std::string& guess) {
    if (!hardMode()) return {};
    // The grid's scored rows: after a revive the cleared grid holds none, so nothing limits its first row.
    return HardModeRefusal(ScoredRows(), guess);
}

void DailyBoard::OnSettingChanged(std::string_view key) {
    if (key != kHardModeSettingKey || !modeFixed_ || showingFinished_ || noWord()) return;
    if (ReadSwitch(engine().prefs(), kHardModeSettingKey) != hardMode_) Notice("Hard mode: from your next day");
}

void DailyBoard::OnGuessAccepted(Row* row) {
    // The first row of a game fixes its mode.
    if (!modeFixed_) {
        hardMode_ = hardMode();
        modeFixed_ = true;
    }
    data.hardMode = hardMode_;
    const std::string letters = row->word();
    data.AddRow(std::vector<char>(letters.begin(), letters.end()));
    UpdateData(false);
}

void DailyBoard::OnLetterRemoved(char letter) {
    boostersUsed_ = true;
    data.AddRemoveLetter(letter);
    UpdateData(false);
}

void DailyBoard::OnLetterRevealed(char letter, int position) {
    (void)letter;
    (void)position;
    boostersUsed_ = true;
}

void DailyBoard::ReadSavedAttempt() {
    data = DailyChallengeData{};
    PrefStore& prefs = engine().prefs();
    if (!prefs.HasKey(uniqueKey)) return;
    const std::string text = prefs.GetString(uniqueKey);
    if (auto record = ReadRecord<DailyChallengeData>(text, &engine().log(), "saved attempt " + uniqueKey))
        data = std::move(*record);
}

void DailyBoard::ReplaySavedAttempt() {
    SetPhase(Phase::Restoring);
    completedBefore_ = StoredProgress() == ProgressStatus::Completed;
    ReadSavedAttempt();
    // A game under way keeps the mode it started in; one without a row follows the setting until it has one.
    modeFixed_ = !data.allRows.empty();
    hardMode_ = modeFixed_ && data.hardMode;
    CompareLetters(word);
    CollectButtonLetters();
    // Only a letter the word lacks can have been removed; any other (an edited store) is dropped, so its key
    // is never painted black, and the next save no longer holds it.
    std::vector<char> removed;
    for (char c : data.allRemovedLetters) {
        if (word.find(c) != std::string::npos) {
            engine().log().Warning("saved attempt " + uniqueKey + ": removed letter '" + std::string(1, c) +
                                   "' is in the word; ignored");
            continue;
        }
        if (std::find(removed.begin(), removed.end(), c) != removed.end()) continue;
        removed.push_back(c);
        removedLetters.push_back(c);
        std::erase(removableLetters, c);
    }
    data.allRemovedLetters = std::move(removed);
    UpdateButtonColors();

    // Each saved row is scored again with the live rule, so it shows the marks the player saw.
    const int rowCount = static_cast<int>(rows.size());
    const int saved = std::min(static_cast<int>(data.allRows.size()), rowCount);
    int played = 0;
    bool won = false;
    for (int i = 0; i < saved && !won; ++i) {
        Row* row = rows[i].get();
        if (!row) continue;
        const auto& letters = data.allRows[i].allCharactes;
        const int n = std::min(static_cast<int>(letters.size()), row->size());
        for (int p = 0; p < n; ++p) row->TileAt(p)->SetLetter(letters[p]);
        const auto marks = ScoreGuess(row->word().substr(0, n), word);
        for (int p = 0; p < n; ++p) {
            Tile* t = row->TileAt(p);
            const StateRef& state = marks[p] == Mark::Correct     ? correctState
                                    : marks[p] == Mark::WrongSpot ? wrongSpotState
                                                                  : incorrectState;
            UpdateTileState(t, state);
            UpdateKeyboardState(t->letter, state);
        }
        played = i + 1;
        won = HasWon(row);
    }

    columnIndex = 0;
    if (won) {
        // The app stopped during the reveal of the winning row: the day is won now.
        rowIndex = played - 1;
        SetPhase(Phase::Won);
        SetEnabled(false);
        OnWin();
        return;
    }
    rowIndex = played;
    if (Row* next = ActiveRow()) PrepareRow(next);
    SetPhase(Phase::Entering);
    if (!completedBefore_) UpdateProgress(ProgressStatus::Unfinished);
    if (played >= rowCount && rowCount > 0) FailGame();  // it stopped during the reveal of the last row
}

// ---- outcomes ----

void DailyBoard::StartWinSequence() {
    Invoke("completepanel", 1.0, [this] { ShowWinPanel(); });
    Invoke("showInterstitialad", 1.0, [this] { ShowInterstitialAd(); });
    // A day already won pays nothing more.
    if (!completedBefore_) AddToStored(engine().prefs(), kCoinsKey, rules().winCoins);
    // The board is disabled from now on and no longer refreshes its labels each frame: show the new balance.
    RefreshLabels();
    if (Text* t = completeCoinsText.get()) t->text = completedBefore_ ? "+0" : "+" + std::to_string(rules().winCoins);
    if (Text* t = completeCaptionText.get()) t->text = WinCaption();
    if (Text* t = completeWordText.get()) t->text = Upper(word);
    kit::ShowMeaning(completeMeaning.get(), word);
    ResetKeyboardState();
}

std::string DailyBoard::WinCaption() const {
    const Dates& dates = engine().dates();
    const Date today = dates.Today();
    if (wordDay_ == today) return "Today's word was";
    // A day of another year names its year too, so a December word played in March is not taken for this year's.
    const char* pattern = wordDay_.year == today.year ? "d MMMM" : "d MMMM yyyy";
    return "The word of " + dates.Format(wordDay_, pattern) + " was";
}

void DailyBoard::OnWin() {
    StartWinSequence();
    completedBefore_ = true;
    UpdateProgress(ProgressStatus::Completed);
    StoreDayResult(true);
    UpdateData(true);
}

void DailyBoard::ShowWinPanel() {
    ads::ShowMRec();
    GameObject* panel = parts().winPanel.get();
    // A panel opened in the second before would lie under the win card, out of reach.
    CloseHelpPanels();
    OpenPanel(panel, Look(0.3f), false);
    if (GameObject* s = submitButton.get()) s->SetActive(false);
    if (panel && MotionReduced()) {
        KillTweensOf(panel->transform());
        panel->transform()->localScale = Vec3(1);
    } else if (panel) {
        RectTransform* tr = panel->transform();
        KillTweensOf(tr);
        tr->localScale = Vec3(0);
        Sequence()
            .Append(ScaleTo(tr, 1.12f, 0.18f).SetEase(Ease::OutBack))
            .Append(ScaleTo(tr, 1.0f, 0.08f).SetEase(Ease::InBack));
    }
    ads::ShowInterstitialWithoutConditions("Inter");
}

void DailyBoard::ShowInterstitialAd() { ads::ShowInterstitialWithoutConditions("Inter"); }

void DailyBoard::FailGame() {
    engine().log().Info("❌ Player failed the game.");
    // The last row was played: the row index is past the grid.
    SetPhase(Phase::Lost);
    SetEnabled(false);
    if (GameObject* s = submitButton.get()) s->SetActive(false);
    CloseHelpPanels();
    if (GameObject* f = parts().failPanel.get()) f->SetActive(true);
    ShowFailPanelProgress();
    DimGroup(parts().dimmingGroup.get(), parts().dimAlpha, 0.3f, 0, Ease::OutQuad);
    // A day won before stays won, whatever a replay of it does.
    if (!completedBefore_) {
        UpdateProgress(ProgressStatus::Failed);
        StoreDayResult(false);
    }
    UpdateData(true);
    ads::ShowInterstitialWithoutConditions("Inter");
}

void DailyBoard::ShowFailPanelProgress() {
    FailPanelLetters panel;
    panel.parent = failPanelTilesParent.get();
    panel.tileTemplate = failPanelTileTemplate;
    panel.sentence = failProgressText.get();
    // The rows played since the attempt began count.
    panel.rowsCounted = static_cast<int>(data.allRows.size());
    panel.missingWarning = "Fail panel UI references are missing!";
    panel.found.sprite = correctState;
    if (correctState) panel.found.textColor = Paint(Role::TileInkOnCorrect);
    panel.notFound.sprite = emptyState;
    ShowFailPanelLetters(panel);
}

void DailyBoard::OnReviveButtonPressed() {
    Ref<DailyBoard> self = this;
    ads::ShowRewardedAd([self] {
        if (DailyBoard* b = self.get()) b->ReviveGame();
    });
}

void DailyBoard::ReviveGame() {
    if (GameObject* f = parts().failPanel.get()) f->SetActive(false);
    SetPhase(Phase::Entering);
    SetEnabled(true);
    ClearRows();
    if (Row* first = ActiveRow(); first && first->size() > 0) first->TileAt(0)->SetState(availableForInputState);
    if (GameObject* s = submitButton.get()) {
        s->SetActive(true);
        if (auto* b = s->GetComponent<Button>()) b->interactable = true;
    }
    // The grid and the keyboard are usable again, and the letters paid for stay removed after a reopen.
    RestoreGroup(parts().dimmingGroup.get());
    data = DailyChallengeData{};
    // The revived game keeps the day's mode (its cleared grid sets no limits yet).
    data.hardMode = modeFixed_ && hardMode_;
    afterLoss_ = true;
    // The revived game is a new game of the day: left now, the day reopens on it, not on its loss.
    UpdateProgress(ProgressStatus::Unfinished);
    data.allRemovedLetters = removedLetters;
    // Stored at once: leaving before the next row must not lose a removal that was paid for.
    if (!data.allRemovedLetters.empty()) UpdateData(false);
    engine().log().Info("🩷 Game revived — board cleared, keyboard preserved!");
}

// ---- the record of the day ----

void DailyBoard::StoreDayResult(bool won) {
    if (noWord()) return;
    GameResult r;
    r.word = word;
    for (const DataRow& row : data.allRows) {
        if (static_cast<int>(r.rows.size()) == kDailyRows) break;
        const std::string letters(row.allCharactes.begin(), row.allCharactes.end());
        if (letters.size() == word.size()) r.rows.push_back(ScoreRow(letters, word));
    }
    if (r.rows.empty()) {
        engine().log().Warning("no rows to keep in the result of " + uniqueKeyForProgress);
        return;
    }
    r.won = won;
    r.boostersUsed = boostersUsed_ || !removedLetters.empty();
    // A game that follows a loss of the day (a revive, a retry, or a game left after one and reopened) says so.
    r.revived = afterLoss_ || (result_ && !result_->won);
    r.played = engine().dates().Today();
    r.hardMode = modeFixed_ && hardMode_;
    // The progress was written in this frame: the frame's commit takes both or, after a crash, neither.
    if (StoreResult(engine().prefs(), wordDay_, length_, r, &engine().log())) result_ = std::move(r);
}

std::string DailyBoard::ShareTextOfDay() const {
    if (!result_) return {};
    return DailyShareText(*result_, wordDay_, length_, StoredShareOptions());
}

void DailyBoard::ShowFinishedDay(bool won) {
    showingFinished_ = true;
    // An attempt left over on a won day can never be played.
    if (won && engine().prefs().HasKey(uniqueKey)) UpdateData(true);
    completedBefore_ = won;
    SetEnabled(false);
    CompareLetters(word);
    CollectButtonLetters();

    // The rows as they ended, with the marks they got, and the keys coloured by them; no animation.
    SetPhase(Phase::Restoring);
    const int shown = result_ ? std::min(result_->RowCount(), static_cast<int>(rows.size())) : 0;
    for (int i = 0; i < shown; ++i) {
        Row* row = rows[i].get();
        if (!row) continue;
        const PlayedRow& played = result_->rows[i];
        const int n = std::min(static_cast<int>(played.letters.size()), row->size());
        for (int p = 0; p < n; ++p) {
            Tile* t = row->TileAt(p);
            t->SetLetter(played.letters[p]);
            const StateRef& state = played.marks[p] == Mark::Correct     ? correctState
                                    : played.marks[p] == Mark::WrongSpot ? wrongSpotState
                                                                         : incorrectState;
            UpdateTileState(t, state);
            UpdateKeyboardState(t->letter, state);
        }
    }
    rowIndex = static_cast<int>(rows.size());
    columnIndex = 0;
    SetPhase(won ? Phase::Won : Phase::Lost);

    if (GameObject* s = submitButton.get()) s->SetActive(false);
    for (auto& ref : playControls)
        if (GameObject* o = ref.get()) o->SetActive(false);
    if (GameObject* f = finishedDay.get()) f->SetActive(true);
    if (Text* t = finishedStatus.get()) {
        if (!won)
            t->text = "Missed";
        else if (result_ && result_->won)
            t->text = "Solved in " + std::to_string(result_->RowCount());
        else
            t->text = "Solved";
    }
    if (Text* t = finishedWord.get()) {
        t->text = won ? Upper(Answer()) : std::string();
        t->gameObject()->SetActive(won);
    }
    if (won)
        kit::ShowMeaning(finishedMeaning.get(), Answer());
    else if (Text* m = finishedMeaning.get())
        m->gameObject()->SetActive(false);
    auto show = [](const Ref<GameObject>& ref, bool on) {
        if (GameObject* o = ref.get()) o->SetActive(on);
    };
    show(finishedShareButton, result_.has_value());
    show(retryButton, !won);
    // A day lost before results were kept shows its status alone.
    show(showWordButton, !won && result_.has_value());
    engine().log().Info(std::string("Reopened ") + (won ? "won" : "lost") + " day " + uniqueKeyForProgress);
}

const std::string& DailyBoard::Answer() const { return result_ ? result_->word : word; }

void DailyBoard::ShowTheWord() {
    if (!showingFinished_ || phase() != Phase::Lost) return;
    if (Text* t = finishedWord.get()) {
        t->text = Upper(Answer());
        t->gameObject()->SetActive(true);
    }
    kit::ShowMeaning(finishedMeaning.get(), Answer());
    if (GameObject* b = showWordButton.get()) b->SetActive(false);
}

void DailyBoard::RetryFinishedDay() {
    if (!showingFinished_ || phase() != Phase::Lost) return;
    Ref<DailyBoard> self = this;
    ads::ShowRewardedAd([self] {
        if (DailyBoard* b = self.get()) b->StartRetry();
    });
}

void DailyBoard::StartRetry() {
    if (!showingFinished_ || phase() != Phase::Lost) return;
    showingFinished_ = false;
    afterLoss_ = true;
    boostersUsed_ = false;
    if (GameObject* f = finishedDay.get()) f->SetActive(false);
    for (auto& ref : playControls)
        if (GameObject* o = ref.get()) o->SetActive(true);
    // A fresh game: an empty grid, white keys, every letter the word lacks removable again.
    ClearRows();
    ResetKeys(KeyRest::White);
    ForgetKeyMarks();
    removedLetters.clear();
    CompareLetters(word);
    data = DailyChallengeData{};
    // A fresh game: its first row fixes its mode.
    modeFixed_ = false;
    if (Row* first = ActiveRow()) PrepareRow(first);
    if (GameObject* s = submitButton.get()) {
        s->SetActive(true);
        SetSubmitInteractable(true);
    }
    SetPhase(Phase::Entering);
    SetEnabled(true);
    // Only starting the new game makes the day unfinished again; its lost result stays until the game ends.
    UpdateProgress(ProgressStatus::Unfinished);
    engine().log().Info("Retrying lost day " + uniqueKeyForProgress);
}

void DailyBoard::DumpFields(nlohmann::json& out) const {
    WordBoard::DumpFields(out);
    out["uniqueKey"] = uniqueKey;
    out["uniqueKeyForProgress"] = uniqueKeyForProgress;
    out["showingFinishedDay"] = showingFinished_;
    out["hardMode"] = hardMode();
}

}  // namespace glimra
