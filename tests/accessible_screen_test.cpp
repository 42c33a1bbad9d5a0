// The accessible description of the shown screen, read off the real scenes on the deterministic clock: the
// controls and texts a screen reader offers, their names and states, what a panel hides, the board's cells and
// keys with their marks, and what a live region announces as the screen changes.
#include "core/accessible_screen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calendar/calendar_screen.h"
#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "core/player_settings.h"
#include "core/record.h"
#include "core/scene_names.h"
#include "daily/daily_scene.h"
#include "platform/ad_sdk.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/sim/sim_ad_network.h"
#include "scenes.h"
#include "shell/menu_scene.h"
#include "store_pages.h"

using namespace glimra;

namespace {

// Runs the real scenes in an engine with a fixed date and simulated ads. The helpers drive it as a
// player would, by keys or by activating a described element, and the tests then read the
// description.
class AccessibleScreenTest : public testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so each starts with an Engine of its own.
    Engine engine;

    void SetUp() override {
        // The dates in the tests hang on this day: 14 March is "today", 15 March is still locked,
        // and the streaks are counted up to it.
        engine.dates().SetToday(Date{2025, 3, 14});
        SimAdOptions o;
        // The ad options are fixed because the tests compare exact lists of controls and exact
        // coin sums.
        o.fill = SimAdFill::NoFill;
        o.consent = ConsentDialogState::DoesNotApply;
        o.startSeconds = 0.1;
        engine.SetAdSdk(MakeSimAdNetwork(engine, o));
        RegisterGameScenes(engine);
        CreatePersistentServices(engine);
        // Outlasts the 0.1 seconds the simulated network takes to start, so tests begin with it
        // running.
        engine.RunSeconds(0.5);
    }

    void OpenMenu() {
        engine.LoadScene(kMainMenuSceneName);
        engine.RunSeconds(1);
        // A failed ASSERT leaves only this helper; the calling test goes on, and its own checks
        // then run on the wrong scene.
        ASSERT_EQ(engine.activeScene(), kMainMenuSceneName);
    }
    // Opens today's game with a given answer. The length is taken from the word, so "crane" opens
    // a board of five columns.
    void OpenDaily(const std::string& word = "crane") {
        const int length = static_cast<int>(word.size());
        // The length is stored as the player's setting as well as passed in the pick, so the two
        // agree.
        engine.prefs().SetInt(kWordLengthKey, length);
        engine.LoadScene(kDailyGameSceneName, DailyPick{engine.dates().Today(), length, word});
        engine.RunSeconds(2);
        ASSERT_EQ(engine.activeScene(), kDailyGameSceneName);
    }
    void Type(const std::string& word) {
        // Each letter gets a frame of its own, so the presses reach the game one after another and
        // not all in one frame.
        for (char c : word) {
            engine.input().PressKey(KeyForLetter(c));
            engine.Frame();
        }
    }
    // Runs one frame only; a caller that wants the scored row has to let the reveal play out.
    void Enter() {
        engine.input().PressKey(Key::Return);
        engine.Frame();
    }

    // Finds the first element with exactly this name. The pointer leads into `s.elements`, so it
    // holds only while that description lives and is not assigned anew.
    const AccessibleElement* Named(const AccessibleScreen& s, const std::string& name) {
        for (const auto& e : s.elements)
            if (e.name == name) return &e;
        return nullptr;
    }
    void Press(const std::string& name) {
        // Kept in a local because `e` points into it until the activation is done.
        const AccessibleScreen screen = DescribeScreen(engine);
        const AccessibleElement* e = Named(screen, name);
        ASSERT_TRUE(e) << name;
        // Activation gives false when a press would not reach the element, so this also proves
        // that the control is not covered.
        ASSERT_TRUE(ActivateAccessible(engine, e->id)) << name;
        engine.RunSeconds(0.5);
    }
    // Stores only the progress mark, under the key for five letters, and no result; that is enough
    // for the calendar's tests.
    void SetProgress(Date day, ProgressStatus status) {
        engine.prefs().SetInt(GeneratePrefKey(day, "progress", 5), static_cast<int>(status));
    }
    // A finished daily game stored as the board stores it: its result and its progress.
    void StoreWin(Date day, std::vector<std::string> rows, const std::string& word) {
        // The rows are scored against the answer with the game's own ScoreRow, so each must have
        // as many letters as `word`, and the last should be the answer for the win to hold
        // together.
        GameResult r;
        r.word = word;
        for (const auto& row : rows) r.rows.push_back(ScoreRow(row, word));
        r.won = true;
        r.played = day;
        ASSERT_TRUE(StoreResult(engine.prefs(), day, static_cast<int>(word.size()), r, nullptr));
        // Result and progress have separate keys, both made for the word's length.
        engine.prefs().SetInt(GeneratePrefKey(day, "progress", static_cast<int>(word.size())),
                              static_cast<int>(ProgressStatus::Completed));
    }
};

int CellCount(const AccessibleScreen& s) {
    return static_cast<int>(std::count_if(s.elements.begin(), s.elements.end(),
                                          [](const AccessibleElement& e) { return e.role == AccessibleRole::Cell; }));
}

