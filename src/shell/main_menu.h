#pragma once
// The main menu: the coin balance and today's date, the first-run grant, the game modes opened by scene name,
// coins for a rewarded video, the booster shop, the exit panel and the two store links.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class MainMenu : public Behaviour {
public:
    Ref<GameObject> exitPanel;
    /// The menu's main layer, hidden while the exit panel shows.
    Ref<GameObject> mainLayer;
    Ref<Text> coinsLabel;
    /// The daily streak: consecutive days won on their own date, at any length.
    Ref<Text> streakLabel;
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
    /// Today when the menu was created: day of the month (1..31), full month name, year.
    int currentDay = 0;
    std::string currentMonth;
    int currentYear = 0;
    /// Pages the links open, empty for none: this game's store page ("storeLinkAndroid", else "storeLinkIos") and
    /// the maker's other games ("moreGamesLink"). An address on example.invalid names no page.
    std::string moreGamesLink;
    std::string rateUsLink;

    MainMenu();

    /// Shows the stored coin balance on `coinsLabel`.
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

    /// Wires `buyButtons[i]` to BuyItem(i).
    void AssignBuyButtonListeners();
    /// Buys item `index` for `buttonRates[index]` coins when the balance covers it and the player can hold one
    /// more: coins and booster are stored in one flush, and the labels show them. An index without a price is a
    /// programmer's mistake.
    void BuyItem(int index);

    /// Asks the ad service for a rewarded video whose reward is CoinsRewarded.
    void CoinsRewardedVideo();
    /// Adds 15 coins (never past kMaxCount), shows them, plays the bonus sound and shows `rewardedPanel`.
    void CoinsRewarded();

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
    /// Fills `rateUsLink` and `moreGamesLink`, where empty, from the settings; the scene builds a link's button only
    /// when it has a page.
    void ReadLinks();
    /// `url` when it names a page; empty for an empty address or one on example.invalid (the shipped placeholder).
    static std::string PageOrNone(const std::string& url);

    const char* TypeName() const override { return "MainMenu"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    void OpenStorePage(const std::string& url, const char* missingLink);
};

}  // namespace glimra
