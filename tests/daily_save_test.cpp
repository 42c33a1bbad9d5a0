// The daily save, the replay, the progress and the results of a daily challenge.
#include "board_fixture.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "ad_sdk_fake.h"
#include "ads/ads_manager.h"
#include "core/daily_keys.h"
#include "core/economy.h"

using namespace glimra;
using namespace glimra::testing_support;

namespace {

// Follows a day's game through the prefs it is stored in: each accepted guess rewrites the
// attempt, opening the scene replays it, and a win or loss deletes it and leaves a status of 3 or
// 2. Tests either play a game and reopen the scene, or write an attempt by hand before opening to
// reach states such as an app stopped mid-reveal or an edited save. The keys join a prefix, the
// date and the word length, so a test must seed exactly the key that the opened day will read.
TEST(DailyKeys, DatesOfTheSaveAndProgressKeys) {
    EXPECT_EQ(GeneratePrefKey(Date{2025, 3, 14}, "daily", 5), "daily_20250314_5");
    EXPECT_EQ(GeneratePrefKey(Date{2025, 3, 14}, "progress", 5), "progress_20250314_5");
    EXPECT_EQ(GetDateFromDayOfYear(1, 2025), (Date{2025, 1, 1}));
    EXPECT_EQ(GetDateFromDayOfYear(366, 2024), (Date{2024, 12, 31}));
    // 31 days of January and 29 of February make 60 in a leap year; in 2025 day 60 would be 1
    // March.
    EXPECT_EQ(GetDateFromDayOfYear(60, 2024), (Date{2024, 2, 29}));
}

class DailySave : public DailyBoardTest {
protected:
    static constexpr const char* kSave = "daily_20250314_5";
    static constexpr const char* kProgress = "progress_20250314_5";
    void OpenDay(const std::string& word = "crane", int length = 5) { Open(word, length, 73); }  // 14 March
    void Reopen() {
        engine->LoadScene("DailyGame", lastPick);
        Frames(2);
    }
    int Progress(const char* key = kProgress) { return engine->prefs().GetInt(key); }
    nlohmann::json Saved(const char* key = kSave) {
        return nlohmann::json::parse(engine->prefs().GetString(key), nullptr, false);
    }
    std::string Looks(int row) {
        std::string out;
        for (auto& t : scene.RowAt(row)->tiles) {
            const auto& s = t->state;
            out += s == scene.correct ? 'C' : s == scene.wrongSpot ? 'W' : s == scene.incorrect ? 'I' : '.';
        }
        return out;
    }
};

// Guess is used without waiting, so the attempt is read while the row is still unrevealed. If the
// save came after the reveal, quitting during the animation would lose the guess.
TEST_F(DailySave, EveryValidRowIsSavedBeforeItsReveal) {
    OpenDay();
    EXPECT_EQ(Progress(), 1);
    EXPECT_FALSE(engine->prefs().HasKey(kSave)) << "nothing is stored before the first guess";
    Guess("slate");
    EXPECT_EQ(Saved(),
              nlohmann::json::parse(R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["s","l","a","t","e"]}]})"));
    // The comparison above ignores member order, because nlohmann::json sorts object keys; this
    // one pins the exact text.
    EXPECT_EQ(engine->prefs().GetString(kSave),
              R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["s","l","a","t","e"]}]})")
        << "members in their stored order";
    Frames(70);
    Guess("zzzzz");  // invalid: not saved
    Frames(70);
    EXPECT_EQ(Saved()["allRows"].size(), 1u);
}