// The names of the chosen options among `options`; an option missing, or not marked as an option, is named in brackets.
std::vector<std::string> Chosen(const AccessibleScreen& s, const std::vector<std::string>& options) {
    // The list equals a single plain name only if every option is there, is marked as an option,
    // and exactly one is selected. Anything else adds an entry, so one comparison covers all of
    // it.
    std::vector<std::string> chosen;
    for (const auto& name : options) {
        const auto it = std::find_if(s.elements.begin(), s.elements.end(),
                                     [&](const AccessibleElement& e) { return e.name == name; });
        // The missing case has to be tested first, as `it` can't be read at the end of the list.
        if (it == s.elements.end() || !it->choice)
            chosen.push_back("(" + name + ")");
        else if (it->selected)
            chosen.push_back(name);
    }
    return chosen;
}

// Follows the screen frame by frame for `seconds`, as the web page's layer does, and keeps every announcement.
std::vector<std::string> Follow(Engine& engine, AccessibleScreenTracker& tracker, double seconds) {
    std::vector<std::string> said;
    // Counts 60 frames to the second, so 3 seconds are 180 frames.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        engine.Frame();
        // Announcements are taken in the same frame in which Update reports a change; frames
        // without one add nothing.
        if (tracker.Update(engine))
            said.insert(said.end(), tracker.announcements().begin(), tracker.announcements().end());
    }
    return said;
}

// Compares whole announcements; a part of a longer one doesn't count.
bool Has(const std::vector<std::string>& said, const std::string& text) {
    return std::find(said.begin(), said.end(), text) != said.end();
}

// Checks the menu's buttons as a complete ordered list, then a few elements by role and id, and
// last where the buttons lie.
TEST_F(AccessibleScreenTest, MenuNamesEachControlByItsTextOrWhatItDoesInScreenOrder) {
    testing_support::UseStorePages(engine);  // a game whose store pages are set shows both links
    OpenMenu();
    const AccessibleScreen screen = DescribeScreen(engine);
    EXPECT_EQ(screen.scene, kMainMenuSceneName);
    std::vector<std::string> controls;
    for (const auto& e : screen.elements)
        if (e.role == AccessibleRole::Button) controls.push_back(e.name);
    // Top bar left to right, then down the screen: the order Tab takes.
    const std::vector<std::string> expected = {"Watch a video, +15",
                                               "Settings",
                                               "Statistics",
                                               "Daily Challenge, A word for every day of the year",
                                               "Endless, Word after word",
                                               "Levels, Climb level by level",
                                               "Reveal a letter, 70 coins, Owned: 0",
                                               "Remove letters, 50 coins, Owned: 0",
                                               "Privacy",
                                               "Rate us",
                                               "More games",
                                               "Exit"};
    // Comparing whole vectors catches a missing, an extra and a misplaced control alike.
    EXPECT_EQ(controls, expected);
    // An id is a path of object names. Only its end is compared, so objects higher up can be
    // renamed without touching these cases.
    struct Case {
        const char* name;
        AccessibleRole role;
        const char* idEnd;
    };
    for (const Case& c : std::vector<Case>{{"100 coins", AccessibleRole::Text, "/Coins/UserMoney"},
                                           {"Glimra", AccessibleRole::Text, "/Canvas/Title"},
                                           {"Streak: 0 days", AccessibleRole::Text, "/MenuStreak"},
                                           {"Settings", AccessibleRole::Button, "/TopBar/SettingsButton"}}) {
        SCOPED_TRACE(c.name);
        const AccessibleElement* e = Named(screen, c.name);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->role, c.role);
        EXPECT_TRUE(e->id.ends_with(c.idEnd)) << e->id;
        // The id has to lead back to an object, since activation is given nothing else.
        EXPECT_EQ(FindAccessibleObject(engine, e->id) != nullptr, true) << e->id;
    }
    // The amount a new player starts with, here as a number and above as the text "100 coins".
    EXPECT_EQ(screen.coins, 100);
    // Each control's place is where it is drawn: a press at its centre reaches it.
    for (const auto& e : screen.elements) {
        if (e.role != AccessibleRole::Button) continue;
        // Together the checks keep each button wide enough to press and within the canvas from its
        // left to its right edge.
        EXPECT_GE(e.bounds.w, 88) << e.name;
        EXPECT_GE(e.bounds.x, 0) << e.name;
        EXPECT_LE(e.bounds.x + e.bounds.w, kCanvasWidth) << e.name;
    }
}

