// The back key (Escape, the browser's and the phone's back): one press goes back one step. The steps themselves
// (which one takes a press, blocks, buttons), then every screen and panel of the game: back does exactly what a tap
// on that screen's or panel's way back does, and nothing at all under a full-screen ad or the consent popup. Last,
// the exit panel where the game cannot quit.
#include "platform/back.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/ads_manager.h"
#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "core/word_board.h"
#include "daily/daily_mode.h"
#include "endless/endless_mode.h"
#include "levels/level_mode.h"
#include "platform/application.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/sim/sim_ad_network.h"
#include "platform/widgets.h"
#include "scenes.h"
#include "shell/main_menu.h"
#include "store_pages.h"
#include "tap_support.h"

using namespace glimra;
using testing_support::Reachable;
using testing_support::Tap;

namespace {

void PressBackKey(Engine& engine) {
    engine.input().PressKey(Key::Back);
    engine.Frame();
}

// ---- the steps ----

// A shown object with a step that counts its runs under `name`.
GameObject* Counted(GameObject* parent, const std::string& name, std::map<std::string, int>& runs) {
    GameObject* obj = parent->CreateChild(name);
    SetBackStep(obj, [&runs, name] { ++runs[name]; });
    return obj;
}

TEST(BackSteps, TheStepDrawnOnTopTakesThePress) {
    struct Case {
        const char* name;
        std::function<void(GameObject* scene, GameObject* persistent)> hide;  // what the case hides first
        const char* expected;                                                 // the step that runs; "" for none
    };
    const Case cases[] = {
        {"a child above its parent, the later sibling above the earlier", nullptr, "LaterPanel"},
        {"a hidden panel passes the press on",
         [](GameObject* scene, GameObject*) { scene->Find("Screen/LaterPanel")->SetActive(false); }, "EarlierPanel"},
        {"a panel under a hidden parent is not in play",
         [](GameObject* scene, GameObject*) {
             scene->Find("Screen/LaterPanel")->SetActive(false);
             scene->Find("Screen/EarlierPanel")->SetActive(false);
         },
         "Screen"},
        {"the screen's step under no panel",
         [](GameObject* scene, GameObject*) {
             for (const char* p : {"Screen/LaterPanel", "Screen/EarlierPanel"}) scene->Find(p)->SetActive(false);
         },
         "Screen"},
        {"nothing shown, nothing runs", [](GameObject* scene, GameObject*) { scene->Find("Screen")->SetActive(false); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::map<std::string, int> runs;
        GameObject* screen = Counted(engine.sceneRoot(), "Screen", runs);
        Counted(screen, "EarlierPanel", runs);
        Counted(screen, "LaterPanel", runs);
        engine.Awaken(engine.sceneRoot());
        if (c.hide) c.hide(engine.sceneRoot(), engine.persistentRoot());
        PressBackKey(engine);
        int total = 0;
        for (auto& [name, n] : runs) total += n;
        if (*c.expected) {
            EXPECT_EQ(runs[c.expected], 1);
            EXPECT_EQ(total, 1) << "one press, one step";
        } else {
            EXPECT_EQ(total, 0);
        }
    }
}

TEST(BackSteps, WhatSurvivesSceneLoadsLiesAboveTheScene) {
    Engine engine;
    std::map<std::string, int> runs;
    Counted(engine.persistentRoot(), "Popup", runs);
    GameObject* screen = Counted(engine.sceneRoot(), "Screen", runs);
    Counted(screen, "Panel", runs);
    engine.Awaken(engine.sceneRoot());
    engine.Awaken(engine.persistentRoot());
    PressBackKey(engine);
    EXPECT_EQ(runs["Popup"], 1);
    EXPECT_EQ(runs["Panel"], 0);
}

TEST(BackSteps, ABlockAnywhereHoldsEveryPressWhileItShows) {
    Engine engine;
    std::map<std::string, int> runs;
    // The block lies under the panel in draw order: it holds back all the same.
    GameObject* cover = engine.persistentRoot()->CreateChild("Cover");
    BlockBack(cover);
    GameObject* screen = Counted(engine.sceneRoot(), "Screen", runs);
    Counted(screen, "Panel", runs);
    GameObject* roots[] = {engine.persistentRoot(), engine.sceneRoot()};
    engine.Awaken(engine.sceneRoot());
    engine.Awaken(engine.persistentRoot());
    EXPECT_EQ(ActiveBackStep(roots, 2), nullptr);
    PressBackKey(engine);
    EXPECT_EQ(runs["Panel"] + runs["Screen"], 0);

    cover->SetActive(false);
    PressBackKey(engine);
    EXPECT_EQ(runs["Panel"], 1) << "gone, the block holds nothing";
}

TEST(BackSteps, AButtonStepTapsTheButtonAndNothingWhileItCannotBePressed) {
    Engine engine;
    std::map<std::string, int> runs;
    Counted(engine.sceneRoot(), "Screen", runs);
    GameObject* panel = engine.sceneRoot()->CreateChild("Panel");
    GameObject* closeObj = panel->CreateChild("Close");
    closeObj->AddComponent<Image>();
    auto* close = closeObj->AddComponent<Button>();
    int taps = 0;
    close->onClick.AddListener([&taps] { ++taps; });
    close->onClick.AddListener([&taps] { taps += 10; });  // every listener, as a tap runs them
    SetBackButton(panel, "Close");
    auto* group = panel->AddComponent<CanvasGroup>();
    engine.Awaken(engine.sceneRoot());

    PressBackKey(engine);
    EXPECT_EQ(taps, 11);

    // A panel whose way back cannot be taken now keeps the press: the screen behind it does not leave.
    for (auto disable : std::vector<std::function<void(bool)>>{
             [&](bool off) { close->interactable = !off; },
             [&](bool off) { closeObj->SetActive(!off); },
             [&](bool off) { group->interactable = !off; },
         }) {
        disable(true);
        PressBackKey(engine);
        EXPECT_EQ(taps, 11);
        EXPECT_EQ(runs["Screen"], 0);
        disable(false);
    }
}

TEST(BackSteps, EachPressOfAFrameGoesBackOneStepAndASecondSetReplacesTheFirst) {
    Engine engine;
    std::map<std::string, int> runs;
    GameObject* screen = Counted(engine.sceneRoot(), "Screen", runs);
    GameObject* panel = screen->CreateChild("Panel");
    SetBackStep(panel, [&runs] { runs["replaced"] += 1; });
    SetBackStep(panel, [&runs, panel] {
        ++runs["Panel"];
        panel->SetActive(false);
    });
    EXPECT_EQ(panel->GetComponentsInChildren<BackStep>().size(), 1u);
    engine.Awaken(engine.sceneRoot());
    engine.input().PressKey(Key::Back);
    engine.input().PressKey(Key::Back);
    engine.Frame();
    EXPECT_EQ(runs["Panel"], 1);
    EXPECT_EQ(runs["Screen"], 1);
    EXPECT_EQ(runs["replaced"], 0);
}

// ---- the game's screens ----

// The game as the program sets it up, on one day: every scene registered, the services on the persistent root and
// the simulated network filling every ad.
// The open menu scene's menu.
MainMenu* MenuOf(Engine& engine) { return engine.sceneRoot()->GetComponentInChildren<MainMenu>(); }

class Game {
public:
    explicit Game(ConsentDialogState consent) {
        engine.dates().SetToday(kToday);
        SimAdOptions o;
        o.fill = SimAdFill::AlwaysFill;
        o.consent = consent;
        o.startSeconds = 0.1;
        o.loadSeconds = 0.1;
        engine.SetAdSdk(MakeSimAdNetwork(engine, o));
        RegisterGameScenes(engine);
        CreatePersistentServices(engine);
    }

    // The daily challenge of today at five letters, as the calendar picks it.
    std::any PickDaily() {
        engine.prefs().SetInt(kWordLengthKey, 5);
        engine.prefs().SetInt(kActiveYearDayKey, DayOfYear(kToday));
        return DailyPick{kToday, 5, "crane"};
    }

    void Open(const std::string& scene) {
        engine.LoadScene(scene, scene == "DailyGame" ? PickDaily() : std::any());
        engine.RunSeconds(2);  // every board's delayed start-up has run, and the views have loaded
        ASSERT_EQ(engine.activeScene(), scene);
    }

    // The first object named as the path's first part, in the scene and then on the persistent root, and below it
    // the rest of the path ("ExitPanel/Card/QuiteGame").
    GameObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        for (GameObject* root : {engine.sceneRoot(), engine.persistentRoot()}) {
            GameObject* first = root->Find(path.substr(0, slash));
            if (!first) continue;
            return slash == std::string::npos ? first : first->Find(path.substr(slash + 1));
        }
        return nullptr;
    }
    bool Shown(const std::string& path) {
        const GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    void TapOn(const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_TRUE(Reachable(engine, o)) << path << " cannot be tapped";
        Tap(engine, o);
    }

    // Types `word` on the physical keyboard and submits it, the reveal played out.
    void Guess(const std::string& word) {
        for (char c : word) {
            engine.input().PressKey(KeyForLetter(c));
            engine.Frame();
        }
        engine.input().PressKey(Key::Return);
        engine.Frame();
        engine.RunSeconds(2.5);
    }
    // Six valid guesses that are not `word`.
    void Lose(const std::string& word) {
        std::ifstream list(std::filesystem::path(GLIMRA_SOURCE_DIR) / "resources/official_glimra_common.txt");
        int played = 0;
        for (std::string w; played < 6 && std::getline(list, w);) {
            if (w.size() != 5 || w == word) continue;
            Guess(w);
            ++played;
        }
    }
    bool FullscreenAdUp() { return Shown("AdNetwork/AdFullscreen"); }
    // Closes the full-screen test ad that comes with a result, once its countdown has run.
    void CloseFullscreenAd() {
        engine.RunSeconds(1);  // a result's interstitial is asked for a little after the result shows
        if (!FullscreenAdUp()) return;
        engine.RunSeconds(10.5);
        TapOn("AdNetwork/AdFullscreen/AdCloseButton");
        engine.RunSeconds(1);
    }
    void WaitForFullscreenAd() {
        for (int i = 0; i < 180 && !FullscreenAdUp(); ++i) engine.Frame();
        ASSERT_TRUE(FullscreenAdUp());
    }

    // What the player sees and what the game keeps: the scene, every shown object, the store.
    struct Seen {
        std::string scene;
        std::vector<std::string> shown;
        std::map<std::string, std::string> prefs;
    };
    Seen Look() {
        Seen seen;
        seen.scene = engine.activeScene();
        std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
            if (!o->IsAlive() || !o->activeSelf()) return;
            seen.shown.push_back(o->Path());
            for (auto& ch : o->children()) walk(ch.get());
        };
        walk(engine.sceneRoot());
        walk(engine.persistentRoot());
        for (auto& [key, value] : engine.prefs().All())
            seen.prefs[key] = std::visit([](const auto& v) { return testing::PrintToString(v); }, value);
        return seen;
    }

    static constexpr Date kToday{2025, 3, 14};
    Engine engine;
};

WordBoard* LiveDailyBoard() { return glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true); }

struct ScreenCase {
    const char* name;
    const char* scene;
    /// Brings the screen to the state the press meets.
    std::function<void(Game&)> setUp;
    /// The way back a press does the same as; empty: a press does nothing at all.
    const char* wayBack;
    /// The scene after the press, and an object it shows or hides.
    const char* sceneAfter;
    const char* shownAfter;
    const char* hiddenAfter;
    ConsentDialogState consent = ConsentDialogState::DoesNotApply;
};

std::string ScreenCaseName(const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; }
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class BackOnScreens : public testing::TestWithParam<ScreenCase> {
protected:
    // Plays the case on a game of its own, then `press` (the back key, or the tap it stands for), and looks.
    static Game::Seen Run(const ScreenCase& c, bool backKey, std::function<void(Game&)> check = nullptr) {
        Game game(c.consent);
        if (c.consent == ConsentDialogState::DoesNotApply) game.engine.RunSeconds(1);  // the ads are set up
        game.Open(c.scene);
        if (c.setUp) c.setUp(game);
        if (backKey)
            PressBackKey(game.engine);
        else if (*c.wayBack)
            game.TapOn(c.wayBack);
        else
            game.engine.Frame();
        game.engine.RunSeconds(1);  // the scene swapped in and started, the ads settled
        if (check) check(game);
        return game.Look();
    }
};

TEST_P(BackOnScreens, DoesWhatTheWayBackDoes) {
    const ScreenCase& c = GetParam();
    const Game::Seen byKey = Run(c, true, [&c](Game& game) {
        EXPECT_EQ(game.engine.activeScene(), c.sceneAfter);
        if (*c.shownAfter) {
            EXPECT_TRUE(game.Shown(c.shownAfter)) << c.shownAfter;
        }
        if (*c.hiddenAfter) {
            EXPECT_FALSE(game.Shown(c.hiddenAfter)) << c.hiddenAfter;
        }
    });
    const Game::Seen byTap = Run(c, false);
    EXPECT_EQ(byKey.scene, byTap.scene);
    EXPECT_EQ(byKey.shown, byTap.shown);
    EXPECT_EQ(byKey.prefs, byTap.prefs) << "the same save as the way back";
}

const ScreenCase kScreenCases[] = {
    {"MenuOpensTheExitPanel", "MainMenu", nullptr, "MainMenu/Canvas/Links/Quitpanel", "MainMenu", "ExitPanel",
     "MainMenu/Canvas"},
    {"ExitPanelCloses", "MainMenu", [](Game& g) { g.TapOn("MainMenu/Canvas/Links/Quitpanel"); },
     "ExitPanel/Card/MainMenuOn", "MainMenu", "MainMenu/Canvas", "ExitPanel"},
    {"MenuCoinsCardCloses", "MainMenu", [](Game& g) { MenuOf(g.engine)->CoinsRewarded(); },
     "rewardedPanel/Card/CloseRewardedPanel", "MainMenu", "MainMenu/Canvas", "rewardedPanel"},
    {"CalendarGoesToTheMenu", "Calendar", nullptr, "TopBar/BackToMenu", "MainMenu", "MainMenu/Canvas", ""},
    {"YearCalendarGoesToTheCalendar", "YearCalendar", nullptr, "TopBar/BackToCalendar", "Calendar", "CalendarScreen",
     ""},
    {"DailyBoardGoesToTheCalendarWithItsAttempt", "DailyGame",
     [](Game& g) {
         g.Guess("aback");
         for (char c : std::string("cr")) {
             g.engine.input().PressKey(KeyForLetter(c));
             g.engine.Frame();
         }
     },
     "glimraCanvas/Bluring/TopBar/backtodateselection", "Calendar", "CalendarScreen", ""},
    {"DailyHowToPlayCloses", "DailyGame", [](Game& g) { g.TapOn("TopBar/showinstruction"); },
     "glimraCanvas/instructionPanel/hindinstruction", "DailyGame", "glimraCanvas/Bluring", "instructionPanel"},
    {"DailyWinCardGoesToTheCalendar", "DailyGame",
     [](Game& g) {
         g.Guess("crane");
         g.CloseFullscreenAd();
     },
     "glimraCanvas/completeImage/backtodateselection", "Calendar", "CalendarScreen", ""},
    {"DailyFailCardGivesUpTheRevive", "DailyGame",
     [](Game& g) {
         g.Lose("crane");
         g.CloseFullscreenAd();
         ASSERT_TRUE(g.Shown("glimraCanvas/failImage"));
     },
     "glimraCanvas/failImage/backtodateselection", "Calendar", "CalendarScreen", ""},
    {"DailyHintOverTheWinCardClosesFirst", "DailyGame",
     [](Game& g) {
         g.Guess("crane");
         g.CloseFullscreenAd();
         LiveDailyBoard()->ShowHint();
     },
     "glimraCanvas/hintPanel/Hidehint", "DailyGame", "glimraCanvas/completeImage", "hintPanel"},
    {"EndlessBoardGoesToTheMenu", "Endless", nullptr, "EndlessCanvas/Blur/TopBar/switchtosplash", "MainMenu",
     "MainMenu/Canvas", ""},
    {"EndlessHintCloses", "Endless", [](Game& g) { g.TapOn("TopBar/showhint"); }, "EndlessCanvas/hintPanel/Hidehint",
     "Endless", "EndlessCanvas/Blur", "hintPanel"},
    {"EndlessWinCardGoesToTheMenu", "Endless",
     [](Game& g) {
         g.Guess(glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true)->View().word);
         g.CloseFullscreenAd();
         ASSERT_TRUE(g.Shown("EndlessCanvas/completeImage"));
     },
     "EndlessCanvas/completeImage/switchtosplash", "MainMenu", "MainMenu/Canvas", ""},
    {"LevelsBoardGoesToTheMenu", "Levels", nullptr, "LevelsCanvas/blureEffect/TopBar/backtodateselection", "MainMenu",
     "MainMenu/Canvas", ""},
    {"LevelsWinCardGoesToTheMenu", "Levels",
     [](Game& g) {
         g.Guess(glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true)->View().word);
         g.CloseFullscreenAd();
         ASSERT_FALSE(g.Shown("LevelsCanvas/blureEffect/TopBar/backtodateselection")) << "a win hides the way back";
     },
     "LevelsCanvas/completeImage/backtodateselection", "MainMenu", "MainMenu/Canvas", ""},
    {"LevelsFailCardGivesUpTheRevive", "Levels",
     [](Game& g) {
         g.Lose(glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true)->View().word);
         g.CloseFullscreenAd();
         ASSERT_TRUE(g.Shown("LevelsCanvas/failPanel"));
     },
     "LevelsCanvas/failPanel/backtodateselection", "MainMenu", "MainMenu/Canvas", ""},
    {"StatisticsGoesBackWhereItCameFrom", "MainMenu",
     [](Game& g) {
         g.TapOn("MainMenu/Canvas/StatisticsButton");
         g.engine.RunSeconds(1);
         ASSERT_TRUE(g.Shown("StatisticsScreen"));
     },
     "StatisticsScreen/TopBar/BackButton", "MainMenu", "MainMenu/Canvas", ""},
    // Nothing at all happens under a full-screen ad or the consent popup.
    {"CoinVideoIgnoresIt", "MainMenu",
     [](Game& g) {
         g.TapOn("CoinsRewardedVideo");
         g.WaitForFullscreenAd();
     },
     "", "MainMenu", "AdNetwork/AdFullscreen", "ExitPanel"},
    {"InterstitialOverABoardIgnoresIt", "Endless",
     [](Game& g) {
         ads::ShowInterstitialWithoutConditions("Inter");
         g.WaitForFullscreenAd();
     },
     "", "Endless", "AdNetwork/AdFullscreen", ""},
    {"AWinCardUnderItsInterstitialIgnoresIt", "DailyGame",
     [](Game& g) {
         g.Guess("crane");
         g.WaitForFullscreenAd();
         ASSERT_TRUE(g.Shown("glimraCanvas/completeImage"));
     },
     "", "DailyGame", "glimraCanvas/completeImage", ""},
    {"ConsentPopupIgnoresIt", "MainMenu", [](Game& g) { ASSERT_TRUE(g.Shown("GDPRCanvasSmart")); }, "", "MainMenu",
     "GDPRCanvasSmart", "ExitPanel", ConsentDialogState::Applies},
};