TEST_F(DailySave, EachRemovedLetterIsSaved) {
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", 500);
    OpenDay();
    Frames(1);
    scene.board->RemoveLetters();
    auto removed = Saved()["allRemovedLetters"];
    ASSERT_EQ(removed.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(removed[i].get<std::string>(), std::string(1, scene.board->View().removedLetters[i]));
}

TEST_F(DailySave, ReplayShowsTheMarksThePlayerSawWithRepeatedLetters) {
    OpenDay("abbey");
    GuessAndReveal("bobby");
    EXPECT_EQ(Looks(0), "WICIC");
    Reopen();
    EXPECT_EQ(scene.RowAt(0)->word(), "bobby");
    EXPECT_EQ(Looks(0), "WICIC");
    EXPECT_EQ(scene.KeyImage('b')->color, scene.correct->keyBoardColor);
    EXPECT_EQ(scene.board->View().rowIndex, 1);
    EXPECT_EQ(scene.RowAt(1)->TileAt(0)->state, scene.available);
    EXPECT_FALSE(scene.board->restoring());
}

TEST_F(DailySave, ReplayRepaintsRemovedKeysAndStartsOnTheFirstUnplayedRow) {
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", 500);
    OpenDay();
    Frames(1);
    scene.board->RemoveLetters();
    const auto removed = scene.board->View().removedLetters;
    Reopen();
    EXPECT_EQ(scene.board->View().rowIndex, 0);
    EXPECT_EQ(scene.board->View().removedLetters, removed);
    EXPECT_EQ(scene.board->View().removableLetters.size(), 21u - 3u);
    for (char c : removed) EXPECT_EQ(scene.KeyImage(c)->color, Color::Black());
}

TEST_F(DailySave, LengthsAndDaysHaveTheirOwnAttempts) {
    OpenDay("crane", 5);
    GuessAndReveal("slate");
    Open("moon", 4, 73);
    EXPECT_EQ(scene.board->View().rowIndex, 0) << "the four-letter challenge of that day has no saved rows";
    EXPECT_TRUE(engine->prefs().HasKey("daily_20250314_5"));
    EXPECT_EQ(engine->prefs().GetInt("progress_20250314_4"), 1);
    EXPECT_EQ(engine->prefs().GetInt("progress_20250314_5"), 1);
    Open("crane", 5, 74);  // another day of the year
    EXPECT_EQ(scene.mode->attemptKey, "daily_20250315_5");
    EXPECT_EQ(scene.board->View().rowIndex, 0);
}

TEST_F(DailySave, WinPaysFiftyOnceAndDeletesTheAttempt) {
    auto* adsObj = engine->persistentRoot()->CreateChild("AdsManager");
    adsObj->AddComponent<AdsManager>();
    engine->Awaken(adsObj);
    OpenDay();
    const int before = engine->prefs().GetInt("TotalCoins");
    GuessAndReveal("crane");  // 70 frames: the panel opens 1 s after the reveal ends
    EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), before + 50);
    EXPECT_EQ(Progress(), 3);
    EXPECT_FALSE(engine->prefs().HasKey(kSave));
    EXPECT_FALSE(scene.board->parts().winPanel->activeSelf());
    Frames(61);
    EXPECT_TRUE(scene.board->parts().winPanel->activeSelf());
    EXPECT_FALSE(scene.board->submitButton->activeSelf());
    EXPECT_FALSE(scene.board->parts().dimmingGroup->interactable);
    int interstitials = 0;
    for (auto& l : engine->logCapture()->lines) interstitials += l.text == "Showing...Inter Inter";
    EXPECT_EQ(interstitials, 2) << "the complete panel and the delayed interstitial";
    Frames(60);
    EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), before + 50);
}

TEST_F(DailySave, CompletedDayStaysCompletedAndPaysNoSecondWin) {
    OpenDay();
    GuessAndReveal("crane");
    const int afterWin = engine->prefs().GetInt("TotalCoins");
    Reopen();
    EXPECT_EQ(Progress(), 3) << "merely opening a won day keeps its mark";
    EXPECT_TRUE(scene.mode->showingFinishedDay());
    GuessAndReveal("crane");
    EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), afterWin) << "a reopened won day takes no game";
    Reopen();
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) GuessAndReveal(g);
    EXPECT_EQ(Progress(), 3) << "nor a loss";
    EXPECT_FALSE(engine->prefs().HasKey(kSave));
}

TEST_F(DailySave, FailedDaysReopenFailedAndUnfinishedOnesUnfinished) {
    OpenDay();
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) GuessAndReveal(g);
    EXPECT_EQ(Progress(), 2);
    Reopen();
    EXPECT_EQ(Progress(), 2) << "opening a lost day keeps it lost: only starting a new game changes it";
    EXPECT_TRUE(scene.mode->showingFinishedDay());
    Open("crane", 5, 74);
    GuessAndReveal("slate");
    Open("crane", 5, 74);
    EXPECT_EQ(Progress("progress_20250315_5"), 1);
    EXPECT_EQ(scene.board->View().rowIndex, 1);
}