// Plays two scored rows and checks cells, keys and row summaries after them. Cells are found by
// row and column, keys by id, because their names change with the marks.
TEST_F(AccessibleScreenTest, BoardCellsAndKeysSayTheirLettersAndMarks) {
    OpenDaily("crane");
    Type("sla");
    AccessibleScreen screen = DescribeScreen(engine);
    // Captures `screen` by reference, so after each new description the same lambda reads the new
    // one. "(none)" tells a cell that isn't described from one that is there and empty.
    auto cell = [&](int row, int column) -> std::string {
        for (const auto& e : screen.elements)
            if (e.role == AccessibleRole::Cell && e.row == row && e.column == column) return e.name;
        return "(none)";
    };
    EXPECT_EQ(cell(0, 0), "S");  // typed, not yet scored
    EXPECT_EQ(cell(0, 3), "empty");
    // Completes "slate" from the three letters typed before.
    Type("te");
    Enter();
    // Leaves time for the whole row to turn; the marks belong to the name only once the tiles show
    // them.
    engine.RunSeconds(3);
    screen = DescribeScreen(engine);
    struct CellCase {
        int row, column;
        const char* name;
    };
    // SLATE against CRANE: A and E stand at index 2 and 4 in both words, while S, L and T are not
    // in the answer. Row 5, column 4 is the last cell, as both count from 0.
    for (const CellCase& c : std::vector<CellCase>{{0, 0, "S, absent"},
                                                   {0, 1, "L, absent"},
                                                   {0, 2, "A, right place"},
                                                   {0, 3, "T, absent"},
                                                   {0, 4, "E, right place"},
                                                   {1, 0, "empty"},
                                                   {5, 4, "empty"}})
        EXPECT_EQ(cell(c.row, c.column), c.name) << c.row << "," << c.column;
    // REACT against CRANE: R, E and C are in the answer at other places, A is at index 2 again and
    // T is absent.
    Type("react");
    Enter();
    engine.RunSeconds(3);
    screen = DescribeScreen(engine);
    EXPECT_EQ(cell(1, 0), "R, wrong place");
    EXPECT_EQ(cell(1, 4), "T, absent");
    // A key keeps the best mark its letter has had: A was in the right place, then in a wrong one.
    struct KeyCase {
        const char* id;
        const char* name;
    };
    for (const KeyCase& k : std::vector<KeyCase>{
             {"Key_A", "A, right place"}, {"Key_R", "R, wrong place"}, {"Key_S", "S, absent"}, {"Key_Q", "Q"}}) {
        // Matched by the end of the id, as the name to be checked includes the mark. Q was not
        // played, so its name is the bare letter.
        const auto it = std::find_if(screen.elements.begin(), screen.elements.end(),
                                     [&](const AccessibleElement& e) { return e.id.ends_with(k.id); });
        ASSERT_NE(it, screen.elements.end()) << k.id;
        EXPECT_EQ(it->role, AccessibleRole::Key);
        EXPECT_EQ(it->name, k.name);
        EXPECT_TRUE(it->enabled);
    }
    int cells = 0;
    for (const auto& e : screen.elements) cells += e.role == AccessibleRole::Cell;
    // Six rows of five letters: the unused rows are described as well.
    EXPECT_EQ(cells, 30);
    // Summaries are kept by row index while the text counts from 1; a row not yet scored has an
    // empty one.
    EXPECT_EQ(screen.scoredRows.at(0), "Row 1: S absent, L absent, A right place, T absent, E right place");
    EXPECT_EQ(screen.scoredRows.at(1), "Row 2: R wrong place, E wrong place, A right place, C wrong place, T absent");
    EXPECT_EQ(screen.scoredRows.at(2), "");
}

// Opens the settings over a board, checks what is hidden and what is offered, flips one switch and
// closes the panel again.
TEST_F(AccessibleScreenTest, PanelHidesWhatItCoversAndItsSwitchesSayTheirState) {
    OpenDaily("crane");
    AccessibleScreen screen = DescribeScreen(engine);
    const AccessibleElement* settings = Named(screen, "Settings");
    ASSERT_TRUE(settings);
    // The key's id is taken while the board is in view; once the panel is open the key is no
    // longer described, yet the id can still be tried.
    const std::string keyId = Named(screen, "Q")->id;
    ASSERT_TRUE(ActivateAccessible(engine, settings->id));
    engine.RunSeconds(1);
    screen = DescribeScreen(engine);
    // Nothing of the board shows through: no key, no cell, no top bar.
    for (const auto& e : screen.elements) {
        EXPECT_NE(e.role, AccessibleRole::Key) << e.id;
        EXPECT_NE(e.role, AccessibleRole::Cell) << e.id;
        EXPECT_EQ(e.id.find("TopBar"), std::string::npos) << e.id;
    }
    EXPECT_FALSE(ActivateAccessible(engine, keyId));  // a press there lands on the panel
    struct SwitchCase {
        const char* name;
        bool on;
    };
    // The states of a player who has not changed a setting, so a new default has to be entered
    // here too.
    for (const SwitchCase& c : std::vector<SwitchCase>{{"Sound effects", true},
                                                       {"Music", true},
                                                       {"Reduce motion", false},
                                                       {"Hard mode", false},
                                                       {"High-contrast marks", false}}) {
        const AccessibleElement* s = Named(screen, c.name);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->role, AccessibleRole::Switch) << c.name;
        EXPECT_EQ(s->checked, c.on) << c.name;
    }
    // The captions are the switches' names, not texts of their own.
    int captions = 0;
    // A caption described both as a text and as the switch's name would be counted twice.
    for (const auto& e : screen.elements) captions += e.name == "Music";
    EXPECT_EQ(captions, 1);
    ASSERT_TRUE(ActivateAccessible(engine, Named(screen, "Reduce motion")->id));
    engine.RunSeconds(0.5);
    screen = DescribeScreen(engine);
    // The description is made anew after the press, so the state comes from the switch as it now
    // is and not from the earlier snapshot.
    EXPECT_TRUE(Named(screen, "Reduce motion")->checked);
    ASSERT_TRUE(Named(screen, "Close"));
    ASSERT_TRUE(ActivateAccessible(engine, Named(screen, "Close")->id));
    engine.RunSeconds(1);
    screen = DescribeScreen(engine);
    // After closing, the two swap back: the board's key is offered again and the panel's switch is
    // not.
    EXPECT_TRUE(Named(screen, "Q"));
    EXPECT_FALSE(Named(screen, "Music"));
}

