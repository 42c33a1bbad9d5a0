// The daily board's start-up, grid shaping, hand-off and panels.
#include <map>
#include <string_view>

#include "ads/ads_manager.h"
#include "board_fixture.h"

using namespace glimra;
using namespace glimra::testing_support;

namespace {

using DailyStartup = DailyBoardTest;

// The pick carries the date, the length and the word, and both pref keys are built from the first
// two: 14 March 2025 with 5 letters gives "20250314_5" after each prefix. The capital in "Crane"
// shows that the board lowers the word for play while the answer label raises it.
TEST_F(DailyStartup, AbsentKeysPlayFiveLettersOnTheChosenDate) {
    OpenAsIs(DailyPick{Date{2025, 3, 14}, 5, "Crane"});
    EXPECT_EQ(scene.board->View().word, "crane") << "the picked word is lower-cased";
    EXPECT_EQ(scene.RowAt(0)->size(), 5);
    EXPECT_EQ(scene.mode->wordLength(), 5);
    EXPECT_EQ(scene.mode->attemptKey, "daily_20250314_5") << "the picked date, whatever \"ActiveYearDay\" holds";
    EXPECT_EQ(scene.mode->progressKey, "progress_20250314_5");
    EXPECT_TRUE(engine->logCapture()->Has(LogLevel::Info, "Current Key :daily_20250314_5"));
    EXPECT_EQ(scene.board->parts().answerLabel->text, "ACTUAL WORD: CRANE");
}

// A year of words, each naming its line: "q" and the line's number in letters a to z.
std::string WordOfLine(int line) {
    std::string w = "q";
    for (int n = line, i = 0; i < 4; ++i, n /= 26) w += static_cast<char>('a' + n % 26);
    return w;
}

// What an earlier run may have left in the stored day. The expected word and keys are the same in
// every case; only the warning differs.
struct StoredDayCase {
    const char* name;
    int storedDay;  // 0: "ActiveYearDay" absent
};
class DailyStartupWithoutAHandOff : public DailyBoardTest, public ::testing::WithParamInterface<StoredDayCase> {};

// The word and the keys must both come from today's date. If one of them followed the stored day,
// a guess would be saved under a day whose word was never played.
TEST_P(DailyStartupWithoutAHandOff, TheWordAndBothKeysAreOfTheSameDay) {
    const StoredDayCase& c = GetParam();
    std::string year;
    // The same text serves as daily list and as guess list, so any line's word is also a legal
    // guess.
    for (int line = 1; line <= 365; ++line) year += WordOfLine(line) + "\n";
    WriteList("five_letter_word", year);
    WriteList("official_glimra_all", year);
    // The board opens straight from a run that chose nothing: no day picked, today is 14 March.
    if (c.storedDay) engine->prefs().SetInt(kActiveYearDayKey, c.storedDay);
    // No pick is passed, so the board has to work out the day itself: 31 + 28 + 14 = 73 in a year
    // that is not a leap year.
    OpenAsIs();
    EXPECT_EQ(scene.board->View().word, WordOfLine(73)) << "14 March is day 73";
    EXPECT_EQ(scene.mode->attemptKey, "daily_20250314_5");
    EXPECT_EQ(scene.mode->progressKey, "progress_20250314_5");
    // The warning is expected for an absent day (0) as well as for a different one (40); only a
    // stored 73 is silent.
    EXPECT_EQ(engine->logCapture()->HasContaining(LogLevel::Warning, "\"ActiveYearDay\""), c.storedDay != 73);
    Guess(WordOfLine(5));
    EXPECT_TRUE(engine->prefs().HasKey("daily_20250314_5")) << "the guess is saved with the day's progress";
    EXPECT_EQ(engine->prefs().GetInt("progress_20250314_5"), 1);
    // Goes through the whole store rather than the two expected keys, to catch an extra save under
    // another date. Day 40, for instance, would show up as 20250209.
    for (const auto& [key, value] : engine->prefs().All()) {
        if (key.starts_with("daily_") || key.starts_with("progress_")) {
            EXPECT_NE(key.find("_20250314_"), std::string::npos) << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DailyStartup, DailyStartupWithoutAHandOff,
                         ::testing::Values(StoredDayCase{"NoDayStored", 0},
                                           StoredDayCase{"ADayLeftByAnEarlierHandOff", 40},
                                           StoredDayCase{"TheSameDayStored", 73}),
                         CaseName<StoredDayCase>);

// hintHidden is compared with the negated active flag of the mode's invalidEntries object, so
// false means that the object is on.
struct GridCase {
    const char* name;
    const char* word;
    int length;
    int tiles;
    bool hintHidden;
};
class DailyStartupGrid : public DailyBoardTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(DailyStartupGrid, ShapesTheGridToTheWordLength) {
    const GridCase& c = GetParam();
    Open(c.word, c.length);
    // The row's own size is right as soon as the board opens, but the cut tiles remain children of
    // the row until the frame ends, so the child count is checked only after one.
    for (int r = 0; r < 6; ++r) EXPECT_EQ(scene.RowAt(r)->size(), c.tiles);
    engine->Frame();  // the cut tiles are gone at the end of the frame
    EXPECT_EQ(static_cast<int>(scene.RowAt(0)->gameObject()->children().size()), c.tiles);
    EXPECT_EQ(!scene.mode->invalidEntries->activeSelf(), c.hintHidden);
    EXPECT_EQ(scene.mode->wordLength(), c.length);
}

// Seven letters is the one length at which the hint object stays visible.
INSTANTIATE_TEST_SUITE_P(DailyStartup, DailyStartupGrid,
                         ::testing::Values(GridCase{"FourLetters", "moon", 4, 4, true},
                                           GridCase{"FiveLetters", "crane", 5, 5, true},
                                           GridCase{"SixLetters", "planet", 6, 6, true},
                                           GridCase{"SevenLetters", "kitchen", 7, 7, false}),
                         CaseName<GridCase>);

// The "s" of "moans" is dropped because the row is full. The column index then stands at 4, one
// past the last tile, and Enter submits "moan".
TEST_F(DailyStartup, FourLetterRowTakesNoFifthLetter) {
    Open("moon", 4);
    Type("moans");
    EXPECT_EQ(scene.RowAt(0)->word(), "moan");
    EXPECT_EQ(scene.board->View().columnIndex, 4);
    scene.keyboard->HandleEnter();
    EXPECT_TRUE(scene.board->revealing()) << "moan is accepted from the larger four-letter list";
}

// With the four-letter daily list gone, the larger list is not used in its place, so "moan",
// accepted in the test above, is refused here. The other lengths keep working from their own
// lists.
TEST_F(DailyStartup, LargerListsWidenOnlyALoadedDailyList) {
    std::filesystem::remove(resDir / "fourletter.txt");
    Open("moon", 4);
    EXPECT_FALSE(scene.board->IsValidWord("moan"));
    // Even the word in play fails this check. The board accepts the day's word as a guess by
    // another route, which the tests of the day's word below rely on.
    EXPECT_FALSE(scene.board->IsValidWord("moon"));
    // The check ignores case. The refusals that follow cover a length without a list (3 and 8
    // letters) and a six-letter word that is not listed.
    EXPECT_TRUE(scene.board->IsValidWord("CRANE"));
    EXPECT_FALSE(scene.board->IsValidWord("cat"));
    EXPECT_FALSE(scene.board->IsValidWord("cranes"));
    EXPECT_TRUE(scene.board->IsValidWord("planet"));
    EXPECT_FALSE(scene.board->IsValidWord("kitchens"));
}

// A null list removes the file, while an empty string writes a file with nothing in it. Both must
// end in the same logged error.
struct GuessListCase {
    const char* name;
    const char* list;  // nullptr: no file
};
class DailyStartupWithoutItsGuessList : public DailyBoardTest, public ::testing::WithParamInterface<GuessListCase> {};

// With no usable guess list the day must still be winnable, so the answer itself is the one guess
// that gets through.
TEST_P(DailyStartupWithoutItsGuessList, TheDaysWordIsStillAcceptedAndTheListIsLogged) {
    const GuessListCase& c = GetParam();
    if (c.list)
        WriteList("official_glimra_all", c.list);
    else
        std::filesystem::remove(resDir / "official_glimra_all.txt");
    Open("crane", 5);
    EXPECT_TRUE(engine->logCapture()->Has(LogLevel::Error, "Failed to load official_glimra_all.txt"));
    Guess("slate");
    EXPECT_FALSE(scene.board->revealing()) << "any other word is refused";
    EXPECT_TRUE(scene.board->invalidWordText->activeSelf());
    // A refused guess leaves its letters in the row. They have to be deleted one by one, since a
    // full row takes no more letters and "crane" could not be typed.
    for (int i = 0; i < 5; ++i) scene.keyboard->HandleBackspace();
    GuessAndReveal("crane");
    EXPECT_FALSE(scene.board->enabled()) << "the day's word wins";
    EXPECT_EQ(engine->prefs().GetInt("progress_20250314_5"), static_cast<int>(ProgressStatus::Completed));
}

// In the last case the file has lines but none can be kept: "CRANE" is not lower-case and "slates"
// has six letters. The list ends up as empty as in the other two cases.
INSTANTIATE_TEST_SUITE_P(DailyStartup, DailyStartupWithoutItsGuessList,
                         ::testing::Values(GuessListCase{"Missing", nullptr}, GuessListCase{"Empty", ""},
                                           GuessListCase{"NoEntryAWord", "CRANE\nslates\n"}),
                         CaseName<GuessListCase>);

// Unused places in lists are null and skipped by the test.
struct DaysWordCase {
    const char* name;
    const char* word;
    int length;
    const char* lists[2];  // removed before opening
};
class DailyStartupDaysWord : public DailyBoardTest, public ::testing::WithParamInterface<DaysWordCase> {};

// Both sources of valid words are taken away before opening: the files named in the case, and for
// six and seven letters the daily list too, which is overwritten with an empty one. Only the
// handed-off word is left to match the guess.
TEST_P(DailyStartupDaysWord, IsAcceptedAtEveryLengthWhateverTheListsHold) {
    const DaysWordCase& c = GetParam();
    for (const char* list : c.lists)
        if (list) std::filesystem::remove(resDir / (std::string(list) + ".txt"));
    // The daily list does not hold the handed-off word either.
    if (c.length != 4) WriteList(c.length == 6 ? "six_letter_word" : "seven_letter_word", "");
    Open(c.word, c.length);
    EXPECT_FALSE(engine->logCapture()->Has(LogLevel::Error, "Failed to load official_glimra_all.txt"));
    Guess(c.word);
    // At 60 frames a second this is 2 s, enough for seven turns of 0.2 s, or 1.4 s.
    Frames(120);  // seven tiles turn 0.2 s apart
    EXPECT_FALSE(scene.board->enabled()) << "won";
    EXPECT_EQ(engine->prefs().GetInt("progress_20250314_" + std::to_string(c.length)),
              static_cast<int>(ProgressStatus::Completed));
}

INSTANTIATE_TEST_SUITE_P(DailyStartup, DailyStartupDaysWord,
                         ::testing::Values(DaysWordCase{"Moon", "moon", 4, {"fourletter", "fourletter_all"}},
                                           DaysWordCase{"Planet", "planet", 6, {"six_letter_all", nullptr}},
                                           DaysWordCase{"Kitchen", "kitchen", 7, {"seven_letter_all", nullptr}}),
                         CaseName<DaysWordCase>);

// A word that does not fit the grid is dropped with a warning that names it, and the day's own
// word takes its place. Day 2 reads index 1 of the six-letter list, and the board stays playable.
TEST_F(DailyStartup, WordOfAnotherLengthIsReplacedByTheDaysWord) {
    Open("crane", 6, 2);  // a five-letter word handed to a six-letter day
    EXPECT_EQ(scene.board->View().word, "bridge") << "line day - 1 of the six-letter list";
    EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Warning, "crane"));
    EXPECT_TRUE(scene.board->enabled());
}

// Day 200 is past the end of a three-word list, so index 3 / 2 = 1 is used.
TEST_F(DailyStartup, EmptyHandOffPastTheEndOfTheListTakesItsMiddleEntry) {
    Open("", 5, 200);
    EXPECT_EQ(scene.board->View().word, "slate") << "the middle of three daily words";
}

// A dropped line must keep its place in the count of days. If the list closed up, day 4 would give
// "lemon" instead of "brick", and each later day would change its word too. Only the day of the
// bad line falls back, to index 5 / 2 = 2, which is "slate".
TEST_F(DailyStartup, ADroppedLineOfTheDaysListKeepsTheOtherDaysAndFallsBackToTheMiddle) {
    // Line 2 is no word of five letters a to z; the middle of the five lines is line 3.
    WriteList("five_letter_word", "crane\ncr\xC3\xA2ne\nslate\nbrick\nlemon\n");
    struct Case {
        int day;
        const char* word;
    };
    for (const Case c : {Case{1, "crane"}, Case{2, "slate"}, Case{4, "brick"}, Case{5, "lemon"}}) {
        SCOPED_TRACE(c.day);
        Open("", 5, c.day);
        EXPECT_EQ(scene.board->View().word, c.word);
        EXPECT_TRUE(scene.board->enabled());
        // The position is counted in bytes: "c" and "r" come first, so the first byte of the
        // two-byte letter is at column 3.
        EXPECT_TRUE(engine->logCapture()->Has(
            LogLevel::Warning,
            "Word list five_letter_word, line 2: dropped, byte 0xC3 at column 3 is not a lower-case letter a to z"));
    }
}

// With neither a word handed over nor a list to take one from, the board opens disabled, and typed
// keys leave the first tile at letter 0.
TEST_F(DailyStartup, NoListForTheLengthBlocksTheBoard) {
    std::filesystem::remove(resDir / "seven_letter_word.txt");
    Open("", 7);
    EXPECT_TRUE(scene.board->View().word.empty());
    EXPECT_TRUE(scene.mode->noWord());
    EXPECT_FALSE(scene.board->enabled());
    Type("kitchen");
    EXPECT_EQ(scene.RowAt(0)->TileAt(0)->letter, 0);
    EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Warning, "no word"));
}