TEST_F(DailySave, LossShowsTheLettersFoundInAnyRow) {
    OpenDay("crane");
    // c found in place in one row, e in another; no row finds both.
    for (const char* g : {"civic", "lemon", "fudge", "melon", "abbey", "bobby"}) GuessAndReveal(g);
    EXPECT_TRUE(scene.board->parts().failPanel->activeSelf());
    EXPECT_EQ(Progress(), 2);
    EXPECT_FALSE(engine->prefs().HasKey("daily_20250314_5"));
    EXPECT_EQ(scene.FailTiles(), "C...E");
    EXPECT_EQ(scene.board->parts().failSentence->text, "2/5");
    EXPECT_TRUE(engine->logCapture()->Has(LogLevel::Info, "❌ Player failed the game."));
    EXPECT_EQ(scene.board->View().rowIndex, 6);
}

TEST_F(DailySave, ReviveClearsTheGridKeepsKeysAndWordAndSavesIntoAFreshRecord) {
    auto sdk = std::make_unique<AdSdkFake>();
    engine->SetAdSdk(std::move(sdk));
    auto* adsObj = engine->persistentRoot()->CreateChild("AdsManager");
    auto* ads = adsObj->AddComponent<AdsManager>();
    engine->Awaken(adsObj);
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", 500);
    OpenDay();
    Frames(1);
    scene.board->RemoveLetters();
    const auto removed = scene.board->View().removedLetters;
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) GuessAndReveal(g);
    const Color keyA = scene.KeyImage('a')->color;
    (void)ads;
    scene.board->ReviveGame();  // what the rewarded ad's reward runs
    EXPECT_FALSE(scene.board->parts().failPanel->activeSelf());
    EXPECT_TRUE(scene.board->enabled());
    EXPECT_EQ(scene.board->View().rowIndex, 0);
    EXPECT_EQ(scene.RowAt(0)->TileAt(0)->state, scene.available);
    EXPECT_EQ(scene.RowAt(5)->TileAt(4)->letter, 0);
    EXPECT_EQ(scene.board->View().word, "crane");
    EXPECT_EQ(scene.KeyImage('a')->color, keyA);
    EXPECT_TRUE(scene.board->parts().dimmingGroup->interactable);
    EXPECT_FLOAT_EQ(scene.board->parts().dimmingGroup->alpha, 1);
    EXPECT_TRUE(engine->logCapture()->Has(LogLevel::Info, "🩷 Game revived — board cleared, keyboard preserved!"));
    EXPECT_EQ(Saved()["allRows"].size(), 0u) << "the rows of the lost game are gone";
    EXPECT_EQ(Saved()["allRemovedLetters"].size(), removed.size()) << "the removed letters are stored at once";
    GuessAndReveal("stone");
    auto saved = Saved();
    ASSERT_EQ(saved["allRows"].size(), 1u);
    EXPECT_EQ(saved["allRemovedLetters"].size(), removed.size()) << "the letters paid for survive the revive";
    Reopen();
    EXPECT_EQ(scene.board->View().rowIndex, 1);
    for (char c : removed) {
        if (std::string("stone").find(c) == std::string::npos) {
            EXPECT_EQ(scene.KeyImage(c)->color, Color::Black());
        }
    }
}

TEST_F(DailySave, ReviveButtonWaitsForTheRewardedAd) {
    auto* adsObj = engine->persistentRoot()->CreateChild("AdsManager");
    adsObj->AddComponent<AdsManager>();
    engine->Awaken(adsObj);
    OpenDay();
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) GuessAndReveal(g);
    scene.mode->OnReviveButtonPressed();  // no rewarded ad is ready
    Frames(60);
    EXPECT_TRUE(scene.board->parts().failPanel->activeSelf());
    EXPECT_FALSE(scene.board->enabled());
}