// Follows one game to its win and collects what is announced on the way. The tracker compares each
// frame with the one before, so it has to see the board before the first letter is typed.
TEST_F(AccessibleScreenTest, AnnouncesEachScoredRowTheResultWithTheAnswerAndTheCoins) {
    OpenDaily("crane");
    AccessibleScreenTracker tracker;
    // The first Update has nothing to compare with: it reports a change but announces nothing, and
    // sets the starting point for the rest.
    EXPECT_TRUE(tracker.Update(engine));
    EXPECT_TRUE(tracker.announcements().empty());  // a new screen is read whole, not announced
    Type("slate");
    Enter();
    std::vector<std::string> said = Follow(engine, tracker, 3);
    // Exactly one in 180 frames: the row must not be announced again while it stays on the board.
    EXPECT_EQ(std::count(said.begin(), said.end(), "Row 1: S absent, L absent, A right place, T absent, E right place"),
              1);
    Type("crane");
    Enter();
    // Longer than for the first row, because the result card and the coins follow the reveal.
    said = Follow(engine, tracker, 6);
    EXPECT_TRUE(Has(said, "Row 2: C right place, R right place, A right place, N right place, E right place"));
    // The 100 coins of a new player and the 50 won make 150.
    EXPECT_TRUE(Has(said, "Earned 50 coins, 150 in all"));
    // Asks only that one announcement holds both the praise and the answer, so the words around
    // them may change.
    const bool answered = std::any_of(said.begin(), said.end(), [](const std::string& s) {
        return s.find("Well done!") != std::string::npos && s.find("CRANE") != std::string::npos;
    });
    EXPECT_TRUE(answered) << testing::PrintToString(said);
}

// Checks each frame from the card's appearance on, because a cell read for even one frame would be
// offered to a screen reader.
TEST_F(AccessibleScreenTest, ABoardDimmedBehindItsResultCardIsNotReadFromTheCardsFirstFrame) {
    OpenDaily("crane");
    Type("crane");
    Enter();
    // Looked up before the card is shown; the object is already in the scene and only inactive.
    GameObject* card = engine.sceneRoot()->Find("completeImage");
    ASSERT_NE(card, nullptr);
    // Waits for the card instead of counting on a fixed delay. The limit of 600 frames, ten
    // seconds, keeps a card that never comes from hanging the test.
    for (int frame = 0; frame < 600 && !card->activeInHierarchy(); ++frame) engine.Frame();
    ASSERT_TRUE(card->activeInHierarchy());
    const auto noCell = [](const AccessibleScreen& shown) {
        return std::none_of(shown.elements.begin(), shown.elements.end(),
                            [](const AccessibleElement& e) { return e.role == AccessibleRole::Cell; });
    };
    // From the frame the card pops in, still small, to its full size, and at every height of screen.
    for (int frame = 0; frame < 40; ++frame) {
        // Described before the frame is run, so round 0 looks at the very frame in which the card
        // became active.
        EXPECT_TRUE(noCell(DescribeScreen(engine))) << "frame " << frame << " of the card";
        engine.Frame();
    }
    for (const float height : {1920.0f, 2340.0f, 2520.0f}) {
        engine.SetCanvasHeight(height);
        // Gives the layout time to follow the new height before it is read.
        engine.RunSeconds(0.2);
        const AccessibleScreen shown = DescribeScreen(engine);
        EXPECT_TRUE(noCell(shown)) << "canvas " << height;
        // Without this, an empty description would pass the check for cells.
        EXPECT_TRUE(Named(shown, "Share")) << "the card's own controls are read";
    }
}

// Tests both sides of Update: false while nothing offered has changed, true after a change of the
// coins.
TEST_F(AccessibleScreenTest, AFrameThatChangesNothingLeavesTheDescriptionAsItWas) {
    OpenMenu();
    AccessibleScreenTracker tracker;
    // Takes the starting point, without which the first Update in the loop would report a change.
    ASSERT_TRUE(tracker.Update(engine));
    const std::string json = tracker.Json();
    // The menu's background keeps moving, but nothing a screen reader offers changes.
    for (int i = 0; i < 30; ++i) {
        engine.Frame();
        EXPECT_FALSE(tracker.Update(engine)) << "frame " << i;
    }
    EXPECT_EQ(tracker.Json(), json);
    // Written straight to the store, not earned in a game, so the menu is loaded again to show the
    // new amount.
    engine.prefs().SetInt("TotalCoins", 130);
    engine.RunSeconds(0.2);
    engine.LoadScene(kMainMenuSceneName);
    engine.RunSeconds(0.5);
    EXPECT_TRUE(tracker.Update(engine));
    EXPECT_EQ(tracker.screen().coins, 130);
}

