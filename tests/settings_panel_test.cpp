// The settings panel on the menu and the boards, and what each choice does at once: hard mode on the daily board,
// reduced motion on the tiles, and the stored keys.
#include "core/settings_panel.h"
#include "core/open_daily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "ad_sdk_fake.h"
#include "calendar/calendar_screen.h"
#include "core/accessible_screen.h"
#include "core/ad_consent.h"
#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "core/record.h"
#include "core/scene_kit.h"
#include "daily/daily_mode.h"
#include "daily/daily_scene.h"
#include "endless/endless_scene.h"
#include "levels/levels_scene.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/space.h"
#include "shell/menu_scene.h"
#include "tap_support.h"

using namespace glimra;
using testing_support::Reachable;

namespace {

// Loads the menu and the boards into an engine, plays them through taps and key presses, and
// checks the stored keys, the board's rows, the message text and the calls to two shared hooks. A
// test writes its settings, opens a day with Play(word, day), types guesses and reads the outcome.
// That Play also finds the board which UntilRevealEnds and the guess-playing overload use, so it
// has to come first. The look applier and the board's notice callback outlive a single test, so
// SetUp points them at recorders and TearDown undoes this.
class SettingsScreens : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("MainMenu", BuildMainMenuScene);
        engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
        engine.RegisterScene("Endless", BuildEndlessScene);
        engine.RegisterScene("Levels", BuildLevelsScene);
        // An empty builder is enough, as no test here opens the calendar.
        engine.RegisterScene("Calendar", [](GameObject*) {});
        // LookApplier() gives a reference to a shared function, so the old value must be copied
        // before the next line overwrites it.
        savedApplier_ = LookApplier();
        LookApplier() = [this] { ++looksApplied; };
        WordBoard::onNotice = [this](const std::string& text) { notices.push_back(text); };
    }
    void TearDown() override {
        // Both hooks hold lambdas that capture this fixture. Left in place, they would be called
        // on a destroyed object by whatever runs next.
        LookApplier() = savedApplier_;
        WordBoard::onNotice = nullptr;
    }

    GameObject* Obj(std::string_view name) { return engine.sceneRoot()->Find(name); }
    // Checks that a tap can land before sending it, so a button that is hidden or covered by the
    // panel fails here instead of being pressed through it. ASSERT leaves just this helper; the
    // calling test goes on after a failure.
    void Tap(std::string_view name) {
        GameObject* o = Obj(name);
        ASSERT_TRUE(Reachable(engine, o)) << name;
        testing_support::Tap(engine, o);
    }
    void Open(const std::string& scene, std::any argument = {}) {
        engine.LoadScene(scene, std::move(argument));
        // The load gets three frames to settle before the active scene is compared.
        engine.RunFrames(3);
        ASSERT_EQ(engine.activeScene(), scene);
    }
    /// Opens the daily board on `word` for `day`.
    void Play(const std::string& word, Date day) {
        // The date, the stored length and the stored day are set before the load and agree with
        // the DailyPick handed to the scene: "crane" gives length 5 in both places.
        engine.dates().SetToday(day);
        engine.prefs().SetInt(kWordLengthKey, static_cast<int>(word.size()));
        engine.prefs().SetInt(kActiveYearDayKey, DayOfYear(day));
        Open(kDailyGameSceneName, DailyPick{day, static_cast<int>(word.size()), word});
        // The qualified name is needed because plain `engine` means the member inside this class.
        // The board belongs to the scene just loaded, so it is looked up again on every call and a
        // pointer from an earlier day must not be kept.
        board = glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true);
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->View().word, word);
    }
    /// Types `letters` on the physical keys and submits them.
    void Guess(const std::string& letters) {
        // Each key gets a frame of its own, so the letters arrive one by one and in order. After
        // the frame for Return the guess is either revealing or refused, which callers tell apart
        // with board->revealing().
        for (char c : letters) {
            engine.input().PressKey(KeyForLetter(c));
            engine.Frame();
        }
        engine.input().PressKey(Key::Return);
        engine.Frame();
    }
    // The limit of 300 frames turns a reveal that never ends into a failed assertion instead of a
    // hang. With no reveal running it returns at once, so it may also follow a refused guess.
    void UntilRevealEnds() {
        for (int i = 0; i < 300 && board->revealing(); ++i) engine.Frame();
        ASSERT_FALSE(board->revealing());
    }
    // Plays guesses that must all be accepted: a refused one starts no reveal and fails the
    // assertion. Use Guess for a word that is expected to be turned down.
    void Play(const std::vector<std::string>& guesses) {
        for (const std::string& g : guesses) {
            Guess(g);
            ASSERT_TRUE(board->revealing()) << g;
            UntilRevealEnds();
        }
    }
    // An absent or inactive text object gives the empty string, so comparing with "" checks that
    // no message is on screen.
    std::string Message() {
        GameObject* m = Obj("invalidWordText");
        return m && m->activeSelf() ? m->GetComponentInChildren<Text>()->text : std::string();
    }
    // Writes the key directly, without the panel and its notice. The tests call it before the day
    // is opened.
    void SetHardMode(bool on) { engine.prefs().SetInt("SettingHardMode", on ? 1 : 0); }

    Engine engine;
    // Owned by the loaded scene, and null until Play(word, day) sets it.
    WordBoard* board = nullptr;
    // Counts calls over the whole test; checks compare it with a value taken just before a tap, so
    // calls made while a scene loads do not matter.
    int looksApplied = 0;
    std::vector<std::string> notices;