TEST_F(DailySave, TheLettersTypedInTheRowBeingEnteredAreKeptAndComeBackOnReopening) {
    OpenDay();
    auto typed = [&]() -> nlohmann::json {
        const nlohmann::json saved = Saved();
        return saved.is_object() && saved.contains("typedLetters") ? saved["typedLetters"] : nlohmann::json();
    };
    Type("sl");
    EXPECT_EQ(typed(), nlohmann::json::parse(R"(["s","l"])")) << "kept before any row is scored";
    Type("ate");
    scene.keyboard->HandleEnter();
    engine->Frame();
    EXPECT_EQ(engine->prefs().GetString(kSave),
              R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["s","l","a","t","e"]}]})")
        << "a scored row takes its letters: the save is in the older form again";
    Frames(70);

    Type("cr");
    PressPhysical(Key::O);
    EXPECT_EQ(typed(), nlohmann::json::parse(R"(["c","r","o"])")) << "the physical keyboard's letters too";
    PressPhysical(Key::Backspace);
    EXPECT_EQ(typed(), nlohmann::json::parse(R"(["c","r"])")) << "an erase is kept";
    Type("a");
    EXPECT_EQ(engine->prefs().GetString(kSave),
              R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["s","l","a","t","e"]}],)"
              R"("typedLetters":["c","r","a"]})")
        << "written last, in the stored order";

    Reopen();
    EXPECT_EQ(scene.RowAt(0)->word(), "slate");
    EXPECT_EQ(scene.RowAt(1)->word(), std::string("cra") + std::string(2, '\0'));
    EXPECT_EQ(scene.board->View().rowIndex, 1);
    EXPECT_EQ(scene.board->View().columnIndex, 3) << "typing goes on after the kept letters";
    EXPECT_EQ(scene.RowAt(1)->TileAt(2)->state, scene.occupied);
    EXPECT_EQ(scene.RowAt(1)->TileAt(3)->state, scene.available);
    Type("ne");
    scene.keyboard->HandleEnter();
    Frames(70);
    EXPECT_EQ(Progress(), static_cast<int>(ProgressStatus::Completed)) << "the row finished after the reopen wins";

    // Every letter of the row erased: the save keeps no typed letters.
    for (const char* key : {kProgress, kSave, "result_20250314_5"}) engine->prefs().DeleteKey(key);
    OpenDay();
    Type("br");
    scene.keyboard->HandleBackspace();
    scene.keyboard->HandleBackspace();
    EXPECT_TRUE(typed().is_null());
    Reopen();
    EXPECT_EQ(scene.RowAt(0)->word(), std::string(5, '\0'));
    EXPECT_EQ(scene.board->View().columnIndex, 0);
}

TEST_F(DailySave, ALetterPaidForIsKeptWithTheAttemptAndComesBackOnReopening) {
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", 1000);
    OpenDay();
    Frames(1);
    GuessAndReveal("slate");
    scene.board->RevealLetter();
    ASSERT_EQ(scene.board->View().revealedIndices.size(), 1u);
    const int p = scene.board->View().revealedIndices[0];
    Type("b");
    const int paid = engine->prefs().GetInt("TotalCoins");
    EXPECT_EQ(Saved()["revealedPositions"], nlohmann::json::array({p}));
    EXPECT_EQ(Saved()["typedLetters"], nlohmann::json::parse(R"(["b"])")) << "the revealed letter is not typing";
    const std::string shown = scene.RowAt(1)->word();

    Reopen();
    Frames(1);
    Row* row = scene.RowAt(1);
    EXPECT_EQ(row->word(), shown) << "the revealed letter in its place, the typed one where it was";
    EXPECT_EQ(row->TileAt(p)->letter, std::string("crane")[p]);
    EXPECT_TRUE(row->IsRevealed(p));
    EXPECT_EQ(row->TileAt(p)->state, scene.correct);
    EXPECT_EQ(scene.board->View().revealedIndices, std::vector<int>{p});
    EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), paid) << "nothing is paid again";
    scene.keyboard->HandleBackspace();
    EXPECT_EQ(row->TileAt(p)->letter, std::string("crane")[p]) << "an erase passes over it, as before";
    scene.board->RevealLetter();
    ASSERT_EQ(scene.board->View().revealedIndices.size(), 2u);
    EXPECT_NE(scene.board->View().revealedIndices[1], p) << "the next reveal shows another position";
    EXPECT_EQ(Saved()["revealedPositions"].size(), 2u);

    // The revealed letters play their part in the row: the rest typed, it wins.
    std::string rest;
    for (int i = 0; i < 5; ++i)
        if (!row->IsRevealed(i)) rest += "crane"[i];
    Type(rest);
    scene.keyboard->HandleEnter();
    Frames(70);
    EXPECT_EQ(Progress(), static_cast<int>(ProgressStatus::Completed));
}