// Reads the JSON back with a parser and compares it with the description field by field.
TEST_F(AccessibleScreenTest, JsonCarriesEveryElementAsDescribed) {
    OpenDaily("crane");
    // Two letters only, so the list holds typed cells and empty ones.
    Type("sl");
    const AccessibleScreen screen = DescribeScreen(engine);
    // The quotes, the backslash and the line break need escaping in JSON; written raw they would
    // break the parsing or change the text.
    const std::vector<std::string> said = {"Say \"quoted\"\\ and\nmore"};
    const nlohmann::json j = nlohmann::json::parse(AccessibleScreenJson(screen, said));
    EXPECT_EQ(j["scene"], kDailyGameSceneName);
    EXPECT_EQ(j["announcements"], nlohmann::json(said));
    // Has to stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(j["elements"].size(), screen.elements.size());
    for (size_t i = 0; i < screen.elements.size(); ++i) {
        const AccessibleElement& e = screen.elements[i];
        const nlohmann::json& o = j["elements"][i];
        EXPECT_EQ(o["role"], AccessibleRoleName(e.role));
        EXPECT_EQ(o["id"], e.id);
        EXPECT_EQ(o["name"], e.name);
        // The places are compared with a small tolerance, as the text need not carry every digit
        // of the float.
        EXPECT_NEAR(o["x"].get<double>(), e.bounds.x, 0.06);
        EXPECT_NEAR(o["h"].get<double>(), e.bounds.h, 0.06);
        EXPECT_EQ(o["enabled"], e.enabled);
        // Holds in both directions: a switch must have the field and no other role may have it.
        EXPECT_EQ(o.contains("checked"), e.role == AccessibleRole::Switch);
        if (e.role == AccessibleRole::Cell) {
            EXPECT_EQ(o["row"], e.row);
            EXPECT_EQ(o["column"], e.column);
        }
    }
}

// Covers the month calendar and then the year calendar from the same stored progress, expecting
// the same words in both.
TEST_F(AccessibleScreenTest, CalendarDaysSayTheirDateAndProgressAsTheyShowThem) {
    // Stored before the scene is loaded, so that the days are built with it.
    SetProgress({2025, 3, 10}, ProgressStatus::Completed);
    SetProgress({2025, 3, 11}, ProgressStatus::Failed);
    SetProgress({2025, 3, 12}, ProgressStatus::Unfinished);
    engine.LoadScene(kCalendarSceneName);
    engine.RunSeconds(1);
    ASSERT_EQ(engine.activeScene(), kCalendarSceneName);
    const AccessibleScreen screen = DescribeScreen(engine);
    struct DayCase {
        const char* name;
        bool enabled;
    };
    // The 1st and the 13th have nothing stored, so they are past days not played and can be
    // opened; the days after the 14th are locked and disabled.
    for (const DayCase& c : std::vector<DayCase>{{"10 March, solved", true},
                                                 {"11 March, not solved", true},
                                                 {"12 March, started", true},
                                                 {"13 March, not played", true},
                                                 {"14 March, not played, today", true},
                                                 {"15 March, locked", false},
                                                 {"31 March, locked", false},
                                                 {"1 March, not played", true}}) {
        const AccessibleElement* e = Named(screen, c.name);
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->role, AccessibleRole::Button) << c.name;
        EXPECT_EQ(e->enabled, c.enabled) << c.name;
        EXPECT_TRUE(e->choice) << c.name;
    }
    // Every day of the month once, and no cell outside it.
    int days = 0;
    // Takes everything under the week rows. Blank cells before the 1st or after the 31st would
    // raise the count above 31 or lack the month in their name.
    for (const auto& e : screen.elements)
        if (e.id.find("/Weeks/") != std::string::npos) {
            ++days;
            EXPECT_NE(e.name.find(" March, "), std::string::npos) << e.id << ": " << e.name;
        }
    EXPECT_EQ(days, 31);
    // The month's arrows say which way they go, not what their icon looks like.
    for (const char* arrow : {"Previous month", "Next month"}) EXPECT_TRUE(Named(screen, arrow)) << arrow;
    EXPECT_EQ(std::count_if(screen.elements.begin(), screen.elements.end(),
                            [](const AccessibleElement& e) { return e.name == "Back"; }),
              1)
        << "only the top bar's way back says Back";
    // The year's view says each date of the month in sight, and which is picked once one is.
    engine.LoadScene(kYearCalendarSceneName);
    engine.RunSeconds(1);
    ASSERT_EQ(engine.activeScene(), kYearCalendarSceneName);
    // Returns the dates in the order described and appends the selected ones to `chosen`, which
    // the caller has to clear between calls.
    const auto yearDates = [this](std::vector<std::string>* chosen) {
        std::vector<std::string> dates;
        // The loop keeps the whole temporary description alive, as it is bound through one of its
        // members.
        for (const auto& e : DescribeScreen(engine).elements)
            if (e.id.find("/DateButton") != std::string::npos) {
                dates.push_back(e.name);
                EXPECT_TRUE(e.choice) << e.name;
                if (e.selected) chosen->push_back(e.name);
            }
        return dates;
    };
    std::vector<std::string> chosen;
    const std::vector<std::string> dates = yearDates(&chosen);
    // Before a press a date may or may not be picked, but never two.
    EXPECT_LE(chosen.size(), 1u);
    // No month is shorter than 28 days; stopping here also keeps dates[0] below from being read
    // off an empty list.
    ASSERT_GE(dates.size(), 28u);
    const std::vector<std::string> month = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
    for (size_t i = 0; i < dates.size(); ++i) {
        // The space after the number matters: "1 " doesn't match the start of "10 March".
        const std::string day = std::to_string(i + 1) + " ";
        // Searching back from position 0 tests for a prefix; index i must be day i + 1, so gaps
        // and wrong order show.
        EXPECT_EQ(dates[i].rfind(day, 0), 0u) << dates[i];
        EXPECT_TRUE(std::any_of(month.begin(), month.end(), [&](const std::string& m) {
            return dates[i].rfind(day + m, 0) == 0;
        })) << dates[i];
    }
    Press(dates[0]);
    chosen.clear();
    yearDates(&chosen);
    // Equality shows that the press picked this date and left no other picked.
    EXPECT_EQ(chosen, std::vector<std::string>{dates[0]});
    // Progress, today, and the days after it, as the month in sight shows them, in the month calendar's words.
    for (const char* day : {"10 March, solved", "11 March, not solved", "12 March, started", "13 March, not played",
                            "14 March, not played, today", "15 March, locked"})
        EXPECT_TRUE(std::find(dates.begin(), dates.end(), day) != dates.end()) << day;
    const AccessibleScreen year = DescribeScreen(engine);
    for (const char* arrow : {"Previous month", "Next month"}) EXPECT_TRUE(Named(year, arrow)) << arrow;
}

