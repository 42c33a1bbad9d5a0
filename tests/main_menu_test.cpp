// The main menu: the first-run grant, the shop, the coin video, the scenes it opens (the daily game with the day
// picked) and the exit panel.
#include "shell/main_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ad_sdk_fake.h"
#include "ads/ads_manager.h"
#include "core/economy.h"
#include "platform/application.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "platform/widgets.h"
#include "shell/menu_scene.h"
#include "shell/services_builder.h"
#include "shell/toast_manager.h"
#include "store_pages.h"

using namespace glimra;

namespace {

// A memory store that remembers what it held at each Save, so a test can tell which writes shared a flush.
class FlushRecordingStore : public PrefStore {
public:
    // Holds the actual values; this class forwards to it and adds nothing but the snapshots taken
    // in Save.
    std::unique_ptr<PrefStore> inner = MakeMemoryPrefStore();
    std::vector<std::map<std::string, PrefValue>> flushes;

    // Default arguments are picked by the static type of the caller's pointer, so they are needed
    // here for calls through a FlushRecordingStore pointer that leave out `def`.
    int32_t GetInt(std::string_view key, int32_t def = 0) const override { return inner->GetInt(key, def); }
    float GetFloat(std::string_view key, float def = 0) const override { return inner->GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def = "") const override {
        return inner->GetString(key, def);
    }
    void SetInt(std::string_view key, int32_t value) override { inner->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { inner->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner->SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner->HasKey(key); }
    void DeleteKey(std::string_view key) override { inner->DeleteKey(key); }
    std::map<std::string, PrefValue> All() const override { return inner->All(); }
    bool Save() override {
        // The snapshot is taken before the inner Save, while Dirty still speaks of the unsaved
        // writes. A Save with nothing to write adds no entry, so the size of `flushes` counts only
        // saves that carried a change.
        if (inner->Dirty()) flushes.push_back(inner->All());
        return inner->Save();
    }
    bool Dirty() const override { return inner->Dirty(); }
};

// A scene of one object named after the scene, so a test sees which one is open.
void MarkerScene(GameObject* root, const std::string& name) { root->CreateChild(name + "Marker"); }

class MainMenuTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in the order they are declared, so `engine` must stay above this
    // line. The pointer is borrowed from the engine.
    CaptureSink* log = engine.logCapture();

    void SetUp() override {
        // A fixed day makes the date labels predictable whatever the clock says.
        engine.dates().SetToday(Date{2025, 3, 5});
        engine.RegisterScene("MainMenu", BuildMainMenuScene);
        for (const char* name : {"Calendar", "DailyGame", "Endless", "Levels"})
            engine.RegisterScene(name, [name](GameObject* root) { MarkerScene(root, name); });
    }