TEST_F(DailySave, AllRevealedLettersComeBackWithTheRevealButtonResting) {
    engine->prefs().SetString(kSave, R"({"allRemovedLetters":[],"allRows":[],"revealedPositions":[4,0,1,2,3]})");
    OpenDay();
    EXPECT_EQ(scene.RowAt(0)->word(), "crane");
    EXPECT_FALSE(scene.board->showLetter->interactable) << "nothing is left to reveal in the row";
    EXPECT_EQ(scene.board->View().columnIndex, 5);
}

TEST_F(DailySave, ReplayOfAWinningRowFinishesTheWin) {
    // The app stopped during the reveal of the winning row: the row was saved, the win not yet recorded.
    engine->prefs().SetString(kSave, R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["s","l","a","t","e"]},)"
                                     R"({"allCharactes":["c","r","a","n","e"]}]})");
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", 10);
    OpenDay();
    EXPECT_EQ(Progress(), 3);
    EXPECT_FALSE(engine->prefs().HasKey(kSave));
    EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), 60);
    EXPECT_FALSE(scene.board->enabled());
    Frames(61);
    EXPECT_TRUE(scene.board->parts().winPanel->activeSelf());
}

TEST_F(DailySave, AReplayedWinIsPaidOnceWhateverOpensTheDayAfter) {
    const char* winning = R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["c","r","a","n","e"]}]})";
    struct Case {
        const char* what;
        bool completedBefore;  // an attempt left over on a day already won: the day shows as it ended
        int paid;
    };
    for (const Case c : {Case{"a first win", false, 50}, Case{"a day already won", true, 0}}) {
        SCOPED_TRACE(c.what);
        for (const char* key : {kProgress, "result_20250314_5"}) engine->prefs().DeleteKey(key);
        if (c.completedBefore) engine->prefs().SetInt(kProgress, static_cast<int>(ProgressStatus::Completed));
        engine->prefs().SetString(kSave, winning);
        engine->prefs().SetInt("FixedCoins", 1);
        engine->prefs().SetInt("TotalCoins", 10);
        OpenDay();
        Frames(61);
        EXPECT_EQ(scene.board->parts().winPanel->activeSelf(), !c.completedBefore);
        EXPECT_EQ(scene.mode->showingFinishedDay(), c.completedBefore);
        EXPECT_FALSE(engine->prefs().HasKey(kSave));
        EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), 10 + c.paid);
        Reopen();
        Frames(61);
        EXPECT_EQ(Progress(), 3);
        EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), 10 + c.paid) << "the reopened day pays nothing more";
        EXPECT_FALSE(scene.board->enabled()) << "and shows as it ended";
        EXPECT_TRUE(scene.mode->showingFinishedDay());
    }
}

TEST_F(DailySave, ReplayOfEveryRowWithoutAWinIsALoss) {
    nlohmann::json rows = nlohmann::json::array();
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) {
        nlohmann::json letters = nlohmann::json::array();
        for (const char* c = g; *c; ++c) letters.push_back(std::string(1, *c));
        rows.push_back({{"allCharactes", letters}});
    }
    engine->prefs().SetString(kSave,
                              nlohmann::json{{"allRemovedLetters", nlohmann::json::array()}, {"allRows", rows}}.dump());
    OpenDay();
    EXPECT_TRUE(scene.board->parts().failPanel->activeSelf());
    EXPECT_EQ(Progress(), 2);
    EXPECT_FALSE(engine->prefs().HasKey(kSave));
}

