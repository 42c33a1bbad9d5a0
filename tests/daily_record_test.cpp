// The daily board's record: the result of each finished game stored with its progress, and a finished day
// reopened as it ended, charging and paying nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ad_sdk_fake.h"
#include "ads/ads_manager.h"
#include "board_fixture.h"
#include "core/record.h"
#include "platform/prefs.h"

using namespace glimra;
using namespace glimra::testing_support;

namespace {

// A store whose "disk" holds what each Save committed: a crash at any moment leaves the last commit.
class JournalStore : public PrefStore {
public:
    using Values = std::map<std::string, PrefValue>;
    int32_t GetInt(std::string_view key, int32_t def) const override {
        auto it = live_.find(std::string(key));
        // get_if looks at the stored type too: a key holding a float or a string reads here as
        // def, just like an absent one.
        const auto* v = it == live_.end() ? nullptr : std::get_if<int32_t>(&it->second);
        return v ? *v : def;
    }
    float GetFloat(std::string_view key, float def) const override {
        auto it = live_.find(std::string(key));
        const auto* v = it == live_.end() ? nullptr : std::get_if<float>(&it->second);
        return v ? *v : def;
    }
    std::string GetString(std::string_view key, std::string_view def) const override {
        auto it = live_.find(std::string(key));
        const auto* v = it == live_.end() ? nullptr : std::get_if<std::string>(&it->second);
        return v ? *v : std::string(def);
    }
    void SetInt(std::string_view key, int32_t value) override { live_[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { live_[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        live_[std::string(key)] = std::string(value);
    }
    bool HasKey(std::string_view key) const override { return live_.count(std::string(key)) != 0; }
    void DeleteKey(std::string_view key) override { live_.erase(std::string(key)); }
    Values All() const override { return live_; }
    bool Save() override {
        // A Save that changes nothing adds no snapshot, so neighbouring entries of commits differ.
        // The first Save is kept even when the store is empty.
        if (commits.empty() || commits.back() != live_) commits.push_back(live_);
        return true;
    }
    bool Dirty() const override { return commits.empty() || commits.back() != live_; }

    /// Every state a crash could leave on disk, oldest first.
    std::vector<Values> commits;

private:
    // The values as last set, seen by the getters at once but absent from commits until Save.
    Values live_;
};

class DailyRecord : public DailyBoardTest {
protected:
    static constexpr const char* kSave = "daily_20250314_5";
    static constexpr const char* kProgress = "progress_20250314_5";
    static constexpr const char* kResult = "result_20250314_5";
    static constexpr const char* kLoss[] = {"slate", "brick", "lemon", "melon", "stone", "sheet"};

    void SetUp() override {
        DailyBoardTest::SetUp();
        engine->prefs().SetInt("FixedCoins", 1);
        engine->prefs().SetInt("TotalCoins", 500);
    }
    void OpenDay() { Open("crane", 5, 73); }  // 14 March 2025
    // The ad service on a scripted network; `ads` is the service.
    AdSdkFake* WithAds() {
        auto owned = std::make_unique<AdSdkFake>();
        AdSdkFake* sdk = owned.get();
        engine->SetAdSdk(std::move(owned));
        auto* adsObj = engine->persistentRoot()->CreateChild("AdsManager");
        ads = adsObj->AddComponent<AdsManager>();
        engine->Awaken(adsObj);
        return sdk;
    }
    AdsManager* ads = nullptr;
    void Reopen() {
        engine->LoadScene("DailyGame", lastPick);
        Frames(2);
    }
    void Lose() {
        for (const char* g : kLoss) GuessAndReveal(g);
    }
    std::optional<GameResult> Stored() const { return LoadResult(engine->prefs(), {2025, 3, 14}, 5, nullptr); }
    // The looks of row `i`: C, W, I, or '.' for an unscored tile.
    std::string Looks(int i) const {
        std::string out;
        for (auto& t : scene.RowAt(i)->tiles) {
            const auto& s = t->state;
            out += s == scene.correct ? 'C' : s == scene.wrongSpot ? 'W' : s == scene.incorrect ? 'I' : '.';
        }
        return out;
    }
    // Everything a player can try on a board, none of which may act on a finished day.
    void TryEverything() {
        Type("crane");
        scene.keyboard->HandleEnter();
        PressPhysical(Key::Return);
        scene.board->RevealLetter();
        scene.board->RemoveLetters();
        Frames(70);
    }
};

TEST_F(DailyRecord, AWinAndALossEachStoreTheirResult) {
    OpenDay();
    GuessAndReveal("slate");
    GuessAndReveal("crane");
    auto won = Stored();
    ASSERT_TRUE(won.has_value());
    EXPECT_TRUE(won->won);
    EXPECT_EQ(won->RowCount(), 2);
    EXPECT_EQ(won->rows[0], ScoreRow("slate", "crane"));
    EXPECT_EQ(won->played, (Date{2025, 3, 14}));
    EXPECT_FALSE(won->revived);
    EXPECT_FALSE(won->boostersUsed);
    EXPECT_FALSE(engine->prefs().HasKey(kSave)) << "the attempt is still deleted on a win";

    Open("crane", 5, 74);
    scene.board->RemoveLetters();
    Lose();
    const auto lost = LoadResult(engine->prefs(), {2025, 3, 15}, 5, nullptr);
    ASSERT_TRUE(lost.has_value());
    EXPECT_FALSE(lost->won);
    EXPECT_EQ(lost->RowCount(), 6);
    EXPECT_TRUE(lost->boostersUsed);
    EXPECT_EQ(engine->prefs().GetString("ResultLatest"), "20250315_5");
}

// Checks crash consistency by reading the commits instead of the final prefs: in each snapshot the
// finished status and the result must appear together. Storing one, calling Save and then storing
// the other would leave a snapshot that fails.
TEST_F(DailyRecord, TheResultIsCommittedWithItsProgress) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "a win" : "a loss");
        auto owned = std::make_unique<JournalStore>();
        JournalStore* store = owned.get();
        // The engine takes ownership, so the raw pointer is kept to read commits later. A fresh
        // store for each outcome keeps the win's keys out of the loss.
        engine->SetPrefs(std::move(owned));
        OpenDay();
        if (win) {
            GuessAndReveal("slate");
            GuessAndReveal("crane");
        } else {
            Lose();
        }
        Frames(2);
        ASSERT_FALSE(store->commits.empty());
        const int finished = static_cast<int>(win ? ProgressStatus::Completed : ProgressStatus::Failed);
        bool ended = false;
        for (const auto& disk : store->commits) {
            const auto progress = disk.find(kProgress);
            const bool done = progress != disk.end() && std::get<int32_t>(progress->second) == finished;
            EXPECT_EQ(done, disk.count(kResult) == 1) << "a crash leaves the progress and the result, or neither";
            ended = ended || done;
        }
        // Without this the loop would also pass if no snapshot ever held the finished status,
        // since neither key would be there.
        EXPECT_TRUE(ended);
    }
}

TEST_F(DailyRecord, AReopenedWonDayShowsItsGameAndChargesNothing) {
    OpenDay();
    GuessAndReveal("slate");
    GuessAndReveal("crane");
    Frames(61);
    const int coins = Pref("TotalCoins");
    const std::string result = engine->prefs().GetString(kResult);
    Reopen();
    ASSERT_TRUE(scene.mode->showingFinishedDay());
    EXPECT_FALSE(scene.board->enabled());
    EXPECT_EQ(scene.RowAt(0)->word(), "slate");
    EXPECT_EQ(Looks(0), "IICIC");
    EXPECT_EQ(Looks(1), "CCCCC");
    EXPECT_EQ(Looks(2), ".....");
    EXPECT_EQ(scene.KeyImage('c')->color, scene.correct->keyBoardColor) << "the keys are coloured";
    EXPECT_FALSE(scene.board->parts().winPanel->activeSelf()) << "no win panel: the day only shows how it ended";

    TryEverything();
    EXPECT_EQ(Pref("TotalCoins"), coins);
    EXPECT_EQ(Pref(kProgress), 3);
    EXPECT_FALSE(engine->prefs().HasKey(kSave)) << "no new game starts";
    EXPECT_EQ(engine->prefs().GetString(kResult), result);
    EXPECT_EQ(scene.mode->ShareTextOfDay(), DailyShareText(*Stored(), {2025, 3, 14}, 5));
}

TEST_F(DailyRecord, AReopenedLostDayStaysLostAndItsRetryIsPractice) {
    AdSdkFake* sdk = WithAds();
    OpenDay();
    sdk->FinishInitialisation(ConsentDialogState::DoesNotApply, "US");
    Lose();
    const std::string lostResult = engine->prefs().GetString(kResult);
    const int coins = Pref("TotalCoins");
    Reopen();
    ASSERT_TRUE(scene.mode->showingFinishedDay());
    EXPECT_EQ(Pref(kProgress), 2) << "opening a lost day keeps it lost";
    EXPECT_EQ(Looks(5), "IIWII");
    EXPECT_FALSE(scene.board->parts().failPanel->activeSelf());
    TryEverything();
    EXPECT_EQ(Pref("TotalCoins"), coins);
    EXPECT_EQ(Pref(kProgress), 2);
    EXPECT_FALSE(engine->prefs().HasKey(kSave));

    // The retry waits for its video; the new game then makes the day unfinished.
    const std::string unit = ads->rewardedAdUnitId;
    sdk->SetReady(AdFormat::Rewarded, unit, true);
    scene.mode->RetryFinishedDay();
    EXPECT_EQ(Pref(kProgress), 2);
    sdk->GrantReward(unit);
    EXPECT_TRUE(scene.board->enabled());
    EXPECT_FALSE(scene.mode->showingFinishedDay());
    EXPECT_EQ(Pref(kProgress), 1);
    EXPECT_EQ(scene.board->View().rowIndex, 0);
    EXPECT_EQ(Looks(0), ".....");
    EXPECT_EQ(engine->prefs().GetString(kResult), lostResult);

    // Left in the middle of a retry and reopened, it goes on with the retry, practice still.
    GuessAndReveal("slate");
    Reopen();
    ASSERT_FALSE(scene.mode->showingFinishedDay());
    GuessAndReveal("crane");
    EXPECT_EQ(Pref("TotalCoins"), coins) << "practice pays nothing";
    EXPECT_EQ(Pref(kProgress), 2) << "the day stays lost";
    ASSERT_TRUE(Stored().has_value());
    EXPECT_FALSE(Stored()->won);
    EXPECT_FALSE(Stored()->revived);
    EXPECT_TRUE(Stored()->solvedOnRetry);
    EXPECT_EQ(Stored()->RowCount(), 6) << "the first game's rows";
    EXPECT_EQ(Stored()->rows[0], ScoreRow("slate", "crane"));
    const Statistics stats = LoadStatistics(engine->prefs(), 5, {2025, 3, 14}, nullptr);
    EXPECT_EQ(stats.played, 1);
    EXPECT_EQ(stats.won, 0);

    // The word found, a retry would be no game: the reopened day offers none and takes none.
    Reopen();
    ASSERT_TRUE(scene.mode->showingFinishedDay());
    sdk->SetReady(AdFormat::Rewarded, unit, true);
    scene.mode->RetryFinishedDay();
    sdk->GrantReward(unit);
    EXPECT_TRUE(scene.mode->showingFinishedDay());
    EXPECT_EQ(Pref(kProgress), 2);
}

TEST_F(DailyRecord, ShowingTheWordOfALostDayEndsItsRetries) {
    AdSdkFake* sdk = WithAds();
    OpenDay();
    sdk->FinishInitialisation(ConsentDialogState::DoesNotApply, "US");
    Lose();
    const int coins = Pref("TotalCoins");
    Reopen();
    scene.mode->ShowTheWord();
    EXPECT_EQ(Pref(kProgress), 2) << "showing the word leaves it lost";
    ASSERT_TRUE(Stored().has_value());
    EXPECT_TRUE(Stored()->wordShown) << "kept for the next visit";
    EXPECT_FALSE(Stored()->won);
    const std::string unit = ads->rewardedAdUnitId;
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "as shown");
        if (reopened) Reopen();
        sdk->SetReady(AdFormat::Rewarded, unit, true);
        scene.mode->RetryFinishedDay();
        sdk->GrantReward(unit);
        EXPECT_TRUE(scene.mode->showingFinishedDay()) << "no retry starts";
        EXPECT_FALSE(scene.board->enabled());
        TryEverything();
        EXPECT_EQ(Pref(kProgress), 2);
        EXPECT_EQ(Pref("TotalCoins"), coins);
        EXPECT_FALSE(Stored()->won);
    }
}

