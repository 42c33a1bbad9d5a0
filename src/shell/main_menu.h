#pragma once
// The main menu: the coin balance and today's date, the first-run grant, the game modes opened by scene name,
// coins for a rewarded video, the booster shop, the exit panel and the two store links. The daily game opens
// through core's daily-game opener, which the program registers.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class MainMenu : public Behaviour {
public:
    /// Scene names: the daily game, the endless mode, the level mode, the daily-challenge screen.
    std::string dailyGameSceneName = "DailyGame";
    std::string endlessSceneName = "Endless";
    std::string levelsSceneName = "Levels";
    std::string calendarSceneName = "Calendar";

    Ref<Button> dailyWord, endlessButton, backToSelection;
    Ref<GameObject> goalPanel;
    Ref<GameObject> exitPanel;
    /// The menu's main layer, hidden while the exit panel shows.
    Ref<GameObject> mainLayer;
    Ref<Text> UserMoney;
    /// The daily streak: consecutive days won on their own date, at any length.
    Ref<Text> streakLabel;
    Ref<GameObject> selectionPanel;
    Ref<GameObject> dateSelection;
    std::vector<Ref<Button>> dateButtons;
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
    /// The day of the year (0-based) last picked on the date-selection panel.
    int pickedDayIndex = 0;
    /// Words named by the date-selection log line; nothing fills it, so the line usually names none.
    std::vector<std::string> words;
    /// Today when the menu was created: day of the month (1..31), full month name, year.
    int currentDay = 0;
    std::string currentMonth;
    int currentYear = 0;
    /// Store pages, from the settings "storeLinkAndroid" (the maker's other games) and "storeLinkIos" (this app).
    std::string moreGamesLink;
    std::string rateUsLink;

    MainMenu();

    /// Shows the stored coin balance on `UserMoney`.
    void UpdateCoins();
    /// Shows on each of `buttonCounts` the stored count of its shop item.
    void UpdateBoosterCounts();
    /// Shows the current daily streak on `streakLabel`.
    void UpdateStreak();
    /// Opens the statistics screen, whose back button returns here.
    void OpenStatisticsScreen();
    /// Open the endless mode, the level mode and the daily-challenge screen (at the end of this frame).
    void StartEndlessMode();
    void StartLevelsMode();
    void OpenDailyChallengeScreen();
    /// Opens the daily game (at the end of this frame) on day `dayOfYear` (1-based) of this year at the stored
    /// word length, with that day's own word.
    void OpenDailyGameOn(int dayOfYear);

    /// The date-selection panel: shows it and wires `dateButtons[i]` to OnDateButtonClick(i).
    void ShowDateSelection();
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

    void ShowGoalPanel();
    void HideGoalPanel();
    void BackToSelection();
    /// The exit panel with the MREC over a hidden main layer; HideExitPanel undoes it and shows the balance and
    /// the booster counts afresh.
    void ShowExitPanel();
    void HideExitPanel();
    /// Ends the program; nothing where the device cannot end it (Application::canQuit).
    void QuitGame();
    /// Leaves the game's page as the browser's back would; nothing where the device has no page to leave
    /// (Application::canLeave).
    void LeaveGame();
    /// Open the store pages `moreGamesLink` and `rateUsLink`; when a page cannot be opened the player is told in a
    /// toast.
    void MoreGames();
    void RateUs();

    const char* TypeName() const override { return "MainMenu"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    void OpenStorePage(const std::string& url, const char* missingLink);
};

}  // namespace glimra