INSTANTIATE_TEST_SUITE_P(Back, BackOnScreens, testing::ValuesIn(kScreenCases), ScreenCaseName);

TEST(BackOnBoards, IsNoEraseOrLetterToTheBoard) {
    Game game(ConsentDialogState::DoesNotApply);
    game.engine.RunSeconds(1);
    game.Open("DailyGame");
    for (char c : std::string("cr")) {
        game.engine.input().PressKey(KeyForLetter(c));
        game.engine.Frame();
    }
    game.TapOn("TopBar/showinstruction");
    ASSERT_TRUE(game.Shown("instructionPanel"));
    PressBackKey(game.engine);
    EXPECT_FALSE(game.Shown("instructionPanel"));
    WordBoard* board = LiveDailyBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->View().columnIndex, 2);
    EXPECT_EQ(board->ActiveRow()->word().substr(0, 2), "cr");
    EXPECT_EQ(game.engine.activeScene(), "DailyGame");
}

// ---- the exit panel where the game cannot end itself ----

TEST(ExitPanel, OffersQuitOnlyWhereTheGameCanEndItself) {
    for (bool canQuit : {true, false}) {
        SCOPED_TRACE(canQuit ? "a desktop" : "a browser tab");
        Game game(ConsentDialogState::DoesNotApply);
        game.engine.app().canQuit = canQuit;
        game.engine.RunSeconds(1);
        game.Open("MainMenu");
        PressBackKey(game.engine);
        ASSERT_TRUE(game.Shown("ExitPanel"));
        const GameObject* keepPlaying = game.Find("ExitPanel/Card/MainMenuOn");
        EXPECT_TRUE(Reachable(game.engine, keepPlaying));
        EXPECT_EQ(game.Shown("ExitPanel/Card/QuiteGame"), canQuit);
        if (!canQuit) {
            // Alone on the card, the way back into the game sits in its middle.
            EXPECT_EQ(keepPlaying->transform()->anchoredPosition.x, 0);
            MenuOf(game.engine)->QuitGame();
            game.engine.Frame();
            EXPECT_FALSE(game.engine.quitRequested()) << "a tab is not ended from inside";
            PressBackKey(game.engine);
            EXPECT_FALSE(game.Shown("ExitPanel"));
            EXPECT_TRUE(game.Shown("MainMenu/Canvas"));
        } else {
            game.TapOn("ExitPanel/Card/QuiteGame");
            EXPECT_TRUE(game.engine.quitRequested());
        }
    }
}