private:
    std::function<void()> savedApplier_;
};

// ---- the panel ----

TEST_F(SettingsScreens, EveryScreenWithATopBarOpensThePanelAndBackClosesIt) {
    // The daily board needs a word and a day, so it opens through Play, while the others open by
    // name alone.
    for (const char* scene : {"MainMenu", "DailyGame", "Endless", "Levels"}) {
        SCOPED_TRACE(scene);
        if (std::string(scene) == "DailyGame")
            Play("crane", {2025, 3, 14});
        else
            Open(scene);
        // The panel exists from the start and is just switched on and off, so this one pointer
        // serves for the whole round.
        GameObject* panel = Obj("SettingsPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf());
        Tap("SettingsButton");
        ASSERT_TRUE(panel->activeInHierarchy());
        EXPECT_FALSE(Reachable(engine, Obj("SettingsButton"))) << "the screen behind takes no taps";
        engine.input().PressKey(Key::Back);
        engine.Frame();
        EXPECT_FALSE(panel->activeSelf()) << "back closes the panel, not the screen";
        EXPECT_EQ(engine.activeScene(), scene);
        EXPECT_TRUE(Reachable(engine, Obj("SettingsButton"))) << "the screen takes taps again";
        // Opened a second time to check the close button, since the first round closed with the
        // back key.
        Tap("SettingsButton");
        Tap("CloseSettings");
        EXPECT_FALSE(panel->activeSelf());
    }
}

TEST_F(SettingsScreens, EachSwitchStoresItsKeyAndTheLookIsAppliedForTheLookOnly) {
    struct Case {
        const char* button;
        // The state a switch shows while its key is not stored. Sound and music count as on, so
        // their first tap stores 0; the other three count as off, so theirs stores 1.
        bool absent;
        bool recolours;
    };
    const Case cases[] = {{"SettingSound", true, false},
                          {"SettingMusic", true, false},
                          {"SettingHighContrast", false, true},
                          {"SettingHardMode", false, false},
                          {"SettingReduceMotion", false, false}};
    Open("MainMenu");
    Tap("SettingsButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The button's name is also its key. Opening the panel must not write defaults, or this
        // check would fail.
        EXPECT_FALSE(engine.prefs().HasKey(c.button));
        const int before = looksApplied;
        Tap(c.button);
        // The fallback of -1 differs from both 0 and 1, so a key that was never written cannot
        // pass as a stored value.
        EXPECT_EQ(engine.prefs().GetInt(c.button, -1), c.absent ? 0 : 1);
        EXPECT_EQ(Obj(c.button)->Child("State")->GetComponent<Text>()->text, c.absent ? "Off" : "On");
        Tap(c.button);
        EXPECT_EQ(engine.prefs().GetInt(c.button, -1), c.absent ? 1 : 0);
        // Two taps were made since `before` was taken, so a switch that changes the look adds 2
        // and any other adds 0.
        EXPECT_EQ(looksApplied - before, c.recolours ? 2 : 0);
    }
    struct Theme {
        const char* button;
        int stored;
    };
    // The order makes each tap a change of the stored value: none to 1, 1 to 0, then 0 to 2. Each
    // one applies the look once.
    for (const Theme& t : {Theme{"ThemeDark", 1}, Theme{"ThemeLight", 0}, Theme{"ThemeSystem", 2}}) {
        const int before = looksApplied;
        Tap(t.button);
        EXPECT_EQ(engine.prefs().GetInt("SettingTheme", -1), t.stored) << t.button;
        EXPECT_EQ(looksApplied - before, 1) << t.button;
    }
}

TEST_F(SettingsScreens, PersonalisedAdsIsARowOnlyWhereAnAdNetworkRunsAndChangesTheStoredAnswer) {
    struct Case {
        const char* name;
        bool network;
        int stored;  // the consent answer before (0: none)
        bool on;     // what the switch shows
    };
    const Case cases[] = {
        {"no ad network", false, 0, false},
        {"agreed", true, 1, true},
        {"declined", true, 2, false},
        {"never answered", true, 0, false},
    };
    Engine& game = engine;
    for (const Case& c : cases) {  // the case without a network comes first: the engine keeps the one it is given
        SCOPED_TRACE(c.name);
        if (c.network && !game.adSdk()) game.SetAdSdk(std::make_unique<AdSdkFake>());
        // The taps of the case before leave an answer behind, so the key is deleted first. A
        // `stored` of 0 then leaves it absent, which is how "never answered" is set up.
        game.prefs().DeleteKey(kGdprAcceptedKey);
        if (c.stored) game.prefs().SetInt(kGdprAcceptedKey, c.stored);
        Open("MainMenu");
        GameObject* open = game.sceneRoot()->Find("SettingsButton");
        ASSERT_NE(open, nullptr);
        testing_support::Tap(game, open);
        GameObject* row = game.sceneRoot()->Find("gdpr_acceptedRow");
        // The description is kept in a local because `said` is an iterator into its elements.
        const AccessibleScreen screen = DescribeScreen(game);
        const auto said = std::find_if(screen.elements.begin(), screen.elements.end(),
                                       [](const AccessibleElement& e) { return e.name == "Personalised ads"; });
        if (!c.network) {
            EXPECT_EQ(row, nullptr);
            EXPECT_EQ(said, screen.elements.end()) << "nothing to say where no ad shows";
            continue;
        }
        ASSERT_NE(row, nullptr);
        ASSERT_NE(said, screen.elements.end()) << "a screen reader hears the row";
        EXPECT_EQ(said->role, AccessibleRole::Switch);
        EXPECT_EQ(said->checked, c.on);
        GameObject* toggle = row->Child("gdpr_accepted");
        ASSERT_TRUE(Reachable(game, toggle));
        EXPECT_EQ(toggle->Child("State")->GetComponent<Text>()->text, c.on ? "On" : "Off");
        testing_support::Tap(game, toggle);
        // The first tap flips what the switch shows, and the second flips it again. For "never
        // answered" it shows off, so the taps store Personalised and then NotPersonalised; the key
        // does not go back to having no answer.
        EXPECT_EQ(ReadAdConsent(game.prefs()), c.on ? AdConsent::NotPersonalised : AdConsent::Personalised);
        EXPECT_EQ(toggle->Child("State")->GetComponent<Text>()->text, c.on ? "Off" : "On");
        testing_support::Tap(game, toggle);
        EXPECT_EQ(ReadAdConsent(game.prefs()), c.on ? AdConsent::Personalised : AdConsent::NotPersonalised);
    }
}

TEST_F(SettingsScreens, ThePanelShowsWhatIsStoredWhenItOpens) {
    // Music, motion and theme are stored before the menu loads, while sound and hard mode are left
    // out, so the checks below cover both stored values and defaults.
    engine.prefs().SetInt("SettingMusic", 0);
    engine.prefs().SetInt("SettingReduceMotion", 1);
    engine.prefs().SetInt("SettingTheme", 1);
    Open("MainMenu");
    Tap("SettingsButton");
    auto state = [&](const char* name) { return Obj(name)->Child("State")->GetComponent<Text>()->text; };
    EXPECT_EQ(state("SettingMusic"), "Off");
    EXPECT_EQ(state("SettingSound"), "On");
    EXPECT_EQ(state("SettingReduceMotion"), "On");
    EXPECT_EQ(state("SettingHardMode"), "Off");
    // The accent colour marks the chosen theme, so another theme's button must not have it.
    EXPECT_EQ(Obj("ThemeDark")->GetComponent<Image>()->color, kit::kAccent);
    EXPECT_NE(Obj("ThemeSystem")->GetComponent<Image>()->color, kit::kAccent);
}

// ---- hard mode ----

TEST_F(SettingsScreens, HardModeRefusesAGuessThatBreaksItAndSaysWhy) {
    SetHardMode(true);
    Play("crane", {2025, 3, 14});
    Play({"react"});  // r, e and c elsewhere, a in place
    struct Case {
        const char* guess;
        const char* message;
    };
    for (const Case& c : {Case{"brick", "3rd letter must be A"}, Case{"beach", "Guess must contain R"}}) {
        SCOPED_TRACE(c.guess);
        Guess(c.guess);
        EXPECT_FALSE(board->revealing()) << "refused";
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(board->View().rowIndex, 1);
        EXPECT_EQ(board->View().rows[1]->word(), c.guess) << "the row keeps its letters";
        // The row shakes as for a word not in the list.
        float least = 1;
        for (int f = 0; f < 10; ++f) {
            engine.Frame();
            least = std::min(least, board->View().rows[1]->TileAt(0)->transform()->localScale.y);
        }
        EXPECT_LT(least, 0.95f);
        // The refused letters stay in the row, so all five must be removed before the next guess
        // can be typed.
        for (int i = 0; i < 5; ++i) board->HandleBackspace();
    }
    // "zzzzz" breaks the hard mode limits too, so this shows that the word list is checked first.
    Guess("zzzzz");
    EXPECT_EQ(Message(), "Not in word list") << "a word not in the list is still told as such";
    for (int i = 0; i < 5; ++i) board->HandleBackspace();
    Play({"crane"});
    const auto result = LoadResult(engine.prefs(), {2025, 3, 14}, 5, nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->hardMode);
    // Just "react" and "crane" count as rows, giving 2/6: the three refused words used none. The
    // star marks a hard game.
    EXPECT_NE(board->ModeAs<DailyMode>()->ShareTextOfDay().find("2/6*"), std::string::npos)
        << board->ModeAs<DailyMode>()->ShareTextOfDay();
}

TEST_F(SettingsScreens, WithoutHardModeTheSameGuessesPlayAndTheShareHasNoMark) {
    Play("crane", {2025, 3, 14});
    Play({"react", "beach", "crane"});
    const auto result = LoadResult(engine.prefs(), {2025, 3, 14}, 5, nullptr);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->hardMode);
    // The line break straight after 3/6 is part of the search, so a star there would make it fail.
    EXPECT_NE(board->ModeAs<DailyMode>()->ShareTextOfDay().find("\u00B7 3/6\n"), std::string::npos)
        << board->ModeAs<DailyMode>()->ShareTextOfDay();
    // An easy result leaves the field out of the stored text altogether instead of storing it as
    // false.
    EXPECT_EQ(engine.prefs().GetString(ResultKey({2025, 3, 14}, 5)).find("hardMode"), std::string::npos);
}