    // Opens the menu scene and runs its start-up.
    MainMenu* OpenMenu() {
        // Loading replaces the open scene and the menu in it, so a test that opens the menu again
        // must use the newly returned pointer. The two frames let the start-up work finish before
        // anything is checked.
        engine.LoadScene("MainMenu");
        engine.RunFrames(2);
        return engine.sceneRoot()->GetComponentInChildren<MainMenu>(true);
    }
    // An object by name, or by a name followed by a path below it ("Shop/Price").
    GameObject* Find(const std::string& path) {
        // With no slash, `slash` is npos and substr yields the whole path.
        // "buyButtons_0/Price/Amount" is first looked up as "buyButtons_0" from the scene root,
        // then as "Price/Amount" below the object found; null comes back if either step fails.
        const size_t slash = path.find('/');
        GameObject* first = engine.sceneRoot()->Find(path.substr(0, slash));
        if (!first || slash == std::string::npos) return first;
        return first->Find(path.substr(slash + 1));
    }
    // Fires the button's event directly, with no tap position involved. The ASSERT leaves only
    // this helper when the object is missing, so the calling test carries on after the failure.
    void Click(const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<Button>()->onClick.Invoke();
    }
    // The service sits on the persistent root so that it outlives scene loads. It is awakened by
    // hand because no scene load does it, and the tests that use it add it before they open the
    // menu.
    AdsManager* AddAdService() {
        GameObject* obj = engine.persistentRoot()->CreateChild("AdsManager");
        auto* ads = obj->AddComponent<AdsManager>();
        engine.Awaken(obj);
        return ads;
    }
    // Reads the store afresh on each call, so it also follows a store put in later with SetPrefs.
    // An absent balance reads as 0.
    int Coins() { return engine.prefs().GetInt("TotalCoins"); }
    static std::string ReadShippedSettings() {
        std::ifstream in(std::filesystem::path(GLIMRA_SOURCE_DIR) / "resources/settings.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void TearDown() override {
        std::error_code ignored;
        // Tests that never set `scratchDir` leave it empty and nothing is removed. The error code
        // keeps a failed removal from throwing during teardown.
        if (!scratchDir.empty()) std::filesystem::remove_all(scratchDir, ignored);
    }
    // A folder of the test's own under the temp folder, removed when the test ends.
    std::filesystem::path scratchDir;
};

}  // namespace

// "FixedCoins" marks that the grant has been made. The first opening finds it absent, stores 100
// coins and sets it to 1; the second finds it set and leaves the 37 coins alone.
TEST_F(MainMenuTest, FirstRunGrantsOneHundredCoinsOnceAndShowsToday) {
    MainMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(engine.prefs().GetInt("FixedCoins"), 1);
    EXPECT_EQ(menu->coinsLabel->text, "100");
    EXPECT_EQ(menu->date->text, "5");
    EXPECT_EQ(menu->month->text, "March");
    EXPECT_EQ(menu->currentYear, 2025);
    // The number in this line is the stored "LevelCurrent", which is 0 here because nothing has
    // been stored yet.
    EXPECT_TRUE(log->Has(LogLevel::Info, "Cureent level :0"));

    // A later launch keeps what the player has.
    engine.prefs().SetInt("TotalCoins", 37);
    engine.prefs().SetInt("LevelCurrent", 4);
    menu = OpenMenu();
    EXPECT_EQ(Coins(), 37);
    EXPECT_EQ(menu->coinsLabel->text, "37");
    EXPECT_TRUE(log->Has(LogLevel::Info, "Cureent level :4"));
}

// The grant sets the balance instead of adding to it: 5 coins become 100, not 105.
TEST_F(MainMenuTest, FirstRunReplacesAnyBalanceBeforeTheGrant) {
    engine.prefs().SetInt("TotalCoins", 5);
    OpenMenu();
    EXPECT_EQ(Coins(), 100);
}

TEST_F(MainMenuTest, BuyItemTakesThePriceOnlyWhenTheBalanceCoversIt) {
    // Prices are 15 throughout, so balances of 15 and 14 test both sides of the limit: an exact
    // match buys and leaves 0, one coin less is refused and changes nothing.
    struct Case {
        int balance;
        const char* item;
        bool bought;
        int coinsAfter;
        const char* line;
    };
    const Case cases[] = {
        {15, "Boster", true, 0, "Item bought, cost: 15 coins. Remaining coins: 0"},
        {15, "Boom", true, 0, "Item bought, cost: 15 coins. Remaining coins: 0"},
        {14, "Boster", false, 14, "Not enough coins to buy this item."},
        {40, "Boom", true, 25, "Item bought, cost: 15 coins. Remaining coins: 25"},
    };
    auto owned = std::make_unique<FlushRecordingStore>();
    // The engine takes ownership in SetPrefs, so this pointer is kept for looking at the flushes.
    // The store is swapped before the menu opens, so that the menu starts on it.
    FlushRecordingStore* store = owned.get();
    engine.SetPrefs(std::move(owned));
    // Marks the first-run grant as done, so that opening the menu does not write 100 coins.
    store->SetInt("FixedCoins", 1);
    MainMenu* menu = OpenMenu();
    // BuyItem takes its price and its item from the same index of two lists. This leaves one price
    // at index 0, and each case puts its own item beside it.
    menu->buttonRates = {15};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " " + c.item);
        menu->buttonItems = {c.item};
        store->SetInt("TotalCoins", c.balance);
        store->SetInt(c.item, 2);
        // Flushes the case's own set-up first; otherwise those writes would still be pending and
        // would blur what the purchase itself saved.
        store->Save();
        const size_t flushesBefore = store->flushes.size();
        // The first two cases log the same sentence, so a line left from one would satisfy the
        // check of the next.
        log->lines.clear();