// A day that cannot be played must leave the store exactly as it was: no keys appear where there
// were none, and an earlier attempt and win survive unchanged.
TEST_F(DailyStartup, ADayWithoutAWordWritesNeitherProgressNorASave) {
    std::filesystem::remove(resDir / "seven_letter_word.txt");
    const std::string saved = R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["k","i","t","c","h","e","n"]}]})";
    struct Case {
        const char* what;
        bool stored;  // an attempt and a progress of the day are stored before
    };
    for (const Case c : {Case{"nothing stored", false}, Case{"an attempt and a win stored", true}}) {
        SCOPED_TRACE(c.what);
        // Prefs outlive the reopening of the board, so each case clears both keys first to start
        // from a known state.
        engine->prefs().DeleteKey("daily_20250314_7");
        engine->prefs().DeleteKey("progress_20250314_7");
        if (c.stored) {
            engine->prefs().SetString("daily_20250314_7", saved);
            engine->prefs().SetInt("progress_20250314_7", static_cast<int>(ProgressStatus::Completed));
        }
        Open("", 7);
        ASSERT_TRUE(scene.mode->noWord());
        EXPECT_TRUE(scene.board->parts().noWordMessage->activeSelf()) << "the player is told the day cannot be played";
        EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Warning, "this day cannot be played"));
        // The key must exist exactly when the case stored it, so one line covers both no write and
        // no deletion.
        EXPECT_EQ(engine->prefs().HasKey("progress_20250314_7"), c.stored);
        EXPECT_EQ(engine->prefs().HasKey("daily_20250314_7"), c.stored);
        if (c.stored) {
            EXPECT_EQ(engine->prefs().GetInt("progress_20250314_7"), static_cast<int>(ProgressStatus::Completed));
            EXPECT_EQ(engine->prefs().GetString("daily_20250314_7"), saved);
        }
        EXPECT_EQ(scene.RowAt(0)->TileAt(0)->letter, 0) << "no saved row is replayed";
        // Nothing brings the board back to life.
        scene.board->NewGame();
        // Both restarts would normally enable the board again; without a word they must leave it
        // disabled.
        scene.board->TryAgain();
        EXPECT_FALSE(scene.board->enabled());
        // Called on the mode directly, past the disabled board, to show that the mode itself
        // refuses to write. In the stored case a Failed status would otherwise replace the win.
        scene.mode->StoreAttempt(false);
        scene.mode->UpdateProgress(ProgressStatus::Failed);
        EXPECT_EQ(engine->prefs().HasKey("progress_20250314_7"), c.stored);
        EXPECT_EQ(engine->prefs().HasKey("daily_20250314_7"), c.stored);
    }
}