TEST_F(DailyRecord, AWinAfterARevivedLossIsMarkedAndKeepsEveryRow) {
    OpenDay();
    Lose();
    ASSERT_FALSE(Stored()->won);
    const int coins = Pref("TotalCoins");
    scene.board->ReviveGame();
    EXPECT_EQ(Pref(kProgress), 1) << "the revived game is a new game of the day";
    EXPECT_FALSE(Stored()->won) << "the loss stands until the revived game ends";
    GuessAndReveal("crane");
    ASSERT_TRUE(Stored()->won);
    EXPECT_TRUE(Stored()->revived);
    std::vector<PlayedRow> rows;
    for (const char* g : kLoss) rows.push_back(ScoreRow(g, "crane"));
    rows.push_back(ScoreRow("crane", "crane"));
    EXPECT_EQ(Stored()->rows, rows);
    EXPECT_EQ(Pref(kProgress), 3);
    EXPECT_EQ(Pref("TotalCoins"), coins + 50) << "the day's first win";
    const Statistics stats = LoadStatistics(engine->prefs(), 5, {2025, 3, 14}, nullptr);
    EXPECT_EQ(stats.won, 1);
    EXPECT_EQ(stats.revivedWins, 1);
    EXPECT_EQ(stats.currentStreak, 1);
    const std::string shared = scene.mode->ShareTextOfDay();
    EXPECT_EQ(shared.substr(0, shared.find('\n')), "Glimra 2025-03-14 \u00B7 5 letters \u00B7 revived, solved in 7");
    EXPECT_EQ(std::count(shared.begin(), shared.end(), '\n'), 2 + 6) << "a blank line, then seven rows of squares";

    // Reopened, the grid holds what it held at the win; the lost rows still colour the keys.
    Frames(61);
    Reopen();
    ASSERT_TRUE(scene.mode->showingFinishedDay());
    EXPECT_EQ(scene.RowAt(0)->word(), "crane");
    EXPECT_EQ(Looks(0), "CCCCC");
    EXPECT_EQ(Looks(1), ".....");
    EXPECT_EQ(scene.KeyImage('s')->color, scene.incorrect->keyBoardColor) << "from the rows before the revive";
    EXPECT_EQ(scene.KeyImage('c')->color, scene.correct->keyBoardColor);
    EXPECT_EQ(scene.mode->ShareTextOfDay(), shared);
}