struct UnreadableAttemptCase {
    const char* name;
    const char* text;
};
// Each case stores text that cannot be used as an attempt. The board must start at row 0 and log a
// warning naming the key, so that a damaged save costs the player the rows but not the day.
class DailySaveUnreadable : public DailySave, public ::testing::WithParamInterface<UnreadableAttemptCase> {};

TEST_P(DailySaveUnreadable, AttemptsAreAbsent) {
    engine->prefs().SetString(kSave, GetParam().text);
    OpenDay();
    EXPECT_EQ(scene.board->View().rowIndex, 0);
    EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Warning, kSave));
}

INSTANTIATE_TEST_SUITE_P(
    DailySave, DailySaveUnreadable,
    ::testing::Values(UnreadableAttemptCase{"NotJson", "not json"}, UnreadableAttemptCase{"AnArray", "[1,2,3]"},
                      UnreadableAttemptCase{"ADigitForALetter", R"({"allRows":[{"allCharactes":["1"]}]})"},
                      UnreadableAttemptCase{"LettersAsOneString", R"({"allRows":[{"allCharactes":"slate"}]})"},
                      UnreadableAttemptCase{"ANumberForARemovedLetter", R"({"allRemovedLetters":[7]})"},
                      UnreadableAttemptCase{"ATypedDigit", R"({"allRows":[],"typedLetters":["c","4"]})"},
                      UnreadableAttemptCase{"TypedLettersAsOneString", R"({"allRows":[],"typedLetters":"cr"})"},
                      UnreadableAttemptCase{"EightTypedLetters",
                                            R"({"allRows":[],"typedLetters":["a","b","c","d","e","f","g","h"]})"},
                      UnreadableAttemptCase{"ARevealedPositionOutsideARow",
                                            R"({"allRows":[],"revealedPositions":[7]})"},
                      UnreadableAttemptCase{"ANegativeRevealedPosition", R"({"allRows":[],"revealedPositions":[-1]})"},
                      UnreadableAttemptCase{"ARevealedPositionTwice", R"({"allRows":[],"revealedPositions":[1,1]})"},
                      UnreadableAttemptCase{"ARevealedPositionAsText", R"({"allRows":[],"revealedPositions":["1"]})"},
                      UnreadableAttemptCase{"RevealedPositionsAsANumber", R"({"allRows":[],"revealedPositions":3})"}),
    CaseName<UnreadableAttemptCase>);

// A save no board could have written (more rows than the grid, a row of more or fewer letters than any day has)
// is ignored with a warning: the day opens fresh and playable rather than lost.
TEST_F(DailySave, AttemptsNoBoardCouldWriteAreIgnoredAndTheDayStaysPlayable) {
    auto rowsOf = [](std::vector<std::string> words) {
        nlohmann::json rows = nlohmann::json::array();
        for (const std::string& w : words) {
            nlohmann::json letters = nlohmann::json::array();
            for (char c : w) letters.push_back(std::string(1, c));
            rows.push_back({{"allCharactes", letters}});
        }
        return nlohmann::json{{"allRemovedLetters", nlohmann::json::array()}, {"allRows", rows}}.dump();
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"NineRows", rowsOf({"slate", "brick", "lemon", "melon", "stone", "sheet", "plumb", "mount", "fjord"})},
        {"SevenRows", rowsOf({"slate", "brick", "lemon", "melon", "stone", "sheet", "plumb"})},
        {"ARowOfEightLetters", rowsOf({"slate", "abcdefgh"})},
        {"ARowOfThreeLetters", rowsOf({"cat"})},
        {"AnEmptyRow", rowsOf({""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->logCapture()->lines.clear();
        engine->prefs().DeleteKey(kProgress);
        engine->prefs().SetString(kSave, c.text);
        OpenDay();
        EXPECT_FALSE(scene.board->parts().failPanel->activeSelf()) << "not lost on opening";
        EXPECT_NE(Progress(), 2);
        EXPECT_EQ(scene.board->View().rowIndex, 0);
        EXPECT_EQ(scene.RowAt(0)->word(), std::string(5, '\0')) << "no letter on the grid";
        EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Warning, kSave));
    }
}