        menu->BuyItem(0);

        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(store->GetInt(c.item), c.bought ? 3 : 2);
        EXPECT_TRUE(log->Has(LogLevel::Info, c.line));
        EXPECT_EQ(menu->coinsLabel->text, std::to_string(c.bought ? c.coinsAfter : 100))
            << "the label follows a purchase only";
        if (c.bought) {
            // ASSERT rather than EXPECT, because the next line reads the last snapshot and the
            // vector could be empty. A single flush holding both values means that coins cannot be
            // saved as spent without the booster being saved too.
            ASSERT_EQ(store->flushes.size(), flushesBefore + 1) << "one flush for the purchase";
            const auto& flushed = store->flushes.back();
            EXPECT_EQ(std::get<int32_t>(flushed.at("TotalCoins")), c.coinsAfter);
            EXPECT_EQ(std::get<int32_t>(flushed.at(c.item)), 3) << "the booster goes out with the coins";
        } else {
            EXPECT_EQ(store->flushes.size(), flushesBefore);
        }
        // Puts a known text back, so that a refused purchase can be seen to leave the label
        // untouched: after the case with 14 coins it must still read "100".
        menu->coinsLabel->text = "100";
    }
}

TEST_F(MainMenuTest, TheShopSellsEachBoosterAtThePriceOnItsButton) {
    MainMenu* menu = OpenMenu();
    ASSERT_EQ(menu->buyButtons.size(), 2u);
    ASSERT_EQ(menu->buttonRates.size(), 2u);
    const std::vector<std::string> expected = {"Boster", "Boom"};
    EXPECT_EQ(menu->buttonItems, expected);
    // The boards' prices: a reveal costs 70 coins and a removal 50, in the shop as on the board.
    EXPECT_EQ(menu->buttonRates, (std::vector<int>{kRevealPrice, kRemovePrice}));
    // The numbers are pinned beside the constants, so a changed kRevealPrice or kRemovePrice fails
    // here even though shop and board still agree.
    EXPECT_EQ(menu->buttonRates, (std::vector<int>{70, 50}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "buyButtons_" + std::to_string(i);
        EXPECT_EQ(menu->buyButtons[i]->gameObject()->name, name);
        GameObject* amount = Find(name + "/Price/Amount");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->GetComponent<Text>()->text, std::to_string(menu->buttonRates[i]));
        EXPECT_GT(menu->buttonRates[i], 0);

        // From 200 coins the first button must leave 130 and the second 150, which ties the coins
        // taken to the price written on that button.
        engine.prefs().SetInt("TotalCoins", 200);
        const int boostersBefore = engine.prefs().GetInt(expected[i]);
        Click(name);
        EXPECT_EQ(Coins(), 200 - menu->buttonRates[i]);
        EXPECT_EQ(engine.prefs().GetInt(expected[i]), boostersBefore + 1);
        EXPECT_EQ(engine.prefs().GetInt(expected[1 - i]), 0) << "only the item bought";
        // Cleared for the next round, which expects the other item's count to be 0; without this
        // the booster bought at index 0 would fail the check at index 1.
        engine.prefs().SetInt(expected[i], 0);
    }
}