TEST_F(DailyRecord, AfterTheRevivedGameIsLostToo) {
    OpenDay();
    Lose();
    scene.board->ReviveGame();
    Lose();
    ASSERT_TRUE(Stored().has_value());
    EXPECT_FALSE(Stored()->won);
    EXPECT_TRUE(Stored()->revived);
    EXPECT_EQ(Stored()->RowCount(), 12) << "the first game and its revive";
    const std::string lost = engine->prefs().GetString(kResult);
    const int coins = Pref("TotalCoins");
    // Another revive is practice.
    scene.board->ReviveGame();
    GuessAndReveal("crane");
    EXPECT_EQ(Pref("TotalCoins"), coins);
    EXPECT_EQ(Pref(kProgress), 2);
    EXPECT_FALSE(Stored()->won);
    EXPECT_EQ(Stored()->RowCount(), 12);
    EXPECT_TRUE(Stored()->solvedOnRetry);
    EXPECT_EQ(LoadStatistics(engine->prefs(), 5, {2025, 3, 14}, nullptr).won, 0);
}

TEST_F(DailyRecord, DaysFinishedBeforeResultsWereKeptShowTheirStatus) {
    struct Case {
        const char* what;
        ProgressStatus progress;
        Phase shown;
    };
    for (const Case& c :
         {Case{"won", ProgressStatus::Completed, Phase::Won}, Case{"lost", ProgressStatus::Failed, Phase::Lost}}) {
        SCOPED_TRACE(c.what);
        engine->prefs().SetInt(kProgress, static_cast<int>(c.progress));
        OpenDay();
        EXPECT_TRUE(scene.mode->showingFinishedDay());
        EXPECT_EQ(scene.board->phase(), c.shown);
        EXPECT_FALSE(scene.mode->dayResult().has_value());
        EXPECT_EQ(scene.mode->ShareTextOfDay(), "") << "nothing to share without rows";
        EXPECT_EQ(Looks(0), ".....");
        EXPECT_EQ(Pref(kProgress), static_cast<int>(c.progress));
    }
}

TEST_F(DailyRecord, AnUnfinishedDayStillReplaysAfterAnEarlierLoss) {
    OpenDay();
    Lose();
    scene.board->ReviveGame();
    GuessAndReveal("slate");
    Reopen();
    EXPECT_FALSE(scene.mode->showingFinishedDay());
    EXPECT_TRUE(scene.board->enabled());
    EXPECT_EQ(scene.board->View().rowIndex, 1);
    GuessAndReveal("crane");
    EXPECT_TRUE(Stored()->revived) << "the game left after the revive is still the revive";
    ASSERT_TRUE(Stored()->won);
    EXPECT_EQ(Stored()->RowCount(), 8) << "the six lost rows and the two after the revive";
}

}  // namespace