TEST_F(SettingsScreens, HardModeSwitchedMidDayAppliesFromTheNextDay) {
    Play("crane", {2025, 3, 14});
    Play({"react"});
    Tap("SettingsButton");
    Tap("SettingHardMode");
    EXPECT_EQ(engine.prefs().GetInt("SettingHardMode"), 1);
    // One row is already played, so the switch is stored at once but the board announces the
    // delay, exactly once.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Hard mode: from your next day");
    Tap("CloseSettings");
    Play({"beach"});  // this day keeps its easy start
    EXPECT_EQ(board->View().rowIndex, 2);

    // The next day plays hard from its first row.
    Play("crane", {2025, 3, 15});
    // The setting is still stored from the day before, and "beach" without its R, accepted there,
    // is now refused.
    Play({"react"});
    Guess("beach");
    EXPECT_FALSE(board->revealing());
    EXPECT_EQ(Message(), "Guess must contain R");
}

TEST_F(SettingsScreens, HardModeSwitchedBeforeADaysFirstRowAppliesAtOnce) {
    Play("crane", {2025, 3, 14});
    Tap("SettingsButton");
    Tap("SettingHardMode");
    Tap("CloseSettings");
    EXPECT_TRUE(notices.empty()) << "nothing to wait for";
    // No row had been played when the switch was tapped, so the open board takes hard mode without
    // being loaded again.
    Play({"react"});
    Guess("beach");
    EXPECT_EQ(Message(), "Guess must contain R");
}