TEST_F(MainMenuTest, ACompletedCoinVideoAddsFifteenAndShowsThePanel) {
    auto owned = std::make_unique<AdSdkFake>();
    AdSdkFake* sdk = owned.get();
    // The fake is installed before the ad service and the menu are created, so both start with it
    // in place. `sdk` stays usable because the engine keeps the object alive.
    engine.SetAdSdk(std::move(owned));
    AdsManager* ads = AddAdService();
    MainMenu* menu = OpenMenu();
    // The rewarded handlers are attached once the SDK has answered and consent is settled.
    sdk->FinishInitialisation(ConsentDialogState::DoesNotApply, "US");
    const std::string unit = ads->rewardedAdUnitId;
    ASSERT_FALSE(menu->rewardedPanel->activeSelf());

    // No ad ready: nothing is shown and nothing earned.
    Click("CoinsRewardedVideo");
    // The fake records its calls as text, so the format and the unit must match this string
    // exactly to be counted.
    EXPECT_EQ(sdk->Count("ShowAd(Rewarded, " + unit + ")"), 0);
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(menu->rewardedPanel->activeSelf());

    sdk->SetReady(AdFormat::Rewarded, unit, true);
    Click("CoinsRewardedVideo");
    EXPECT_EQ(sdk->Count("ShowAd(Rewarded, " + unit + ")"), 1);
    // Closing and rewarding are separate events. The close alone leaves 100 coins; the grant that
    // follows adds 15, updates the label and opens the panel.
    sdk->UserClosesAd(AdFormat::Rewarded, unit);
    EXPECT_EQ(Coins(), 100) << "closing early earns nothing";
    sdk->GrantReward(unit);
    EXPECT_EQ(Coins(), 115);
    EXPECT_EQ(menu->coinsLabel->text, "115");
    EXPECT_TRUE(menu->rewardedPanel->activeInHierarchy());

    Click("rewardedPanel/Card/CloseRewardedPanel");
    EXPECT_FALSE(menu->rewardedPanel->activeSelf());
}

TEST_F(MainMenuTest, TheMenuLivesWithItsSceneAndLeavesNothingBehind) {
    // A Ref turns false once its object is destroyed, so it can be tested after the scene change,
    // where a raw pointer would dangle.
    const Ref<MainMenu> menu = OpenMenu();
    ASSERT_TRUE(menu);
    engine.LoadScene("Calendar");
    engine.RunFrames(1);
    ASSERT_NE(Find("CalendarMarker"), nullptr);
    EXPECT_FALSE(menu) << "gone with its scene";
    // Objects on the persistent root survive scene loads, so a menu that had placed itself there
    // would show up in this search.
    EXPECT_TRUE(engine.persistentRoot()->GetComponentsInChildren<MainMenu>().empty());
}

TEST_F(MainMenuTest, ModeButtonsOpenTheirScenesByName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"selectionPanel/dailyWord", "Calendar"},
        {"selectionPanel/endlessButton", "Endless"},
        {"selectionPanel/StartWordRunMode", "Levels"},
    };
    for (const auto& [button, scene] : cases) {
        SCOPED_TRACE(button);
        // Each pass opens the menu again, because the previous click has left another scene open.
        OpenMenu();
        Click(button);
        engine.RunFrames(2);
        EXPECT_EQ(engine.activeScene(), scene);
    }
}

TEST_F(MainMenuTest, ExitPanelSwapsWithTheMenuAndCarriesTheMRec) {
    AdsManager* ads = AddAdService();
    MainMenu* menu = OpenMenu();
    EXPECT_FALSE(menu->exitPanel->activeSelf());
    Click("Canvas/Links/Quitpanel");
    EXPECT_TRUE(menu->exitPanel->activeInHierarchy());
    EXPECT_FALSE(menu->mainLayer->activeSelf());
    EXPECT_TRUE(ads->isMRecShowing);

    Click("ExitPanel/Card/MainMenuOn");
    EXPECT_FALSE(menu->exitPanel->activeSelf());
    EXPECT_TRUE(menu->mainLayer->activeSelf());
    EXPECT_FALSE(ads->isMRecShowing);

    // The second round goes through the panel again to reach its quit button. The engine only
    // notes the request, so the test can read it and run on.
    Click("Canvas/Links/Quitpanel");
    Click("ExitPanel/Card/QuiteGame");
    EXPECT_TRUE(engine.quitRequested());
}

// No AdsManager is created here, so both the exit panel's banner calls and the video button must
// cope without one. The balance stays at the 100 coins of the first-run grant.
TEST_F(MainMenuTest, WithoutAnAdServiceTheMenuStillStartsAndOpensItsPanels) {
    MainMenu* menu = OpenMenu();
    menu->ShowExitPanel();
    EXPECT_TRUE(menu->exitPanel->activeSelf());
    menu->HideExitPanel();
    menu->CoinsRewardedVideo();
    EXPECT_EQ(Coins(), 100);
}

