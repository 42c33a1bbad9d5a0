#include "daily/daily_scene.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ads/ads.h"
#include "core/economy.h"
#include "core/keyboard.h"
#include "core/scene_kit.h"
#include "core/tile.h"
#include "daily/daily_board.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

using namespace kit;

// ---- measures (canvas units) ----

constexpr int kRowCount = 6;
constexpr int kTilesPerRow = 7;
constexpr float kTileSize = 128;
constexpr float kTileGap = 10;  // seven tiles and six gaps: 956 of the 1080 across
constexpr float kGridWidth = 1000;
constexpr float kGridHeight = kRowCount * kTileSize + (kRowCount - 1) * kTileGap;
constexpr float kGridTopInset = 380;  // from the top of the 1920-high canvas; the grid keeps to the middle

// ---- parts of the scene ----

void BuildGrid(GameObject* boardObj, DailyBoard* board) {
    GiveBoardLooks(board);

    GameObject* grid = MiddlePart(boardObj, "Grid", {0.5f, 1}, {kGridWidth, kGridHeight}, {0, -kGridTopInset});
    auto* column = grid->AddComponent<LineLayout>();
    column->vertical = true;
    column->spacing = kTileGap;

    for (int r = 0; r < kRowCount; ++r) {
        GameObject* row = grid->CreateChild("Row_" + std::to_string(r));
        row->transform()->sizeDelta = {kGridWidth, kTileSize};
        // Re-centres every frame, so a row the board shortens to its word stays in the middle.
        row->AddComponent<LineLayout>()->spacing = kTileGap;
        AddRowTiles(row, kTilesPerRow, kTileSize, board->emptyState->sprite, 76);
    }
}

void BuildMessages(GameObject* content, DailyBoard* board, BoardParts& parts) {
    GameObject* listHint = BottomPart(content, "invalidEnteries", {900, 48}, 656);
    AddLabel<Text>(listHint, "Use only listed words", 34, kMutedInk, false);
    board->invalidEntries = listHint;
    // Above the grid, over everything else of the game; the board pops it in and out.
    AddBoardMessages(content, board, parts, 274);
}

// The small tile the fail panel shows for each letter of the word: found ones with their letter.
GameObject* BuildFailPanelTile(GameObject* parent) {
    GameObject* tile = parent->CreateChild("FailTile");
    tile->transform()->sizeDelta = {112, 112};
    AddImage(tile, nullptr, Color::White());
    AddLabel<RichText>(Stretched(tile, "Letter"), "", 64, Color::White(), true);
    return tile;
}

// What the day's Share buttons share: its stored result.
std::function<std::string()> ShareOf(DailyBoard* board) {
    return [ref = Ref<DailyBoard>(board)] { return ref ? ref->ShareTextOfDay() : std::string(); };
}

// Leaving a result card for the statistics screen takes the medium rectangle away with the card.
void HideAd() { ads::HideMRec(); }