TEST_F(SettingsScreens, TheSavedDayKeepsItsModeWhateverTheSettingSays) {
    struct Case {
        const char* name;
        const char* save;
        bool setting;
        // Also the expected mode of the loaded day. In every case it is the opposite of `setting`,
        // so a board that followed the setting would fail all three.
        bool refused;
    };
    const Case cases[] = {
        {"a hard save",
         R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["r","e","a","c","t"]}],"hardMode":true})", false, true},
        {"an older save without the field",
         R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["r","e","a","c","t"]}]})", true, false},
        {"an easy save",
         R"({"allRemovedLetters":[],"allRows":[{"allCharactes":["r","e","a","c","t"]}],"hardMode":false})", true,
         false},
    };
    int day = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The days run from 11 to 13 April, so no case meets the save of another.
        const Date date{2025, 4, ++day};
        // The save has to be stored before Play, because the board replays it while loading. The
        // key "allCharactes" must stay spelled this way to match the stored form.
        engine.prefs().SetString(GeneratePrefKey(date, "daily", 5), c.save);
        SetHardMode(c.setting);
        Play("crane", date);
        ASSERT_EQ(board->View().rowIndex, 1) << "the saved row replayed";
        EXPECT_EQ(board->ModeAs<DailyMode>()->hardMode(), c.refused);
        Guess("beach");
        EXPECT_EQ(board->revealing(), !c.refused);
        EXPECT_EQ(Message(), c.refused ? "Guess must contain R" : "");
        UntilRevealEnds();
    }
}