TEST_F(MainMenuTest, StoreLinksOpenTheConfiguredPages) {
    scratchDir = std::filesystem::path(::testing::TempDir()) / ("main_menu_links_" + std::to_string(getpid()));
    // A reference to the fixture's member, so TearDown knows which folder to remove.
    const std::filesystem::path& dir = scratchDir;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json")
        << R"({"moreGamesLink": "https://store.example/dev", "storeLinkAndroid": "https://store.example/app"})";
    // The settings go in before the menu opens, since the menu takes its links from them. The
    // second path names a file that is not there, so the values come from the first one alone.
    engine.SetSettings(std::make_unique<Settings>(
        Settings::Load((dir / "settings.json").string(), (dir / "none.json").string(), &engine.log())));
    OpenMenu();
    Click("Canvas/Links/MoreGames");
    Click("Canvas/Links/RateUs");
    // Casting to a reference throws if the engine's application is not the fake one, so a wrong
    // set-up fails here instead of passing a null pointer on.
    auto& app = dynamic_cast<FakeApplication&>(engine.app());
    const std::vector<std::string> expected = {"https://store.example/dev", "https://store.example/app"};
    EXPECT_EQ(app.openedUrls, expected);
}

TEST_F(MainMenuTest, ALinkShowsOnlyWhereItsPageIsSetAndTheShownOnesStandCentred) {
    struct Case {
        const char* name;
        std::string settings;
        bool canQuit;
        std::vector<std::string> shown;  // left to right
        std::string rateUs;              // the page "Rate us" opens
    };
    const std::string shipped = ReadShippedSettings();
    // "Rate us" takes the Android page when it is usable and the iOS page otherwise. A page counts
    // as unset when it is empty or when its host is example.invalid or ends in ".example.invalid",
    // whatever the case of the letters or the port. "notexample.invalid" and
    // "example.invalid.store.example" fit neither form, so their links show.
    const Case cases[] = {
        {"the shipped placeholders", shipped, true, {"Quitpanel"}, ""},
        {"the shipped placeholders in a page", shipped, false, {}, ""},
        {"every page set",
         R"({"storeLinkAndroid": "https://store.example/a", "storeLinkIos": "https://store.example/i",
             "moreGamesLink": "https://store.example/more"})",
         true,
         {"RateUs", "MoreGames", "Quitpanel"},
         "https://store.example/a"},
        {"only the second store",
         R"({"storeLinkAndroid": "", "storeLinkIos": "https://store.example/i"})",
         false,
         {"RateUs"},
         "https://store.example/i"},
        {"only more games", R"({"moreGamesLink": "https://store.example/more"})", false, {"MoreGames"}, ""},
        {"placeholders in any case and under any name",
         R"({"storeLinkAndroid": "https://EXAMPLE.invalid/a", "storeLinkIos": "https://shop.example.invalid:8080/i",
             "moreGamesLink": "https://example.invalid"})",
         true,
         {"Quitpanel"},
         ""},
        {"a name that only ends like the placeholder",
         R"({"storeLinkIos": "https://notexample.invalid/i", "moreGamesLink": "https://example.invalid.store.example"})",
         true,
         {"RateUs", "MoreGames", "Quitpanel"},
         "https://notexample.invalid/i"},
    };
    scratchDir = std::filesystem::path(::testing::TempDir()) / ("main_menu_shown_links_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratchDir);
    auto& app = dynamic_cast<FakeApplication&>(engine.app());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the stream empties the file, so nothing of the previous case's settings remains,
        // and it is closed again before Load reads it.
        std::ofstream(scratchDir / "settings.json") << c.settings;
        engine.SetSettings(std::make_unique<Settings>(Settings::Load(
            (scratchDir / "settings.json").string(), (scratchDir / "none.json").string(), &engine.log())));
        // Set before the menu opens, because whether the quit link shows depends on it.
        app.canQuit = c.canQuit;
        MainMenu* menu = OpenMenu();
        GameObject* row = Find("Canvas/Links");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->activeSelf(), !c.shown.empty()) << "an empty row does not stand in the way";
        // Pairs sort by x first, which gives the names from left to right whatever order the
        // children have in the row.
        std::vector<std::pair<float, std::string>> placed;
        for (const auto& child : row->children())
            if (child->activeSelf()) placed.emplace_back(child->transform()->anchoredPosition.x, child->name);
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> names;
        for (const auto& [x, name] : placed) names.push_back(name);
        EXPECT_EQ(names, c.shown);
        if (!placed.empty()) {
            // The outermost links must mirror each other around 0. For a single link first and
            // last are the same, so its x has to be 0 itself.
            EXPECT_FLOAT_EQ(placed.front().first, -placed.back().first) << "centred in the row";
            for (size_t i = 1; i < placed.size(); ++i)
                EXPECT_GE(placed[i].first - placed[i - 1].first, 300) << "side by side without overlapping";
        }
        EXPECT_EQ(menu->rateUsLink, c.rateUs);
        app.openedUrls.clear();
        if (!c.rateUs.empty()) {
            Click("Canvas/Links/RateUs");
            EXPECT_EQ(app.openedUrls, std::vector<std::string>{c.rateUs});
        }
    }
}