// A finished day reopened: a strip between the top bar and the grid, where the boosters and the help buttons
// were (they hide while it shows), saying how the day ended, with its buttons in a centred row.
void BuildFinishedDay(GameObject* content, DailyBoard* board, const BoardTopBar& bar) {
    for (GameObject* o : {bar.reveal->gameObject(), bar.remove->gameObject(), bar.bar->Child("showinstruction"),
                          bar.bar->Child("showhint")})
        if (o) board->playControls.emplace_back(o);

    GameObject* strip = Placed(content, "finishedDay", {0.5f, 1}, {1080, 210}, {0, -160});
    board->finishedStatus = AddLabel<Text>(Placed(strip, "finishedStatus", {0, 1}, {480, 60}, {40, 0}), "", 46, kInk,
                                           true, TextAlign::Left);
    board->finishedWord = AddLabel<Text>(Placed(strip, "finishedWord", {1, 1}, {480, 60}, {-40, 0}), "", 52,
                                         Paint(Role::CorrectInk), true, TextAlign::Right);
    GameObject* meaning = Placed(strip, "WordMeaning", {0.5f, 1}, {1000, 60}, {0, -62});
    board->finishedMeaning = AddLabel<Text>(meaning, "", 26, kMutedInk, false);
    meaning->SetActive(false);

    GameObject* buttons = Placed(strip, "finishedButtons", {0.5f, 0}, {1040, 76}, {0, 8});
    buttons->AddComponent<LineLayout>()->spacing = 20;
    auto small = [](Button* b) {
        if (GameObject* label = b->gameObject()->Child("Label")) label->GetComponent<Text>()->fontSize = 30;
        return b;
    };
    // Four fill the row: 200 + 200 + 290 + 290 and three gaps of 20.
    constexpr Vec2 kShort{200, 76}, kLong{290, 76};
    board->finishedShareButton = small(AddShareButton(buttons, ShareOf(board), {0.5f, 0.5f}, kShort, {}))->gameObject();
    small(AddStatisticsButton(buttons, kDailyGameSceneName, {0.5f, 0.5f}, kShort, {}));
    Button* retry = small(AddCaptionButton(buttons, "retryButton", "Try again", {0.5f, 0.5f}, kLong, {}));
    AddIcon(retry->gameObject(), "VideoIcon", "video", {0, 0.5f}, {44, 44}, {22, 0}, kOnAccent)
        ->SetActive(ads::OffersVideos());
    Wire(retry, board, &DailyBoard::RetryFinishedDay);
    board->retryButton = retry->gameObject();
    Button* showWord =
        small(AddCaptionButton(buttons, "showWordButton", "Show the word", {0.5f, 0.5f}, kLong, {}, kIncorrect));
    Wire(showWord, board, &DailyBoard::ShowTheWord);
    board->showWordButton = showWord->gameObject();
    strip->SetActive(false);
    board->finishedDay = strip;
}

// The win and fail cards show with the medium-rectangle ad: what they say above its slot, their buttons below.
void BuildResultPanels(GameObject* canvas, DailyBoard* board, BoardParts& parts) {
    GameObject* complete = AddAdCard(canvas, "completeImage");
    AddCardTitle(complete, "completeTitle", "Well done!");
    board->completeCaptionText = AddLabel<Text>(Placed(complete, "Caption", {0.5f, 1}, {900, 50}, {0, -150}),
                                                "Today's word was", 38, kMutedInk, false);
    board->completeWordText = AddLabel<Text>(Placed(complete, "completeWordText", {0.5f, 1}, {900, 110}, {0, -205}), "",
                                             96, Paint(Role::CorrectInk), true);
    GameObject* reward = Placed(complete, "Reward", {0.5f, 1}, {300, 80}, {0, -320});
    AddImage(reward, Rounded("Reward", 40), kSoftSurface);
    AddIcon(reward, "CoinIcon", "coin", {0, 0.5f}, {60, 60}, {20, 0}, kCoinGold);
    board->completeCoinsText = AddLabel<Text>(Placed(reward, "completeCoinsText", {1, 0.5f}, {190, 70}, {-24, 0}),
                                              fmt::format("+{}", kWinCoins), 46, kInk, true, TextAlign::Right);
    Wire(AddCaptionButton(complete, "backtodateselection", "Back to calendar", {0.5f, 0}, {560, 120}, {0, 40}), board,
         &DailyBoard::GoBack);
    Button* newWord = AddCaptionButton(complete, "newWordButton", "New word", {0.5f, 0}, {480, 110}, {0, 185});
    Wire(newWord, board, &DailyBoard::NewGame);
    newWord->gameObject()->SetActive(false);
    board->completeMeaning = AddMeaningLabel(complete);
    AddResultCardShortcuts(complete, ShareOf(board), kDailyGameSceneName, HideAd);
    parts.winPanel = complete;
    parts.newWordButton = newWord->gameObject();
    SetBackButton(complete, "backtodateselection");

    // The fail card shows no ad: the letters found take the middle.
    GameObject* fail = AddAdCard(canvas, "failImage", false);
    AddCardTitle(fail, "failTitle", "Out of tries");
    AddLabel<Text>(Placed(fail, "Caption", {0.5f, 0.5f}, {900, 50}, {0, 300}), "Letters you found", 38, kMutedInk,
                   false);
    GameObject* tiles = Placed(fail, "failPanelTilesParent", {0.5f, 0.5f}, {900, 112}, {0, 200});
    tiles->AddComponent<LineLayout>()->spacing = 12;
    board->failPanelTilesParent = tiles;
    board->failPanelTileTemplate = "FailPanelTile";
    engine().RegisterTemplate("FailPanelTile", BuildFailPanelTile);
    board->failProgressText =
        AddLabel<Text>(Placed(fail, "failProgressText", {0.5f, 0.5f}, {900, 70}, {0, 70}), "", 52, kInk, true);
    GameObject* revive = Placed(fail, "OnReviveButtonPressed", {0.5f, 0}, {560, 110}, {0, 280});
    Wire(AddButton(revive, Rounded(revive->name, 55), kCorrect), board, &DailyBoard::OnReviveButtonPressed);
    AddIcon(revive, "VideoIcon", "video", {0, 0.5f}, {72, 72}, {56, 0}, kOnAccent);
    AddTextChild(revive, "Label", "Revive", 48, kOnAccent, true);
    revive->SetActive(ads::OffersVideos());
    Wire(AddCaptionButton(fail, "backtodateselection", "Back to calendar", {0.5f, 0}, {560, 110}, {0, 155}), board,
         &DailyBoard::GoBack);
    Button* tryAgain = AddCaptionButton(fail, "tryAgainButton", "Try again", {0.5f, 0}, {480, 110}, {0, 30});
    Wire(tryAgain, board, &DailyBoard::TryAgain);
    tryAgain->gameObject()->SetActive(false);
    AddResultCardShortcuts(fail, ShareOf(board), kDailyGameSceneName, HideAd);
    parts.failPanel = fail;
    parts.tryAgainButton = tryAgain->gameObject();
    // Back gives up the revive, as the card's way back to the calendar does.
    SetBackButton(fail, "backtodateselection");
}

}  // namespace