TEST_F(SettingsScreens, AHardGameIsSavedAsHardAndAnEasyOneAsBefore) {
    for (bool hard : {true, false}) {
        SCOPED_TRACE(hard);
        SetHardMode(hard);
        const Date date{2025, 5, hard ? 1 : 2};
        Play("crane", date);
        Play({"react"});
        const std::string saved = engine.prefs().GetString(GeneratePrefKey(date, "daily", 5));
        EXPECT_EQ(saved.find("\"hardMode\":true") != std::string::npos, hard) << saved;
        // Looks for the bare name, so an easy save that held the field as false would fail as
        // well.
        EXPECT_EQ(saved.find("hardMode") != std::string::npos, hard) << "an easy save keeps the older form";
    }
}

TEST_F(SettingsScreens, AfterAReviveTheClearedGridStartsWithoutLimits) {
    SetHardMode(true);
    Play("crane", {2025, 3, 14});
    // Repeating "react" is allowed in hard mode since it keeps every mark it earned. Six rows
    // without the word lose the game.
    Play({"react", "react", "react", "react", "react", "react"});
    ASSERT_EQ(board->phase(), Phase::Lost);
    board->ReviveGame();
    Play({"beach"});  // would break the lost game's marks
    EXPECT_EQ(board->View().rowIndex, 1);
    // "slate" keeps the A in third place and has the E, so the C is the one letter left to ask
    // for.
    Guess("slate");  // beach showed e and c elsewhere: the revived game is still hard
    EXPECT_EQ(Message(), "Guess must contain C");
    for (int i = 0; i < 5; ++i) board->HandleBackspace();
    Play({"crane"});
    const auto result = LoadResult(engine.prefs(), {2025, 3, 14}, 5, nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->hardMode);
    EXPECT_TRUE(result->revived);
}

// ---- reduced motion ----

struct TileLook {
    Vec3 scale;
    float turn;
    std::string state;
    Color fill;
};