namespace {
TEST_F(MainMenuTest, TheShopSaysWhatHappenedInAToast) {
    CreateToastAndSoundServices(engine);
    engine.prefs().SetInt("FixedCoins", 1);
    MainMenu* menu = OpenMenu();
    ToastManager* toast = ToastService();
    ASSERT_NE(toast, nullptr);
    // Item 0 costs 70 coins: with 0 the purchase is refused, with 500 it goes through. The toast's
    // text is read straight after each call, with no frames run in between.
    engine.prefs().SetInt("TotalCoins", 0);
    menu->BuyItem(0);
    EXPECT_EQ(toast->textMessage->text, "Not enough coins");
    engine.prefs().SetInt("TotalCoins", 500);
    menu->BuyItem(0);
    EXPECT_EQ(toast->textMessage->text, "Reveal-a-letter booster bought");
}
}  // namespace

TEST_F(MainMenuTest, TheShopShowsHowManyOfEachBoosterThePlayerOwns) {
    engine.prefs().SetInt("FixedCoins", 1);
    // Enough for one of each and no more: 130 less 70 leaves 60, less 50 leaves 10, and the last
    // click on the 50-coin item is refused.
    engine.prefs().SetInt("TotalCoins", 130);
    engine.prefs().SetInt("Boster", 3);
    MainMenu* menu = OpenMenu();
    ASSERT_EQ(menu->buttonCounts.size(), 2u);
    // Looks the label up on every call, so it still works after the menu scene has been opened
    // again and the old label is gone.
    auto owned = [&](int i) { return Find("buyButtons_" + std::to_string(i) + "/Owned")->GetComponent<Text>()->text; };
    EXPECT_EQ(menu->buttonCounts[0].get(), Find("buyButtons_0/Owned")->GetComponent<Text>());
    EXPECT_EQ(owned(0), "Owned: 3") << "when the menu shows";
    EXPECT_EQ(owned(1), "Owned: 0") << "none stored reads as none";

    Click("buyButtons_0");
    EXPECT_EQ(owned(0), "Owned: 4") << "after a purchase";
    EXPECT_EQ(Coins(), 60);
    Click("buyButtons_1");
    EXPECT_EQ(owned(1), "Owned: 1");
    EXPECT_EQ(Coins(), 10);
    Click("buyButtons_1");
    EXPECT_EQ(owned(1), "Owned: 1") << "not enough coins: nothing changes";
    EXPECT_EQ(Coins(), 10);

    // Boosters spent on a board show when the player is back in the menu, and after the exit panel.
    engine.prefs().SetInt("Boster", 2);
    menu = OpenMenu();
    EXPECT_EQ(owned(0), "Owned: 2");
    menu->ShowExitPanel();
    // Written straight to the store while the exit panel is up, so the label can only show 7 if
    // HideExitPanel reads the counts again.
    engine.prefs().SetInt("Boom", 7);
    menu->HideExitPanel();
    EXPECT_EQ(owned(1), "Owned: 7");
}

