/*
 * Runs the main menu's logic: it shows the coin balance, booster counts, date and streak, sells
 * boosters, pays for a rewarded video and opens the other screens. The preference store holds the
 * balance and the counts; the labels are copies, so code that changes a stored value calls the
 * matching Update method afterwards. The scene builder fills the public fields and the parallel
 * shop lists, then wires the buy buttons. Start runs the first-run grant before it draws any
 * number. Widget fields may be empty, so they are tested before use.
 */
#include "shell/main_menu.h"

#include <cassert>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads.h"
#include "core/economy.h"
#include "core/record.h"
#include "core/scene_names.h"
#include "platform/application.h"
#include "platform/dates.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "shell/sound_manager.h"
#include "shell/toast_manager.h"

namespace glimra {

namespace {

// The scene builder writes this amount as the literal text "+15" on the video button and on the
// reward card, so all three must change together.
constexpr int kVideoCoins = 15;

}  // namespace

// The date is read here and not in Start because the scene builder puts currentMonth and
// currentDay on the calendar page right after adding the component. One Today() call feeds all
// three fields, so they cannot straddle midnight.
MainMenu::MainMenu() {
    const Dates& dates = engine().dates();
    const Date today = dates.Today();
    currentDay = today.day;
    currentMonth = dates.Format(today, "MMMM");
    currentYear = today.year;
}

void MainMenu::Start() {
    if (month) month->text = currentMonth;
    if (date) date->text = std::to_string(currentDay);

    PrefStore& prefs = engine().prefs();
    // The grant sets the balance rather than adding to it, so it cannot pass kMaxCount.
    GrantFirstRun(prefs, FirstRunGrant::Coins);
    // The labels are filled only after the grant above, so a new player sees the granted coins at
    // once.
    ads::ShowBanner();
    UpdateCoins();
    UpdateBoosterCounts();
    UpdateStreak();
    engine().log().Info("Cureent level :" + std::to_string(prefs.GetInt("LevelCurrent")));

    ReadLinks();
}

// The scene builder calls this before Start does, to decide which link buttons exist; the second
// call leaves filled links alone. A placeholder Android address comes back empty from PageOrNone,
// so the iOS one is then tried.
void MainMenu::ReadLinks() {
    const Settings& settings = engine().settings();
    if (moreGamesLink.empty()) moreGamesLink = PageOrNone(settings.GetString("moreGamesLink"));
    if (rateUsLink.empty()) rateUsLink = PageOrNone(settings.GetString("storeLinkAndroid"));
    if (rateUsLink.empty()) rateUsLink = PageOrNone(settings.GetString("storeLinkIos"));
}

std::string MainMenu::PageOrNone(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    std::string host = url.substr(from, url.find_first_of(":/?#", from) - from);
    // Host names ignore case. The cast to unsigned char is needed because tolower is undefined for
    // negative char values.
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool placeholder = host == "example.invalid" || host.ends_with(".example.invalid");
    return host.empty() || placeholder ? std::string() : url;
}

void MainMenu::UpdateCoins() {
    if (coinsLabel) coinsLabel->text = std::to_string(StoredCoins(engine().prefs()));
}

void MainMenu::UpdateBoosterCounts() {
    const PrefStore& prefs = engine().prefs();
    // Stops at the shorter list, so a label without an item is left as it is.
    for (size_t i = 0; i < buttonCounts.size() && i < buttonItems.size(); ++i)
        if (Text* label = buttonCounts[i].get()) label->text = "Owned: " + std::to_string(prefs.GetInt(buttonItems[i]));
}

void MainMenu::UpdateStreak() {
    if (!streakLabel) return;
    const int streak = LoadCurrentStreak(engine().prefs(), engine().dates().Today(), &engine().log());
    streakLabel->text = streak == 1 ? "Streak: 1 day" : "Streak: " + std::to_string(streak) + " days";
}

void MainMenu::OpenStatisticsScreen() { OpenStatistics(engine().activeScene()); }

void MainMenu::StartEndlessMode() { engine().LoadScene(kEndlessSceneName); }
void MainMenu::StartLevelsMode() { engine().LoadScene(kLevelsSceneName); }
void MainMenu::OpenDailyChallengeScreen() { engine().LoadScene(kCalendarSceneName); }

void MainMenu::AssignBuyButtonListeners() {
    for (size_t i = 0; i < buyButtons.size(); ++i) {
        if (!buyButtons[i]) continue;
        // The index is captured by value, since the loop variable is gone when a press arrives;
        // the Ref is tested in case the menu is gone too.
        buyButtons[i]->onClick.AddListener([menu = Ref<MainMenu>(this), index = static_cast<int>(i)] {
            if (menu) menu->BuyItem(index);
        });
    }
}

void MainMenu::BuyItem(int index) {
    assert(index >= 0 && static_cast<size_t>(index) < buttonRates.size() && "no price for this item");
    assert(static_cast<size_t>(index) < buttonItems.size() && "an item must grant something");
    // Repeats the asserts for builds that compile them out, so a bad index buys nothing.
    if (index < 0 || static_cast<size_t>(index) >= buttonRates.size() ||
        static_cast<size_t>(index) >= buttonItems.size())
        return;

    PrefStore& prefs = engine().prefs();
    const int balance = StoredCoins(prefs);
    const int price = buttonRates[index];
    if (balance < price) {
        engine().log().Info("Not enough coins to buy this item.");
        if (ToastManager* toast = ToastService())
            toast->ShowToast("Not enough coins", ToastManager::MessageType::Error);
        return;
    }
    const std::string& item = buttonItems[index];
    if (prefs.GetInt(item) >= kMaxCount) {
        // One more would be lost to the cap: the coins stay with the player.
        engine().log().Info("The player holds as many of " + item + " as can be kept; nothing bought.");
        if (ToastManager* toast = ToastService())
            toast->ShowToast("You cannot hold any more of this booster", ToastManager::MessageType::Warning);
        return;
    }
    // The price check above keeps this from going below zero: a balance of 100 and a price of 30
    // leave 70.
    const int remaining = SaturatingAdd(balance, -price);
    prefs.SetInt(kCoinsKey, remaining);
    AddToStored(prefs, item, 1);
    // Coins and booster in one flush: a crash never keeps the one without the other.
    prefs.Save();
    UpdateCoins();
    UpdateBoosterCounts();
    engine().log().Info("Item bought, cost: " + std::to_string(price) +
                        " coins. Remaining coins: " + std::to_string(remaining));
    if (ToastManager* toast = ToastService())
        toast->ShowToast(item == kRevealBoosterKey ? "Reveal-a-letter booster bought" : "Remove-letters booster bought",
                         ToastManager::MessageType::Simple);
}

void MainMenu::CoinsRewardedVideo() {
    const bool asked = ads::ShowRewardedAd([menu = Ref<MainMenu>(this)] {
        if (menu) {
            menu->CoinsRewarded();
            return;
        }
        // The player earned the coins even if the menu closed while the video played.
        AddToStored(engine().prefs(), kCoinsKey, kVideoCoins);
    });
    if (!asked) engine().log().Warning("No ad service: the coin video cannot be shown");
}

void MainMenu::CoinsRewarded() {
    // Stored first, because UpdateCoins reads the balance back from the store.
    AddToStored(engine().prefs(), kCoinsKey, kVideoCoins);
    UpdateCoins();
    if (SoundManager* sound = SoundService()) sound->PlayEffect(sound->bonus.get());
    if (rewardedPanel) rewardedPanel->SetActive(true);
}

void MainMenu::ShowExitPanel() {
    if (exitPanel) exitPanel->SetActive(true);
    ads::ShowMRec();
    // The exit panel is built beside the main layer, not inside it, so it stays visible when the
    // layer is hidden.
    if (mainLayer) mainLayer->SetActive(false);
}

void MainMenu::HideExitPanel() {
    if (exitPanel) exitPanel->SetActive(false);
    if (mainLayer) mainLayer->SetActive(true);
    ads::HideMRec();
    UpdateCoins();
    UpdateBoosterCounts();
}

void MainMenu::QuitGame() {
    // Where the game cannot end itself (a browser tab) it goes on; the exit panel offers no Quit there.
    if (!engine().app().canQuit) return;
    engine().Quit();
}

void MainMenu::LeaveGame() {
    if (!engine().app().canLeave) return;
    // What the game wrote reaches the disk before the page goes.
    engine().prefs().Save();
    engine().app().LeavePage();
}

void MainMenu::MoreGames() {
    OpenStorePage(moreGamesLink, "No store link for more games (setting \"storeLinkAndroid\")");
}

void MainMenu::RateUs() { OpenStorePage(rateUsLink, "No store link for rating the game (setting \"storeLinkIos\")"); }

// An empty address is logged with missingLink; both that case and a refused OpenURL fall through
// to the toast.
void MainMenu::OpenStorePage(const std::string& url, const char* missingLink) {
    if (url.empty()) {
        engine().log().Warning(missingLink);
    } else if (engine().app().OpenURL(url)) {
        return;
    }
    // The press must not go unanswered: no browser, no link, or the device refused.
    if (ToastManager* toast = ToastService())
        toast->ShowToast("The page could not be opened", ToastManager::MessageType::Error);
}

void MainMenu::DumpFields(nlohmann::json& out) const {
    out["Glimra"] = kDailyGameSceneName;
    out["Calender"] = kCalendarSceneName;
    out["currentdate"] = currentDay;
    out["currentMonth"] = currentMonth;
}

}  // namespace glimra