TEST_F(SettingsScreens, ReducedMotionTurnsTheFlipIntoAFadeThatEndsOnTheSameFrame) {
    // Indexed by setting, then frame, then tile: runs[1][0][2] is the third tile on the first
    // frame with reduced motion.
    std::vector<std::vector<TileLook>> runs[2];
    for (int reduced = 0; reduced < 2; ++reduced) {
        engine.prefs().SetInt("SettingReduceMotion", reduced);
        // Each run has its own day, so the second starts on an empty board and does not replay the
        // first.
        Play("crane", {2025, 6, 1 + reduced});
        for (char c : std::string("react")) {
            engine.input().PressKey(KeyForLetter(c));
            engine.Frame();
        }
        // Return is pressed here and not through Guess, which would run a frame of its own that
        // the recording would then lack.
        engine.input().PressKey(Key::Return);
        for (int f = 0; f < 120; ++f) {
            engine.Frame();
            std::vector<TileLook> frame;
            for (Tile* t : board->View().rows[0]->gameObject()->GetComponentsInChildren<Tile>()) {
                const RectTransform* tr = t->transform();
                frame.push_back(
                    {tr->localScale, tr->localEulerAngles.z, t->state ? t->state->name : "", t->fill->color});
            }
            runs[reduced].push_back(frame);
        }
    }
    // The last frame on which something of the kind changed.
    auto lastChange = [](const std::vector<std::vector<TileLook>>& run, bool motion) {
        int last = 0;
        for (size_t f = 1; f < run.size(); ++f)
            for (size_t i = 0; i < run[f].size(); ++i) {
                const TileLook &a = run[f - 1][i], &b = run[f][i];
                const bool changed = motion ? (a.scale != b.scale || a.turn != b.turn) : a.fill != b.fill;
                if (changed) last = static_cast<int>(f);
            }
        return last;
    };
    // Both start outside the expected range of scales, so the first tile seen replaces them.
    float lowest = 2, highest = 0;
    for (const auto& frame : runs[0])
        for (const TileLook& t : frame) {
            lowest = std::min(lowest, t.scale.y);
            highest = std::max(highest, t.scale.y);
        }
    ASSERT_TRUE(lowest < 0.99f || highest > 1.01f) << "with motion the tiles flip";
    for (const auto& frame : runs[1])
        for (const TileLook& t : frame) {
            EXPECT_NEAR(t.scale.x, 1, 1e-4f);
            EXPECT_NEAR(t.scale.y, 1, 1e-4f);
            EXPECT_EQ(t.turn, 0);
        }
    // The two runs are measured by different things: the flip by its movement, the fade by its
    // colours, as a tile with reduced motion never moves.
    const int flipEnds = lastChange(runs[0], true), fadeEnds = lastChange(runs[1], false);
    EXPECT_GT(fadeEnds, 0) << "the colours fade in";
    EXPECT_EQ(fadeEnds, flipEnds) << "the fade ends on the frame the flip would";
    // From then on both show the same.
    for (size_t i = 0; i < runs[0].back().size(); ++i) {
        EXPECT_EQ(runs[0].back()[i].state, runs[1].back()[i].state);
        EXPECT_EQ(runs[0].back()[i].fill, runs[1].back()[i].fill);
        EXPECT_EQ(runs[0].back()[i].scale, runs[1].back()[i].scale);
    }
    // For "react" against "crane" the R is in the word but elsewhere, and the A of the third tile
    // is in place.
    EXPECT_EQ(runs[1].back()[0].state, "wrongSpotState");
    EXPECT_EQ(runs[1].back()[2].state, "correctState");
}

TEST_F(SettingsScreens, ReducedMotionStillsTheRefusalShakeButKeepsItsTiming) {
    for (int reduced = 0; reduced < 2; ++reduced) {
        SCOPED_TRACE(reduced);
        engine.prefs().SetInt("SettingReduceMotion", reduced);
        Play("crane", {2025, 7, 1 + reduced});
        Guess("zzzzz");
        Button* submit = Obj("submitButton")->GetComponent<Button>();
        EXPECT_FALSE(submit->interactable);
        float least = 1;
        int frames = 0;
        // The submit button is disabled during the refusal, so its return marks the end. The limit
        // of 120 frames keeps a button that stays disabled from looping forever.
        while (!submit->interactable && frames < 120) {
            least = std::min(least, board->View().rows[0]->TileAt(0)->transform()->localScale.y);
            engine.Frame();
            ++frames;
        }
        // Checks both ways at once: with reduced motion the tile must stay at exactly 1, and
        // without it the scale must have dipped.
        EXPECT_EQ(reduced == 1, least == 1.0f) << least;
        const Vec3 msgScale = Obj("invalidWordText")->transform()->localScale;
        EXPECT_EQ(reduced == 1, msgScale == Vec3(1)) << "the message pops only with motion";
        engine.RunSeconds(1.5);
        EXPECT_FALSE(Obj("invalidWordText")->activeSelf()) << "and goes after its second either way";
    }
}

}  // namespace