TEST_F(DailySave, OversizedAttemptsAreCut) {
    // Longer rows than the board, and more rows than it has: what does not fit is ignored.
    engine->prefs().SetString(kSave,
                              R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["s","l","a","t","e","s","x"]}]})");
    OpenDay();
    EXPECT_EQ(scene.RowAt(0)->word(), "slate");
    EXPECT_EQ(scene.board->View().rowIndex, 1);
}

TEST_F(DailySave, ReviveThroughTheFakeSdksRewardedAd) {
    auto owned = std::make_unique<AdSdkFake>();
    AdSdkFake* sdk = owned.get();
    engine->SetAdSdk(std::move(owned));
    auto* adsObj = engine->persistentRoot()->CreateChild("AdsManager");
    auto* ads = adsObj->AddComponent<AdsManager>();
    engine->Awaken(adsObj);
    OpenDay();
    // The rewarded handlers are attached once the SDK has answered and consent is settled.
    sdk->FinishInitialisation(ConsentDialogState::DoesNotApply, "US");
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) GuessAndReveal(g);
    const std::string unit = ads->rewardedAdUnitId;
    sdk->SetReady(AdFormat::Rewarded, unit, true);
    scene.mode->OnReviveButtonPressed();
    EXPECT_EQ(sdk->Count("ShowAd(Rewarded, " + unit + ")"), 1);
    sdk->UserClosesAd(AdFormat::Rewarded, unit);
    EXPECT_FALSE(scene.board->enabled()) << "closing the ad early earns nothing";
    sdk->GrantReward(unit);
    EXPECT_TRUE(scene.board->enabled());
    EXPECT_EQ(scene.board->View().rowIndex, 0);
    GuessAndReveal("crane");
    EXPECT_EQ(Progress(), 3);
}

// What the store holds as a list of letters, as one string.
std::string LettersOf(const nlohmann::json& list) {
    std::string out;
    for (const auto& l : list) out += l.get<std::string>();
    return out;
}

struct ReviveRemovesCase {
    const char* name;
    bool removes;
};
class DailySaveRevive : public DailySave, public ::testing::WithParamInterface<ReviveRemovesCase> {};

TEST_P(DailySaveRevive, StoresTheRemovedLettersItCarriesAtOnce) {
    const bool removes = GetParam().removes;
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", 500);
    OpenDay();
    Frames(1);
    if (removes) scene.board->RemoveLetters();
    const std::string removed(scene.board->View().removedLetters.begin(), scene.board->View().removedLetters.end());
    ASSERT_EQ(removed.size(), removes ? 3u : 0u);
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) GuessAndReveal(g);
    ASSERT_FALSE(engine->prefs().HasKey(kSave)) << "the loss deletes the attempt";
    scene.board->ReviveGame();
    engine->Frame();

    // The player leaves at once, before playing a row.
    if (removes) {
        ASSERT_TRUE(engine->prefs().HasKey(kSave));
        EXPECT_EQ(LettersOf(Saved()["allRemovedLetters"]), removed);
        EXPECT_TRUE(Saved()["allRows"].empty());
    } else {
        EXPECT_FALSE(engine->prefs().HasKey(kSave)) << "nothing to keep: no record is made";
    }
    Reopen();
    EXPECT_EQ(std::string(scene.board->View().removedLetters.begin(), scene.board->View().removedLetters.end()),
              removed);
    EXPECT_EQ(scene.board->View().rowIndex, 0);
    for (char c : removed) EXPECT_EQ(scene.KeyImage(c)->color, Color::Black()) << c;
}

INSTANTIATE_TEST_SUITE_P(DailySave, DailySaveRevive,
                         ::testing::Values(ReviveRemovesCase{"LettersRemoved", true},
                                           ReviveRemovesCase{"NothingRemoved", false}),
                         CaseName<ReviveRemovesCase>);

struct EditedRemovedCase {
    const char* name;
    const char* stored;  // the removed letters in the edited save
    const char* kept;    // the letters the board takes as removed
};
class DailySaveEditedRemoved : public DailySave, public ::testing::WithParamInterface<EditedRemovedCase> {};

