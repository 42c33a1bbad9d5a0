#pragma once
// The main menu: the coin balance and today's date, the first-run grant, the game modes opened by scene name,
// coins for a rewarded video, the booster shop, the exit panel and the two store links. It also owns
// ActivateScene, the one place that opens the daily game; it registers it as core's daily-game opener, which the
// calendar screens call from their own scenes, after the menu scene has closed.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class MainMenu : public Behaviour {
public:
    /// The registered menu. While the menu scene is open it is that scene's menu; once the scene has closed
    /// it is a stand-in on the persistent root that keeps the scene names, so `instance->ActivateScene()`
    /// works from any scene after the first menu woke. A new menu takes the place over when it wakes.
    static Ref<MainMenu> instance;

    /// Scene names: the daily game, the endless mode, the level mode, the daily-challenge screen.
    std::string Glimra = "DailyGame";
    std::string endlessSceneName = "Endless";
    std::string wordRun = "Levels";
    std::string Calender = "Calendar";

    Ref<Button> dailyWord, endlessButton, backtoselection;
    Ref<GameObject> goalPanel;
    Ref<GameObject> ExitPanel;
    /// The menu's main layer, hidden while the exit panel shows.
    Ref<GameObject> Canvas;
    Ref<Text> UserMoney;
    /// The daily streak: consecutive days won on their own date, at any length.
    Ref<Text> MenuStreak;
    static std::string selectedWord;
    Ref<GameObject> selectionPanel;
    Ref<GameObject> dateSelection;
    std::vector<Ref<Button>> Selection;
    /// Today's day of the month and month name.
    Ref<Text> date;
    Ref<Text> month;

    /// The shop: `buyButtons[i]` sells `buttonRates[i]` coins' worth of `buttonItems[i]`, one booster of the
    /// kind stored under that key ("Boster" or "Boom"); `buttonCounts[i]`, when set, shows how many of it the
    /// player owns.
    std::vector<Ref<Button>> buyButtons;
    std::vector<int> buttonRates;
    std::vector<std::string> buttonItems;
    std::vector<Ref<Text>> buttonCounts;

    Ref<GameObject> rewardedPanel;
    Ref<CanvasGroup> exit;
    float alphavalue = 0;
    static int selectedWordIndex;
    std::string fourLetterWordFile = "fourletter";
    std::string fiveLetterWordFile = "five_letter_word";
    std::string sixLetterWordFile = "six_letter_word";
    std::string sevenLetterWordFile = "seven_letter_word";
    /// Words named by the date-selection log line; nothing fills it, so the line usually names none.
    std::vector<std::string> words;
    /// Today when the menu was created: day of the month (1..31), full month name, year.
    int currentdate = 0;
    std::string currentMonth;
    int currentYear = 0;
    /// Store pages, from the settings "storeLinkAndroid" (the maker's other games) and "storeLinkIos" (this app).
    std::string MoreGame;
    std::string Rateus;

    MainMenu();

    /// Shows the stored coin balance on `UserMoney`.
    void UpdateCoins();
    /// Shows on each of `buttonCounts` the stored count of its shop item.
    void UpdateBoosterCounts();
    /// Shows the current daily streak on `MenuStreak`.
    void UpdateStreak();
    /// Opens the statistics screen, whose back button returns here.
    void OpenStatisticsScreen();
    /// Open the endless mode, the level mode and the daily-challenge screen (at the end of this frame).
    void StartEndlessMode();
    void StartWordRunMode();
    void StartGlimradates();
    /// Opens the daily game scene at the end of this frame; a live daily board is first given a random word.
    /// Works on the stand-in as well, after the menu scene has closed.
    void ActivateScene();

    /// The date-selection panel: shows it and wires `Selection[i]` to OnDateButtonClick(i).
    void Dateselection();
    /// Logs the picked day of the year (`index` 0-based) and the word for it, if any, then opens the daily game.
    void OnDateButtonClick(int index);
    void StoreGeneratedButtons(std::vector<Ref<Button>> generatedButtons);

    /// Wires `buyButtons[i]` to BuyItem(i).
    void AssignBuyButtonListeners();
    /// Buys item `index` for `buttonRates[index]` coins when the balance covers it and the player can hold one
    /// more: coins and booster are stored in one flush, and the labels show them. An index without a price is a
    /// programmer's mistake.
    void BuyItem(int index);

    /// Asks the ad service for a rewarded video whose reward is CoinsRewarded.
    void CoinsRewardedVideo();
    /// Adds 15 coins (never past kMaxCount), shows them and shows `rewardedPanel`.
    void CoinsRewarded();

    void GoalPanel();
    void GoalPaneloff();
    void backselection();
    /// The exit panel with the MREC over a hidden main layer; MainMenuOn undoes it and shows the balance and
    /// the booster counts afresh.
    void Quitpanel();
    void MainMenuOn();
    /// Ends the program; nothing where the device cannot end it (Application::canQuit).
    void QuiteGame();
    /// Open the store pages `MoreGame` and `Rateus`; when a page cannot be opened the player is told in a toast.
    void MoreGames();
    void RateUs();

    /// True for the persistent stand-in that keeps `instance` usable after the menu scene closed.
    bool standIn() const { return standIn_; }

    const char* TypeName() const override { return "MainMenu"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OpenStorePage(const std::string& url, const char* missingLink);
    bool standIn_ = false;
};

}  // namespace glimra