void BuildDailyGameScene(GameObject* root) {
    BoardParts parts;
    const BoardLayers layers = AddBoardLayers(root, "glimraCanvas", "Bluring", parts);
    GameObject* canvas = layers.canvas;
    GameObject* content = layers.content;
    ads::ReachOverBannerRoom(content);

    GameObject* boardObj = Stretched(content, "Board");
    // A scene opened by name (no day picked) plays today.
    const auto* pick = std::any_cast<DailyPick>(&engine().sceneArgument());
    auto* board = boardObj->AddComponent<DailyBoard>(pick ? std::optional<DailyPick>(*pick) : std::nullopt);
    board->Menu = "MainMenu";
    board->Calender = "Calendar";

    BuildGrid(boardObj, board);
    // The board wires its reveal booster as it starts.
    const BoardTopBar bar = AddBoardTopBar(
        content, board, "Daily Challenge", "backtodateselection",
        [ref = Ref<DailyBoard>(board)] {
            if (DailyBoard* b = ref.get()) b->GoBack();
        },
        false);
    AddBoardKeyboard(content, board, parts, KeyboardKind::Daily, kKeyboardBottom);
    BuildMessages(content, board, parts);
    BuildFinishedDay(content, board, bar);
    board->title = bar.title;

    // Drawn above the dimming group, so they stay bright while the game behind them fades. The no-word card sits
    // over the middle of the grid, which stays empty when there is no word to play.
    AddNoWordMessage(canvas, parts, "This day's word could not be loaded", kGridTopInset, kGridHeight);
    AddHelpPanels(canvas, board, parts, "Guess the hidden word in six tries.\nType a word, then press ENTER.", "Keys",
                  "Each key shows the best mark\nits letter has had so far.");
    BuildResultPanels(canvas, board, parts);
    board->SetParts(std::move(parts));
}

}  // namespace glimra
