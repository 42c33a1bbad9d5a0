#include "shell/menu_scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/ads.h"
#include "core/economy.h"
#include "core/scene_kit.h"
#include "effects/backgrounds.h"
#include "platform/application.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/widgets.h"
#include "shell/main_menu.h"

namespace glimra {

namespace {

using namespace kit;

constexpr Paint kGreen = Role::ModeGreen;
constexpr Paint kAmber = Role::ModeAmber;
constexpr Paint kVeil = Role::Veil;  // behind a card that sits over the menu

// The shop's boosters: preference key, price in coins, what it does, icon and its colour. The shop asks what
// the boards ask for the same booster, so a coin buys the same everywhere.
struct ShopItem {
    std::string_view key;
    int price;
    const char* caption;
    const char* icon;
    Paint iconColor;
};
constexpr ShopItem kShopItems[] = {
    {kRevealBoosterKey, kRevealPrice, "Reveal a letter", "bulb", kCoinGold},
    {kRemoveBoosterKey, kRemovePrice, "Remove letters", "close", kRemoveRed},
};

// ---- building blocks ----

Text* AddTextChild(GameObject* parent, std::string name, std::string text, float fontSize, Paint color, bool bold,
                   TextAlign align = TextAlign::Center) {
    return AddText(Stretched(parent, std::move(name)), std::move(text), fontSize, color, bold, align);
}

GameObject* AddIcon(GameObject* parent, std::string name, const char* icon, Vec2 anchor, Vec2 size, Vec2 offset,
                    Paint color) {
    GameObject* o = Placed(parent, std::move(name), anchor, size, offset);
    AddImage(o, Rounded(o->name, 0, icon), color);
    return o;
}

// A pill with a caption, white on a colour or ink on white.
Button* AddPill(GameObject* parent, std::string name, std::string caption, Vec2 anchor, Vec2 size, Vec2 offset,
                Paint fill, Paint ink) {
    GameObject* o = Placed(parent, std::move(name), anchor, size, offset);
    Button* b = AddButton(o, Rounded(o->name, size.y / 2), fill);
    Text* label = AddTextChild(o, "Label", std::move(caption), 42, ink, true);
    label->gameObject()->transform()->sizeDelta = {-2 * kit::kCaptionInset, 0};
    label->leastFontSize = kit::kLeastCaptionFontSize;
    return b;
}

// Modal cards are tall enough that their buttons, at the bottom, stay clear of the medium-rectangle ad's slot
// in the middle of the screen.
constexpr float kModalHeight = 1080;
// The top bar's coin balance, wide enough for the most coins a player can hold.
constexpr float kCoinsWidth = 320;
// A shop item: its caption, its price and the count owned, one line each.
constexpr float kShopItemHeight = 176;

// A full-screen layer with a veil that swallows presses, and a centred white card on it; hidden at first.
GameObject* AddModal(GameObject* parent, std::string name, Vec2 cardSize, GameObject** card) {
    GameObject* layer = Stretched(parent, std::move(name));
    AddImage(Stretched(layer, "Veil"), nullptr, kVeil, true);
    *card = Placed(layer, "Card", {0.5f, 0.5f}, cardSize);
    AddImage(*card, Rounded("Card", 48), kSurface, true);
    layer->SetActive(false);
    return layer;
}

void AddCardTitle(GameObject* card, std::string text, float fromTop = 50) {
    AddText(Placed(card, "Title", {0.5f, 1}, {card->transform()->sizeDelta.x - 160, 100}, {0, -fromTop}),
            std::move(text), 64, kInk, true);
}

// ---- parts of the scene ----

void BuildTopBar(GameObject* canvas, MainMenu* menu) {
    GameObject* bar = TopPart(canvas, "TopBar", {kCanvasWidth, 120}, 40);

    GameObject* video = Placed(bar, "CoinsRewardedVideo", {0, 0.5f}, {250, 88}, {40, 0});
    Wire(AddButton(video, Rounded(video->name, 44), kGreen), menu, &MainMenu::CoinsRewardedVideo);
    AddIcon(video, "VideoIcon", "video", {0, 0.5f}, {60, 60}, {22, 0}, kit::kOnAccent);
    GameObject* videoCoins = Placed(video, "Reward", {1, 0.5f}, {150, 72}, {-18, 0});
    AddText(videoCoins, "+15", 44, kit::kOnAccent, true, TextAlign::Right);
    // Coins are earned by play alone where no video can be watched.
    video->SetActive(ads::OffersVideos());

    // The balance takes the pill right of the coin; a balance of many digits is drawn smaller.
    GameObject* coins = Placed(bar, "Coins", {1, 0.5f}, {kCoinsWidth, 88}, {-40, 0});
    AddImage(coins, Rounded("Coins", 44), kSurface);
    AddIcon(coins, "CoinIcon", "coin", {0, 0.5f}, {60, 60}, {18, 0}, kCoinGold);
    menu->coinsLabel = AddText(Placed(coins, "UserMoney", {1, 0.5f}, {kCoinsWidth - 116, 72}, {-24, 0}), "0", 44, kInk,
                               true, TextAlign::Right);
    menu->coinsLabel->leastFontSize = 20;
}

void BuildTitle(GameObject* canvas, MainMenu* menu) {
    AddText(MiddlePart(canvas, "Title", {0.5f, 1}, {1000, 160}, {0, -170}), "Glimra", 140, Paint(Role::AccentInk),
            true);
    AddText(MiddlePart(canvas, "Tagline", {0.5f, 1}, {1000, 60}, {0, -325}), "Find the hidden word", 42, kMutedInk,
            false);

    // Today as a page of a wall calendar: the month over the day.
    GameObject* page = MiddlePart(canvas, "Today", {0.5f, 1}, {280, 240}, {0, -405});
    AddImage(page, Rounded("Today", 40), kSurface);
    GameObject* strip = Placed(page, "Strip", {0.5f, 1}, {280, 76});
    AddImage(strip, Rounded("Strip", 40), kAccent);
    // Squares the strip's lower corners, so it reads as the top of the page.
    AddImage(Placed(strip, "Square", {0.5f, 0}, {280, 38}, {0, 0}), nullptr, kAccent);
    menu->month = AddTextChild(strip, "month", menu->currentMonth, 40, kit::kOnAccent, true);
    menu->date =
        AddText(Placed(page, "date", {0.5f, 0}, {280, 164}), std::to_string(menu->currentDay), 116, kInk, true);

    // Beside the page: the daily streak and the way to the statistics.
    // They keep to the page on any height, as it keeps to the middle.
    GameObject* streak = MiddlePart(canvas, "Streak", {0.5f, 1}, {300, 110}, {-330, -470});
    AddImage(streak, Rounded("Streak", 55), kSurface);
    menu->streakLabel = AddTextChild(streak, "MenuStreak", "", 36, kInk, true);
    menu->streakLabel->gameObject()->transform()->sizeDelta = {-2 * kit::kCaptionInset, 0};
    menu->streakLabel->leastFontSize = kit::kLeastCaptionFontSize;
    GameObject* stats = MiddlePart(canvas, "StatisticsButton", {0.5f, 1}, {300, 110}, {330, -470});
    Wire(AddButton(stats, Rounded(stats->name, 55), kAccent), menu, &MainMenu::OpenStatisticsScreen);
    Text* statsLabel = AddTextChild(stats, "Label", "Statistics", 42, kit::kOnAccent, true);
    statsLabel->gameObject()->transform()->sizeDelta = {-2 * kit::kCaptionInset, 0};
    statsLabel->leastFontSize = kit::kLeastCaptionFontSize;
}

// One game mode: a wide button with an icon well, the mode's name and a line about it.
Button* AddModeButton(GameObject* panel, std::string name, float fromTop, Paint fill, Paint ink, const char* icon,
                      const char* title, const char* about) {
    GameObject* o = Placed(panel, std::move(name), {0.5f, 1}, {880, 150}, {0, -fromTop});
    Button* b = AddButton(o, Rounded(o->name, 48), fill);
    GameObject* well = Placed(o, "Icon", {0, 0.5f}, {104, 104}, {30, 0});
    AddImage(well, MakeCircle("Icon"), Paint(Role::IconWell));
    AddIcon(well, "Glyph", icon, {0.5f, 0.5f}, {70, 70}, {0, 0}, ink);
    AddText(Placed(o, "Label", {0, 1}, {640, 76}, {168, -18}), title, 52, ink, true, TextAlign::Left);
    AddText(Placed(o, "About", {0, 0}, {640, 52}, {168, 22}), about, 34, ink, false, TextAlign::Left);
    return b;
}

void BuildModes(GameObject* canvas, MainMenu* menu) {
    GameObject* panel = MiddlePart(canvas, "selectionPanel", {0.5f, 1}, {kCanvasWidth, 498}, {0, -685});
    Wire(AddModeButton(panel, "dailyWord", 0, kAccent, kit::kOnAccent, "play", "Daily Challenge",
                       "A word for every day of the year"),
         menu, &MainMenu::OpenDailyChallengeScreen);
    Wire(AddModeButton(panel, "endlessButton", 174, kGreen, kit::kOnAccent, "play", "Endless", "Word after word"), menu,
         &MainMenu::StartEndlessMode);
    Wire(AddModeButton(panel, "StartWordRunMode", 348, kAmber, Role::InkOnBright, "play", "Levels",
                       "Climb level by level"),
         menu, &MainMenu::StartLevelsMode);
}

void BuildShop(GameObject* canvas, MainMenu* menu) {
    GameObject* shop = MiddlePart(canvas, "Shop", {0.5f, 1}, {960, 292}, {0, -1207});
    AddImage(shop, Rounded("Shop", 44), kSurface);
    AddText(Placed(shop, "Title", {0, 1}, {500, 70}, {44, -16}), "Shop", 46, kInk, true, TextAlign::Left);
    AddText(Placed(shop, "About", {1, 1}, {500, 70}, {-44, -16}), "Boosters for coins", 34, kMutedInk, false,
            TextAlign::Right);

    int i = 0;
    for (const ShopItem& item : kShopItems) {
        GameObject* o = Placed(shop, "buyButtons_" + std::to_string(i), {0.5f, 0}, {436, kShopItemHeight},
                               {i == 0 ? -228.0f : 228.0f, 24});
        Button* b = AddButton(o, Rounded(o->name, 36), kSoftSurface);
        GameObject* well = Placed(o, "Icon", {0, 0.5f}, {92, 92}, {18, 0});
        AddImage(well, MakeCircle("Icon"), kSurface);
        AddIcon(well, "Glyph", item.icon, {0.5f, 0.5f}, {68, 68}, {0, 0}, item.iconColor);
        // Three lines right of the icon: what it is, its price, and how many the player holds.
        AddText(Placed(o, "Label", {0, 1}, {288, 48}, {124, -18}), item.caption, 34, kInk, true, TextAlign::Left);
        GameObject* price = Placed(o, "Price", {0, 1}, {200, 48}, {124, -68});
        AddIcon(price, "CoinIcon", "coin", {0, 0.5f}, {48, 48}, {0, 0}, kCoinGold);
        AddText(Placed(price, "Amount", {1, 0.5f}, {140, 60}), std::to_string(item.price), 40, kInk, true,
                TextAlign::Left);
        // How many the player has; the menu fills it in when it starts and after each purchase.
        Text* owned =
            AddText(Placed(o, "Owned", {0, 0}, {288, 40}, {124, 18}), "", 28, kMutedInk, true, TextAlign::Left);
        owned->leastFontSize = 20;
        menu->buyButtons.emplace_back(b);
        menu->buttonRates.push_back(item.price);
        menu->buttonItems.emplace_back(item.key);
        menu->buttonCounts.emplace_back(owned);
        ++i;
    }
}

void BuildLinks(GameObject* canvas, MainMenu* menu) {
    GameObject* row = BottomPart(canvas, "Links", {1000, 100}, 290);
    // A link is there only where it has a page to open; a page is left the way the browser leaves it (its back, its
    // tabs), never from a button of the menu. Those there stand side by side in the middle of the row.
    menu->ReadLinks();
    std::vector<Button*> shown;
    if (!menu->rateUsLink.empty()) {
        shown.push_back(AddPill(row, "RateUs", "Rate us", {0.5f, 0.5f}, {300, 100}, {}, kSurface, kInk));
        Wire(shown.back(), menu, &MainMenu::RateUs);
    }
    if (!menu->moreGamesLink.empty()) {
        shown.push_back(AddPill(row, "MoreGames", "More games", {0.5f, 0.5f}, {300, 100}, {}, kSurface, kInk));
        Wire(shown.back(), menu, &MainMenu::MoreGames);
    }
    if (engine().app().canQuit) {
        shown.push_back(AddPill(row, "Quitpanel", "Exit", {0.5f, 0.5f}, {300, 100}, {}, kSurface, kInk));
        Wire(shown.back(), menu, &MainMenu::ShowExitPanel);
    }
    constexpr float kPitch = 330;
    const float first = -kPitch * static_cast<float>(shown.empty() ? 0 : shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->gameObject()->transform()->anchoredPosition.x = first + kPitch * static_cast<float>(i);
    row->SetActive(!shown.empty());
}

void BuildRewardedPanel(GameObject* canvas, MainMenu* menu) {
    GameObject* card = nullptr;
    GameObject* panel = AddModal(canvas, "rewardedPanel", {900, kModalHeight}, &card);
    AddCardTitle(card, "Thanks for watching");
    GameObject* reward = Placed(card, "Reward", {0.5f, 0.5f}, {340, 130}, {0, 30});
    AddImage(reward, Rounded("Reward", 65), kSoftSurface);
    AddIcon(reward, "CoinIcon", "coin", {0, 0.5f}, {90, 90}, {26, 0}, kCoinGold);
    AddText(Placed(reward, "Amount", {1, 0.5f}, {200, 100}, {-30, 0}), "+15", 64, kInk, true, TextAlign::Right);
    Button* ok = AddPill(card, "CloseRewardedPanel", "Great!", {0.5f, 0}, {420, 120}, {0, 40}, kAccent, kit::kOnAccent);
    ok->onClick.AddListener([ref = Ref<GameObject>(panel)] {
        if (ref) ref->SetActive(false);
    });
    menu->rewardedPanel = panel;
    SetBackButton(panel, "CloseRewardedPanel");
}

// The exit confirmation: the card leaves its middle free for the medium-rectangle ad shown with it.
void BuildExitPanel(GameObject* menuObj, MainMenu* menu) {
    GameObject* panel = Stretched(menuObj, "ExitPanel");
    GameObject* card = Placed(panel, "Card", {0.5f, 0.5f}, {960, 1360});
    AddImage(card, Rounded("Card", 48), kSurface, true);
    AddCardTitle(card, "Leave Glimra?", 60);
    AddText(Placed(card, "Text", {0.5f, 1}, {840, 60}, {0, -160}), "Your coins and progress are saved.", 40, kMutedInk,
            false);
    GameObject* adSpace = Placed(card, "AdSpace", {0.5f, 0.5f}, {840, 700}, {0, 30});
    AddImage(adSpace, Rounded("AdSpace", 28), kSoftSurface);
    AddTextChild(adSpace, "Label", "Advertisement", 34, kMutedInk, false);
    Wire(AddPill(card, "MainMenuOn", "Keep playing", {0.5f, 0}, {400, 120}, {-215, 60}, kAccent, kit::kOnAccent), menu,
         &MainMenu::HideExitPanel);
    // Beside it, the way out the device has: Quit where the game can end itself; Leave in a page, which goes
    // back to where the player came from; neither where the game can do neither.
    const Application& device = engine().app();
    if (device.canQuit)
        Wire(AddPill(card, "QuiteGame", "Quit", {0.5f, 0}, {400, 120}, {215, 60}, kSoftSurface, kInk), menu,
             &MainMenu::QuitGame);
    else if (device.canLeave)
        Wire(AddPill(card, "LeaveButton", "Leave", {0.5f, 0}, {400, 120}, {215, 60}, kSoftSurface, kInk), menu,
             &MainMenu::LeaveGame);
    else
        card->Find("MainMenuOn")->transform()->anchoredPosition.x = 0;
    SetBackButton(panel, "MainMenuOn");
    panel->SetActive(false);
    menu->exitPanel = panel;
}

}  // namespace

void BuildMainMenuScene(GameObject* root) {
    // The background sits outside `Canvas`, so the exit panel keeps it while the menu layer is hidden.
    // The moving background in the game's own light colours, so the dark text on it stays easy to read.
    if (auto* image = AddAuraBackground(root)->GetComponent<Image>(); image && image->material) {
        SetPaint(image->gameObject(), image->material, "_GradientTop", Role::SkyTop);
        SetPaint(image->gameObject(), image->material, "_GradientBottom", Role::MenuSkyBottom);
    }
    GameObject* menuObj = Stretched(root, "MainMenu");
    auto* menu = menuObj->AddComponent<MainMenu>();

    GameObject* canvas = Stretched(menuObj, "Canvas");
    ads::ReachOverBannerRoom(canvas);
    menu->mainLayer = canvas;
    BuildTopBar(canvas, menu);
    BuildTitle(canvas, menu);
    BuildModes(canvas, menu);
    BuildShop(canvas, menu);
    BuildLinks(canvas, menu);
    BuildRewardedPanel(canvas, menu);
    BuildExitPanel(menuObj, menu);
    // In the top bar's free middle, beside the coin balance; the menu behind the panel takes no presses.
    SettingsPanel* settings = kit::AddSettingsPanel(menuObj, canvas->AddComponent<CanvasGroup>());
    // Left of the balance, a finger's width from it.
    kit::AddSettingsButton(canvas->Child("TopBar"), settings, {1, 0.5f}, 88, {-40 - kCoinsWidth - 44, 0});
    // With no card up, back asks whether to leave, as the Exit button does where there is one.
    SetBackStep(canvas, menu, &MainMenu::ShowExitPanel);
    menu->AssignBuyButtonListeners();
}

}  // namespace glimra