// Stores three wins and checks the spoken figures and bars for all lengths, then for two single
// ones.
TEST_F(AccessibleScreenTest, StatisticsSayEachFigureWithItsCaptionAndEachBarWithItsCount) {
    // Three days in a row, two games of five letters and one of four: together a streak of 3. The
    // five-letter games are on the 12th and the 14th, a day apart from each other, so on their own
    // they give 1.
    StoreWin({2025, 3, 12}, {"slate", "brick", "crane"}, "crane");
    StoreWin({2025, 3, 13}, {"moon", "bird"}, "bird");
    // The last game took two rows, so "latest game" belongs to the bar for 2 rows, both for all
    // lengths and for five letters.
    StoreWin({2025, 3, 14}, {"slate", "crane"}, "crane");
    engine.LoadScene(kStatisticsSceneName);
    engine.RunSeconds(1);
    ASSERT_EQ(engine.activeScene(), kStatisticsSceneName);
    struct Case {
        const char* tab;  // pressed first; empty: as the screen opens
        std::vector<std::string> said;
        // Names that must not appear: captions and figures on their own, a wrong bar marked as the
        // latest, or the total of another length.
        std::vector<std::string> unsaid;
    };
    // The cases run on one screen, one after another. The case without a tab has to come first, as
    // it checks the length chosen at opening.
    for (const Case& c :
         std::vector<Case>{{"",
                            {"Played: 3", "Win %: 100", "Current streak: 3", "Best streak: 3", "In 1 row: 0 wins",
                             "In 2 rows: 2 wins, latest game", "In 3 rows: 1 win", "In 6 rows: 0 wins"},
                            {"Played", "Win %", "Current streak", "3", "2 rows", "In 3 rows: 1 win, latest game"}},
                           {"5 letters",
                            {"Played: 2", "Win %: 100", "Current streak: 1", "Best streak: 1",
                             "In 2 rows: 1 win, latest game", "In 3 rows: 1 win"},
                            {"Played: 3"}},
                           {"4 letters", {"Played: 1", "In 2 rows: 1 win, latest game", "In 3 rows: 0 wins"}, {}}}) {
        SCOPED_TRACE(c.tab);
        // An empty tab name means no press, so the screen is read as it opened.
        if (*c.tab) Press(c.tab);
        const AccessibleScreen screen = DescribeScreen(engine);
        for (const auto& name : c.said) EXPECT_TRUE(Named(screen, name)) << name;
        for (const auto& name : c.unsaid) EXPECT_FALSE(Named(screen, name)) << name;
    }
}

// Runs the same two steps for different sets of options: one is chosen at opening, and after a
// press only the pressed one is.
TEST_F(AccessibleScreenTest, TheChosenOptionOfASetIsMarked) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<std::string> options;
        // `chosenFirst` is what must be selected before any press, `pressed` the option activated
        // next; both have to be among `options`.
        std::string chosenFirst;
        std::string pressed;
    };
    const auto calendar = [this] {
        engine.LoadScene(kCalendarSceneName);
        engine.RunSeconds(1);
    };
    const auto statistics = [this] {
        engine.LoadScene(kStatisticsSceneName);
        engine.RunSeconds(1);
    };
    // The themes are in a panel over the menu, so it takes a press to reach them.
    const auto settings = [this] {
        OpenMenu();
        Press("Settings");
    };
    const auto year = [this] {
        engine.LoadScene(kYearCalendarSceneName);
        engine.RunSeconds(1);
    };
    // The cases share one engine. The year's view is expected to open on five letters although an
    // earlier case pressed "7 letters" in the calendar.
    for (const Case& c :
         std::vector<Case>{{"the calendar's lengths",
                            calendar,
                            {"4 letters", "5 letters", "6 letters", "7 letters"},
                            "5 letters",
                            "7 letters"},
                           {"the calendar's days",
                            calendar,
                            {"12 March, not played", "13 March, not played", "14 March, not played, today"},
                            "14 March, not played, today",
                            "12 March, not played"},
                           {"the statistics' lengths",
                            statistics,
                            {"All", "4 letters", "5 letters", "6 letters"},
                            "All",
                            "6 letters"},
                           {"the themes", settings, {"Light", "Dark", "System"}, "System", "Dark"},
                           {"the year's lengths",
                            year,
                            {"4 letters", "5 letters", "6 letters", "7 letters"},
                            "5 letters",
                            "4 letters"}}) {
        SCOPED_TRACE(c.what);
        // Stored before each opening, so the themes start from "System" whatever ran before.
        engine.prefs().SetInt(std::string(kThemeSettingKey), static_cast<int>(ThemeChoice::System));
        c.open();
        EXPECT_EQ(Chosen(DescribeScreen(engine), c.options), std::vector<std::string>{c.chosenFirst});
        Press(c.pressed);
        // Comparing with one name also proves that the first choice was given up, as two selected
        // options would make two entries.
        EXPECT_EQ(Chosen(DescribeScreen(engine), c.options), std::vector<std::string>{c.pressed});
    }
    // A control that is no option of a set says nothing of being chosen.
    calendar();
    const AccessibleScreen screen = DescribeScreen(engine);
    const AccessibleElement* yearButton = Named(screen, "Year");
    ASSERT_TRUE(yearButton);
    // The button is there and can be pressed, but it belongs to no set, so it must not be marked
    // as an option.
    EXPECT_FALSE(yearButton->choice);
}