TEST_P(DailySaveEditedRemoved, LettersOfTheWordAreIgnored) {
    const EditedRemovedCase& c = GetParam();
    nlohmann::json letters = nlohmann::json::array();
    for (const char* l = c.stored; *l; ++l) letters.push_back(std::string(1, *l));
    engine->prefs().SetString(
        kSave, nlohmann::json{{"allRemovedLetters", letters}, {"allRows", nlohmann::json::array()}}.dump());
    OpenDay("crane");
    const std::string kept = c.kept;
    EXPECT_EQ(std::string(scene.board->View().removedLetters.begin(), scene.board->View().removedLetters.end()), kept);
    EXPECT_EQ(scene.board->View().removableLetters.size(), 21u - kept.size());
    for (char l : std::string("crane")) EXPECT_NE(scene.KeyImage(l)->color, Color::Black()) << l;
    for (char l : kept) EXPECT_EQ(scene.KeyImage(l)->color, Color::Black()) << l;
    const bool ofTheWord = std::string(c.stored).find_first_of("crane") != std::string::npos;
    EXPECT_EQ(engine->logCapture()->HasContaining(LogLevel::Warning, "is in the word"), ofTheWord);

    // The next save holds only what was really removed, and the word's letters still type and win.
    GuessAndReveal("slate");
    EXPECT_EQ(LettersOf(Saved()["allRemovedLetters"]), kept);
    GuessAndReveal("crane");
    EXPECT_EQ(Progress(), 3);
    EXPECT_EQ(scene.RowAt(1)->word(), "crane");
}

INSTANTIATE_TEST_SUITE_P(DailySave, DailySaveEditedRemoved,
                         ::testing::Values(EditedRemovedCase{"c", "c", ""}, EditedRemovedCase{"qcz", "qcz", "qz"},
                                           EditedRemovedCase{"ene", "ene", ""}, EditedRemovedCase{"qqx", "qqx", "qx"},
                                           EditedRemovedCase{"crane", "crane", ""}),
                         CaseName<EditedRemovedCase>);

TEST_F(DailySave, AWinShowsTheNewBalanceOnTheCoinLabelAtOnce) {
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", 120);
    OpenDay();
    Frames(1);
    ASSERT_EQ(scene.board->coinsLabel->text, "120");
    Guess("crane");
    for (int i = 0; i < 300 && scene.board->enabled(); ++i) Frames(1);
    ASSERT_FALSE(scene.board->enabled()) << "the win disables the board";
    EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), 170);
    EXPECT_EQ(scene.board->coinsLabel->text, "170");
    Frames(120);  // the win panel is up
    EXPECT_EQ(scene.board->coinsLabel->text, "170");
}

struct SaturateCase {
    const char* name;
    int before;
    int after;
};
// Checks that the 50 for a win stops at kMaxCount instead of passing it, in both the stored total
// and the label.
class DailySaveWinCoins : public DailySave, public ::testing::WithParamInterface<SaturateCase> {};

TEST_P(DailySaveWinCoins, SaturateAtTheTopOfTheRange) {
    const SaturateCase& c = GetParam();
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", c.before);
    OpenDay();
    GuessAndReveal("crane");
    EXPECT_EQ(engine->prefs().GetInt("TotalCoins"), c.after);
    EXPECT_EQ(scene.board->coinsLabel->text, std::to_string(c.after));
}

// Two cases sit on each side of the edge: kMaxCount - 50 lands exactly on it, while kMaxCount - 49
// would pass it by one. INT_MAX + 50 does not fit an int, so a plain addition there would
// overflow.
INSTANTIATE_TEST_SUITE_P(DailySave, DailySaveWinCoins,
                         ::testing::Values(SaturateCase{"FromNothing", 0, 50},
                                           SaturateCase{"FiftyBelowTheTop", kMaxCount - 50, kMaxCount},
                                           SaturateCase{"FortyNineBelowTheTop", kMaxCount - 49, kMaxCount},
                                           SaturateCase{"AtTheTop", kMaxCount, kMaxCount},
                                           SaturateCase{"AtTheIntLimit", INT_MAX, kMaxCount}),
                         CaseName<SaturateCase>);

}  // namespace