// In a page the panel offers to leave it, the way the browser's back would; the menu has no Exit there, and back
// still asks. A desktop quits instead and never leaves a page.
TEST(ExitPanel, OffersLeaveWhereTheGameRunsInAPage) {
    for (bool inPage : {true, false}) {
        SCOPED_TRACE(inPage ? "a browser tab" : "a desktop");
        Game game(ConsentDialogState::DoesNotApply);
        auto& device = dynamic_cast<FakeApplication&>(game.engine.app());
        device.canQuit = !inPage;
        device.canLeave = inPage;
        game.engine.RunSeconds(1);
        testing_support::UseStorePages(game.engine);  // a game whose store pages are set shows both links
        game.Open("MainMenu");
        EXPECT_EQ(game.Shown("MainMenu/Canvas/Links/Quitpanel"), !inPage);
        EXPECT_TRUE(Reachable(game.engine, game.Find("MainMenu/Canvas/Links/RateUs")));
        EXPECT_TRUE(Reachable(game.engine, game.Find("MainMenu/Canvas/Links/MoreGames")));
        PressBackKey(game.engine);
        ASSERT_TRUE(game.Shown("ExitPanel"));
        EXPECT_EQ(game.Shown("ExitPanel/Card/LeaveButton"), inPage);
        EXPECT_EQ(game.Shown("ExitPanel/Card/QuiteGame"), !inPage);
        EXPECT_TRUE(Reachable(game.engine, game.Find("ExitPanel/Card/MainMenuOn")));
        if (inPage) {
            EXPECT_TRUE(Reachable(game.engine, game.Find("ExitPanel/Card/LeaveButton")));
            game.TapOn("ExitPanel/Card/LeaveButton");
            EXPECT_EQ(device.pagesLeft, 1);
            EXPECT_FALSE(game.engine.quitRequested());
        } else {
            MenuOf(game.engine)->LeaveGame();
            EXPECT_EQ(device.pagesLeft, 0);
        }
    }
}

}  // namespace