// Describes the screen in every frame after the load, without first waiting for the board to
// settle as OpenDaily does.
TEST_F(AccessibleScreenTest, NoCellIsReadThatTheBoardDoesNotShow) {
    OpenMenu();
    engine.prefs().SetInt(kWordLengthKey, 5);
    engine.LoadScene(kDailyGameSceneName, DailyPick{engine.dates().Today(), 5, "crane"});
    // From the frame the board's scene comes in: its grid is built for the longest word, and the board drops the
    // columns its word does not use when it starts.
    for (int frame = 0; frame < 60; ++frame) {
        engine.Frame();
        const AccessibleScreen screen = DescribeScreen(engine);
        const int cells = CellCount(screen);
        // Either no board yet or all of it: 6 rows of 5 letters are 30 cells, while a grid still
        // as wide as a seven-letter word would give 42.
        EXPECT_TRUE(cells == 0 || cells == 30) << "frame " << frame << ": " << cells << " cells";
        for (const auto& e : screen.elements)
            if (e.role == AccessibleRole::Cell) {
                // Catches a wrong set of cells that happens to have the right number.
                EXPECT_LT(e.column, 5) << "frame " << frame << ": " << e.id;
            }
    }
    // The loop also accepts no cells at all, so this makes sure that the board did come into view.
    EXPECT_EQ(CellCount(DescribeScreen(engine)), 30);
}

// Rebuilds the screen from the tracker's messages alone and compares it with a full description
// after each one, so a change left out of a message shows at once.
TEST_F(AccessibleScreenTest, EachMessageBringsAFrontEndInStepWithTheScreen) {
    // A front end that keeps what the messages tell, as the page's layer does: the whole screen, or only the
    // elements that changed.
    std::vector<std::string> order;
    // Keeps the elements by id; their order is held in `order`, as a map sorts by key.
    std::map<std::string, nlohmann::json> shown;
    int patches = 0;
    size_t largestPatch = 0;
    const auto apply = [&](const std::string& message) {
        const nlohmann::json m = nlohmann::json::parse(message);
        // A message with "elements" replaces all that was kept, so elements that have gone are
        // dropped.
        if (m.contains("elements")) {
            order.clear();
            shown.clear();
            for (const auto& e : m["elements"]) {
                order.push_back(e["id"]);
                shown[e["id"]] = e;
            }
            return;
        }
        // Leaves only this lambda, not the test; the comparison after it then shows the lost step.
        ASSERT_TRUE(m.contains("changed")) << message;
        ++patches;
        largestPatch = std::max(largestPatch, m["changed"].size());
        for (const auto& e : m["changed"]) {
            // A partial message may only touch known ids; a new element has to come with a whole
            // screen.
            EXPECT_TRUE(shown.count(e["id"])) << "a change of an element never shown: " << e["id"];
            shown[e["id"]] = e;
        }
    };
    const auto expectInStep = [&](const AccessibleScreen& screen, const std::string& when) {
        const nlohmann::json whole = nlohmann::json::parse(AccessibleScreenJson(screen, {}));
        std::vector<std::string> ids;
        for (const auto& e : whole["elements"]) {
            ids.push_back(e["id"]);
            // An id that was never kept gives a null value here, which differs from the element,
            // so the check fails for it as well.
            EXPECT_EQ(shown[e["id"]], e) << when;
        }
        // Compares the order too, since screen readers go through the elements in it.
        EXPECT_EQ(ids, order) << when;
    };
    OpenDaily("crane");
    AccessibleScreenTracker tracker;
    ASSERT_TRUE(tracker.Update(engine));
    // The first message has to be a whole screen, as nothing has been kept before it.
    apply(tracker.Json());
    expectInStep(tracker.screen(), "the first description");
    // Letters typed, a row revealed tile by tile, a panel opened and closed.
    const std::vector<std::function<void()>> steps = {[&] { Type("sl"); }, [&] { Type("ate"); }, [&] { Enter(); },
                                                      [&] { Press("Settings"); },
                                                      [&] { engine.input().PressKey(Key::Back); }};
    for (size_t step = 0; step < steps.size(); ++step) {
        steps[step]();
        // 150 frames are 2.5 seconds at 60 a second, time for the step's animation to play out.
        for (int frame = 0; frame < 150; ++frame) {
            engine.Frame();
            // The message is read only when Update reports a change; a frame without one brings
            // nothing to apply.
            if (!tracker.Update(engine)) continue;
            apply(tracker.Json());
            expectInStep(tracker.screen(), "step " + std::to_string(step) + ", frame " + std::to_string(frame));
        }
    }
    // Shows that partial messages were really used; whole screens alone would also keep the front
    // end in step.
    EXPECT_GT(patches, 10);
    // A tile turning changes one cell, not the screen.
    EXPECT_LT(largestPatch, tracker.screen().elements.size() / 2);
}