TEST_F(MainMenuTest, CoinsAndBoostersFromTheMenuStopAtTheCap) {
    struct Case {
        const char* what;
        int coins, boosters;
        bool video;  // a watched video, else a purchase of a reveal booster
        int coinsAfter, boostersAfter;
    };
    // A video adds 15 and is cut off at the cap, so kMaxCount - 5 ends at kMaxCount. A purchase at
    // or above the cap is refused before any coins are taken, and a stored count of kMaxCount + 10
    // is left as it is, not trimmed.
    const Case cases[] = {
        {"a video near the cap", kMaxCount - 5, 0, true, kMaxCount, 0},
        {"a video at the cap", kMaxCount, 0, true, kMaxCount, 0},
        {"a video below the cap", 100, 0, true, 115, 0},
        {"one booster short of the cap", 500, kMaxCount - 1, false, 500 - kRevealPrice, kMaxCount},
        {"boosters at the cap: the coins stay", 500, kMaxCount, false, 500, kMaxCount},
        {"a stored count past the cap", 500, kMaxCount + 10, false, 500, kMaxCount + 10},
    };
    CreateToastAndSoundServices(engine);
    engine.prefs().SetInt("FixedCoins", 1);
    MainMenu* menu = OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.prefs().SetInt("TotalCoins", c.coins);
        engine.prefs().SetInt("Boster", c.boosters);
        if (c.video)
            menu->CoinsRewarded();
        else
            menu->BuyItem(0);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(engine.prefs().GetInt("Boster"), c.boostersAfter);
        // A purchase that leaves the coins unchanged is a refused one, and must say so in the
        // toast. The label is not compared then: the balance was written directly to the store,
        // and a refusal does not refresh the label.
        if (!c.video && c.coinsAfter == c.coins) {
            EXPECT_EQ(ToastService()->textMessage->text, "You cannot hold any more of this booster");
        } else {
            EXPECT_EQ(menu->coinsLabel->text, std::to_string(Coins()));
        }
    }
}

TEST_F(MainMenuTest, AStorePageThatCannotBeOpenedIsSaidInAToast) {
    CreateToastAndSoundServices(engine);
    auto& app = dynamic_cast<FakeApplication&>(engine.app());
    struct Case {
        const char* button;
        std::string link;
        bool opens;
        bool toast;
    };
    // `opens` is what the fake application answers. A toast is due when it answers no and also
    // when the link is empty, even though the application would have opened a page.
    const Case cases[] = {
        {"Canvas/Links/MoreGames", "https://example.invalid/dev", true, false},
        {"Canvas/Links/RateUs", "https://example.invalid/app", true, false},
        {"Canvas/Links/MoreGames", "https://example.invalid/dev", false, true},
        {"Canvas/Links/RateUs", "https://example.invalid/app", false, true},
        {"Canvas/Links/MoreGames", "", true, true},
        {"Canvas/Links/RateUs", "", true, true},
    };
    testing_support::UseStorePages(engine);  // both links show
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " '" << c.link << "' opens " << c.opens);
        MainMenu* menu = OpenMenu();
        // Replaces the links on the running menu after it has decided which buttons to show, so
        // even the empty link can be clicked.
        menu->moreGamesLink = menu->rateUsLink = c.link;
        app.urlsOpen = c.opens;
        app.openedUrls.clear();
        // Emptied first, so that a message found after the click can only come from that click.
        ToastService()->textMessage->text.clear();

        Click(c.button);
        // A page that fails to open was still asked for and appears in the list; an empty link
        // never reaches the application.
        EXPECT_EQ(app.openedUrls, c.link.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.link});
        EXPECT_EQ(ToastService()->textMessage->text, c.toast ? "The page could not be opened" : "");
        if (c.toast) {
            EXPECT_EQ(ToastService()->textMessage->color, Color(1, 0, 0, 1));
        }
        engine.RunFrames(200);
    }
}