// The service is awakened before the board opens because the board asks for the banner during its
// own start-up.
TEST_F(DailyStartup, ShowsTheBannerWhenTheAdServiceExists) {
    auto* ads = engine->persistentRoot()->CreateChild("AdsManager");
    auto* manager = ads->AddComponent<AdsManager>();
    engine->Awaken(ads);
    Open("crane", 5);
    EXPECT_TRUE(manager->isBannerShowing);
    EXPECT_TRUE(engine->logCapture()->Has(LogLevel::Error, "Banner Showing -----"));
}

TEST_F(DailyStartup, NewGameKeepsTheWinPanelTryAgainHidesIt) {
    Open("crane", 5);
    auto* panel = engine->sceneRoot()->CreateChild("completeImage");
    // SetParts takes the whole set, so the current parts are copied and one is changed; a fresh
    // BoardParts would lose the others.
    BoardParts parts = scene.board->parts();
    parts.winPanel = panel;
    scene.board->SetParts(parts);
    GuessAndReveal("crane");
    // About one second at 60 frames a second, for the win panel to appear after the reveal.
    Frames(61);
    EXPECT_TRUE(panel->activeSelf());
    // NewGame clears the tiles and enables the board but leaves the panel alone; hiding it is the
    // part that TryAgain adds.
    scene.board->NewGame();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(scene.board->enabled());
    EXPECT_EQ(scene.RowAt(0)->TileAt(0)->letter, 0);
    EXPECT_EQ(scene.RowAt(0)->TileAt(0)->state, scene.empty);
    scene.board->TryAgain();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DailyStartup, PanelsDimAndRestoreTheGroup) {
    Open("crane", 5);
    auto* dim = engine->sceneRoot()->CreateChild("Bluring");
    auto* group = dim->AddComponent<CanvasGroup>();
    auto* panel = engine->sceneRoot()->CreateChild("instructionPanel");
    // Starts hidden, so that the active flag checked later can only come from ShowInstructions.
    panel->SetActive(false);
    BoardParts parts = scene.board->parts();
    parts.dimmingGroup = group;
    parts.instructionPanel = panel;
    parts.dimAlpha = 0.4f;
    scene.board->SetParts(parts);
    scene.board->ShowInstructions();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(group->interactable);
    // Showing a panel drops the group to 0 at once and then fades it up to dimAlpha. Hiding the
    // panel is immediate: the group is back at 1 without a frame in between.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Frames(16);  // 0.27 s: past the 0.25 s fade
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
    scene.board->HideInstructions();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

// The source of the word depends on how the board was opened: a four-letter day draws from its
// guess list, a picked five-letter day keeps its pick, and a five-letter board without a pick
// draws from the hidden list.
TEST_F(DailyStartup, SetRandomWordDrawsFromTheListsOfTheMode) {
    Open("moon", 4);
    scene.board->SetRandomWord();
    EXPECT_TRUE(ListContains(scene.board->ListsOf(4).guesses, scene.board->View().word)) << scene.board->View().word;
    // The fixture is rebuilt by hand between the parts so that a pick from one does not carry
    // over; the last part needs a board with no pick at all.
    TearDown();
    SetUp();
    Open("Brick", 5);
    scene.board->SetRandomWord();
    // The capital stays here, unlike at start-up, where the picked word is lower-cased.
    EXPECT_EQ(scene.board->View().word, "Brick") << "the picked word as it is";
    TearDown();
    SetUp();
    OpenAsIs();
    scene.board->SetRandomWord();
    EXPECT_TRUE(ListContains(scene.board->ListsOf(5).hidden, scene.board->View().word));
}

// A board reads the lists of its own length as it opens and the others only when a guess of their length is
// checked: opening a day costs one length's lists, not all eight.
struct ListsOfALengthCase {
    const char* name;
    const char* word;
    int length;
    const char* otherGuess;  // a listed word of another length
};

class DailyStartupLists : public DailyBoardTest, public ::testing::WithParamInterface<ListsOfALengthCase> {};

// Emptiness stands for "not read yet". The lists are inspected through pointers taken once, so
// asking ListsOf for a list must not load it, and a later load must fill the same object.
TEST_P(DailyStartupLists, ReadOnlyTheListsOfTheBoardsLengthUntilAnotherLengthIsChecked) {
    const ListsOfALengthCase& c = GetParam();
    Open(c.word, c.length);
    WordBoard& b = *scene.board;
    const std::map<int, std::vector<const WordList*>> listsOf = {
        {4, {&b.ListsOf(4).guesses, &b.ListsOf(4).wider}},
        {5, {&b.ListsOf(5).hidden, &b.ListsOf(5).guesses}},
        {6, {&b.ListsOf(6).guesses}},
        {7, {&b.ListsOf(7).guesses}},
    };
    // The other length is taken from the guess itself: "crane" gives 5, which selects the hidden
    // and guess lists of five letters.
    const int other = static_cast<int>(std::string_view(c.otherGuess).size());
    for (const auto& [n, lists] : listsOf)
        for (const WordList* list : lists) EXPECT_EQ(list->empty(), n != c.length) << n << " letters at start";
    EXPECT_TRUE(b.IsValidWord(c.word));
    EXPECT_TRUE(b.IsValidWord(c.otherGuess)) << "the other length's lists are read when first needed";
    for (const WordList* list : listsOf.at(other)) EXPECT_FALSE(list->empty());
    // Once loaded, the other length's list must still refuse a word it does not hold, such as
    // "qqqqq" for 5.
    EXPECT_FALSE(b.IsValidWord(std::string(static_cast<size_t>(other), 'q')));
}

// The other guesses form a ring, 4 to 5 to 6 to 7 and back to 4, so each length is tested once as
// the board's own and once as the one read late.
INSTANTIATE_TEST_SUITE_P(DailyStartup, DailyStartupLists,
                         ::testing::Values(ListsOfALengthCase{"FourLetters", "moon", 4, "crane"},
                                           ListsOfALengthCase{"FiveLetters", "crane", 5, "planet"},
                                           ListsOfALengthCase{"SixLetters", "planet", 6, "kitchen"},
                                           ListsOfALengthCase{"SevenLetters", "kitchen", 7, "moon"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdsAccess, OneServiceAndNothingShownWhileNoAdIsReady) {
    Engine e;
    auto make = [&] {
        auto* obj = e.sceneRoot()->CreateChild("AdsManager");
        auto* m = obj->AddComponent<AdsManager>();
        e.Awaken(obj);
        // A Ref can tell whether the component is still alive. The raw pointer would stay non-null
        // after the second copy removed itself.
        return Ref<AdsManager>(m);
    };
    Ref<AdsManager> first = make();
    Ref<AdsManager> second = make();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second) << "a second copy removes itself at once";
    EXPECT_EQ(AdsService(), first.get());
    // The object was made under the scene root, so this shows that waking up moved it to the
    // persistent root, where a scene change does not take it away.
    EXPECT_EQ(first->gameObject()->parent(), e.persistentRoot());

    bool rewarded = false;
    int toldNotReady = 0;
    first->onRewardedNotReady = [&] { ++toldNotReady; };
    first->ShowBanner();
    first->ShowMRec();
    first->ShowRewardedAd([&] { rewarded = true; });
    // Checked before any frame runs: the failed request must not hide the banner even for a
    // moment.
    EXPECT_TRUE(first->isBannerShowing) << "a rewarded request with no ad ready leaves the banner up";
    EXPECT_TRUE(first->isMRecShowing);
    // Two seconds of frames give a late reward or a second "not ready" call time to arrive, so the
    // checks below cover more than the moment of the request.
    e.RunFrames(120);
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(e.logCapture()->Has(LogLevel::Info, "New Rewarded Not Ready "));
    EXPECT_EQ(toldNotReady, 1) << "the game hears once that no video was there";
    first->ShowInterstitialWithoutConditions("Inter");
    EXPECT_TRUE(e.logCapture()->Has(LogLevel::Info, "Showing...Inter Inter"));
}

}  // namespace