// Compares hand-made descriptions, without an engine, to fix when a message may be partial and
// when it has to be whole.
TEST(AccessibleChanges, AreTheChangedElementsWhenTheListStaysElseTheWholeScreen) {
    auto element = [](const char* id, const char* name) {
        AccessibleElement e;
        e.role = AccessibleRole::Button;
        e.id = id;
        e.name = name;
        return e;
    };
    const AccessibleScreen before{"DailyGame", {element("S/A", "Settings"), element("S/B", "Hint")}, {}, -1};
    // Each variant is a copy of `before` with one kind of difference, so a failing case points to
    // its cause.
    AccessibleScreen renamed = before;
    renamed.elements[1].name = "How to play";
    AccessibleScreen moved = before;
    moved.elements[0].bounds.y = 40;
    AccessibleScreen added = before;
    added.elements.push_back(element("S/C", "Erase"));
    AccessibleScreen reordered = before;
    // The same elements in another order: a partial message has no way to tell this, so the whole
    // screen is expected.
    std::swap(reordered.elements[0], reordered.elements[1]);
    AccessibleScreen elsewhere = before;
    elsewhere.scene = "MainMenu";
    AccessibleScreen chosen = before;
    chosen.elements[0].choice = chosen.elements[0].selected = true;
    struct Case {
        const char* what;
        // Refers to the local descriptions above, which outlive the list of cases.
        const AccessibleScreen& after;
        bool whole;
        std::vector<std::string> changedIds;
    };
    // Changes of an element's name, place or choice name just that element. A longer list, another
    // order or another scene needs the whole screen, and no change gives an empty list, not a
    // missing one.
    for (const Case& c : std::vector<Case>{{"nothing changed", before, false, {}},
                                           {"a name", renamed, false, {"S/B"}},
                                           {"a place", moved, false, {"S/A"}},
                                           {"a choice", chosen, false, {"S/A"}},
                                           {"an element more", added, true, {}},
                                           {"another order", reordered, true, {}},
                                           {"another scene", elsewhere, true, {}}}) {
        SCOPED_TRACE(c.what);
        const nlohmann::json m = nlohmann::json::parse(AccessibleChangesJson(before, c.after, {"said"}));
        // Scene and announcements are in both kinds of message, so they are checked before the two
        // part.
        EXPECT_EQ(m["scene"], c.after.scene);
        EXPECT_EQ(m["announcements"], nlohmann::json(std::vector<std::string>{"said"}));
        if (c.whole) {
            // The whole message has to equal the full description's JSON, so a reader needs only
            // one way to take in a screen.
            EXPECT_EQ(m, nlohmann::json::parse(AccessibleScreenJson(c.after, {"said"})));
            continue;
        }
        ASSERT_TRUE(m.contains("changed"));
        // A front end tells the two kinds apart by this field, so a partial message must not carry
        // it.
        EXPECT_FALSE(m.contains("elements"));
        std::vector<std::string> ids;
        for (const auto& e : m["changed"]) ids.push_back(e["id"]);
        // Exact equality also fails when an unchanged element is sent along.
        EXPECT_EQ(ids, c.changedIds);
    }
    const nlohmann::json choice = nlohmann::json::parse(AccessibleScreenJson(chosen, {}));
    EXPECT_EQ(choice["elements"][0]["selected"], true);
    EXPECT_FALSE(choice["elements"][1].contains("selected")) << "only an option says whether it is chosen";
}

// Calls Announcements with two hand-made descriptions, one before and one after, so each rule is
// tested without playing a game.
TEST(AccessibleAnnouncements, TellWhatASightedPlayerSeesChange) {
    auto text = [](const char* id, const char* name) {
        AccessibleElement e;
        e.role = AccessibleRole::Text;
        e.id = id;
        e.name = name;
        return e;
    };
    // The starting point: one text, two rows not yet scored and 100 coins.
    AccessibleScreen board{"DailyGame", {text("Scene/Title", "14 March")}, {"", ""}, 100};
    struct Case {
        const char* what;
        AccessibleScreen after;
        std::vector<std::string> said;
    };
    AccessibleScreen scored = board;
    scored.scoredRows[0] = "Row 1: C right place";
    AccessibleScreen toast = board;
    // A text with an id that was not there before is announced. Its path lies outside the scene's
    // own objects.
    toast.elements.push_back(text("DontDestroyOnLoad/messageRect/textMessage", "Not in word list"));
    AccessibleScreen paid = board;
    paid.coins = 30;
    // Copied from `scored` and not from `board`, so it has a newly scored row as well; the change
    // of scene must silence even that.
    AccessibleScreen elsewhere = scored;
    elsewhere.scene = "MainMenu";
    AccessibleScreen retitled = board;
    // The id stays and only the name differs, which is not announced, unlike the new text of the
    // toast.
    retitled.elements[0].name = "15 March";
    // The paid case goes from 100 coins to 30, so it says 70 paid and 30 left.
    for (const Case& c : std::vector<Case>{{"nothing changed", board, {}},
                                           {"a row scored", scored, {"Row 1: C right place"}},
                                           {"a toast", toast, {"Not in word list"}},
                                           {"coins paid", paid, {"Paid 70 coins, 30 in all"}},
                                           {"another scene", elsewhere, {}},
                                           {"a text that was there changed", retitled, {}}}) {
        // Compares the complete list, so an extra announcement fails just as a missing one does.
        EXPECT_EQ(Announcements(board, c.after), c.said) << c.what;
    }
}

}  // namespace
