#include "levels/levels_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/ads.h"
#include "core/keyboard.h"
#include "core/scene_kit.h"
#include "core/tile.h"
#include "levels/level_board.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

// ---- palette (the daily board's, so the modes look like one game) ----

using namespace kit;

// ---- measures (canvas units) ----

// Six rows: six guesses per word.
constexpr int kRows = 6;
constexpr float kGridHeight = kRows * kFiveLetterTileSize + (kRows - 1) * kGridGap;
constexpr float kGridTopInset = 370;  // from the top of the 1920-high canvas; the grid keeps to the middle
constexpr float kFailTileSize = 120;

// ---- parts of the scene ----

// The level and its bar sit between the top bar and the grid.
void BuildLevelBar(GameObject* content, LevelBoard* board) {
    GameObject* level = MiddlePart(content, "Level", {0.5f, 1}, {760, 70}, {0, -280});
    AddLabel<Text>(Placed(level, "LevelCaption", {0, 0.5f}, {130, 60}, {0, 0}), "LEVEL", 34, kMutedInk, true,
                   TextAlign::Left);
    board->levelLabel =
        AddLabel<Text>(Placed(level, "levelNo", {0, 0.5f}, {90, 60}, {130, 0}), "1", 46, kInk, true, TextAlign::Left);
    GameObject* track = Placed(level, "ProgressBar", {1, 0.5f}, {500, 36}, {-20, 0});
    AddImage(track, Rounded("ProgressBar", 18), kSoftSurface);
    GameObject* fill = Stretched(track, "fillImage");
    Image* fillImage = AddImage(fill, Rounded("fillImage", 18), kCorrect);
    fillImage->fillAmount = 0;
    board->fillImage = fillImage;
}

GameObject* BuildRow(GameObject* parent, int index, float top, const std::shared_ptr<Sprite>& emptySprite) {
    GameObject* row = Placed(parent, "Row_" + std::to_string(index), {0.5f, 1},
                             {kFiveLetterRowWidth, kFiveLetterTileSize}, {0, -top});
    row->transform()->pivot = {0.5f, 1};
    row->AddComponent<LineLayout>()->spacing = kGridGap;
    AddRowTiles(row, kFiveLetterTiles, kFiveLetterTileSize, emptySprite, 80);
    return row;
}

void BuildGrid(LevelBoard* board) {
    GiveBoardLooks(board);
    for (int r = 0; r < kRows; ++r)
        BuildRow(board->gameObject(), r, r * (kFiveLetterTileSize + kGridGap), board->emptyState->sprite);
}

// The win and fail cards' Share and Statistics buttons.
void AddShortcuts(GameObject* card, LevelBoard* board) {
    AddResultCardShortcuts(
        card, [ref = Ref<LevelBoard>(board)] { return ref ? ref->ResultShareText() : std::string(); }, kLevelsSceneName,
        [] { ads::HideMRec(); });
}

// The win and fail cards show with the medium-rectangle ad: what they say above its slot, their buttons below.
void BuildWinPanel(GameObject* canvas, LevelBoard* board, BoardParts& parts) {
    GameObject* card = AddAdCard(canvas, "completeImage");
    AddCardTitle(card, "completeTitle", "Level complete!");
    AddLabel<Text>(Placed(card, "Caption", {0.5f, 1}, {900, 50}, {0, -150}), "On to the next word", 38, kMutedInk,
                   false);
    GameObject* reward = Placed(card, "RewardImage", {0.5f, 1}, {520, 110}, {0, -240});
    AddImage(reward, Rounded("RewardImage", 55), kSoftSurface);
    AddIcon(reward, "BulbIcon", "bulb", {0, 0.5f}, {76, 76}, {24, 0}, kCoinGold);
    AddLabel<Text>(Placed(reward, "RewardText", {1, 0.5f}, {400, 80}, {-24, 0}), "Bar full: +1 hint", 44, kInk, true,
                   TextAlign::Right);
    reward->SetActive(false);
    board->rewardImage = reward;
    Wire(AddCaptionButton(card, "backtodateselection", "Main menu", {0.5f, 0}, {480, 110}, {0, 40}, kIncorrect), board,
         &LevelBoard::GoBack);
    Wire(AddCaptionButton(card, "NewGame", "Next level", {0.5f, 0}, {560, 120}, {0, 175}, kCorrect), board,
         &LevelBoard::NewGame);
    board->completeMeaning = AddMeaningLabel(card);
    AddShortcuts(card, board);
    parts.winPanel = card;
    SetBackButton(card, "backtodateselection");
}

GameObject* BuildFailTile(GameObject* parent) {
    GameObject* tile = parent->CreateChild("FailTile");
    tile->transform()->sizeDelta = {kFailTileSize, kFailTileSize};
    AddImage(tile, Rounded("FailTile", 14), kSoftSurface);
    AddLabel<RichText>(Stretched(tile, "Letter"), "", 60, Color::White(), true);
    return tile;
}

void BuildFailPanel(GameObject* canvas, LevelBoard* board, BoardParts& parts) {
    // The fail card shows no ad: the letters found take the middle.
    GameObject* card = AddAdCard(canvas, "failPanel", false);
    AddCardTitle(card, "failTitle", "Out of tries");
    GameObject* tiles =
        Placed(card, "failPanelTilesParent", {0.5f, 0.5f}, {5 * kFailTileSize + 4 * 16, kFailTileSize}, {0, 230});
    tiles->AddComponent<LineLayout>()->spacing = 16;
    board->failPanelTilesParent = tiles;
    engine().RegisterTemplate(kLevelFailTileTemplate, BuildFailTile);
    board->failPanelTileTemplate = kLevelFailTileTemplate;
    board->failProgressText =
        AddLabel<Text>(Placed(card, "failProgressText", {0.5f, 0.5f}, {900, 70}, {0, 90}), "", 48, kInk, true);

    Button* revive = AddCaptionButton(card, "reviveButton", "Try again", {0.5f, 0}, {560, 110}, {0, 280}, kAccent);
    AddIcon(revive->gameObject(), "VideoIcon", "video", {0, 0.5f}, {64, 64}, {30, 0}, kOnAccent);
    board->reviveButton = revive;
    Wire(AddCaptionButton(card, "NewGame", "New word", {0.5f, 0}, {560, 110}, {0, 155}, kCorrect), board,
         &LevelBoard::NewGame);
    Wire(AddCaptionButton(card, "backtodateselection", "Main menu", {0.5f, 0}, {480, 110}, {0, 30}, kIncorrect), board,
         &LevelBoard::GoBack);
    AddShortcuts(card, board);
    parts.failPanel = card;
    // Back gives up the revive, as the card's way back to the menu does.
    SetBackButton(card, "backtodateselection");
}

}  // namespace

void BuildLevelsScene(GameObject* root) {
    BoardParts parts;
    const BoardLayers layers = AddBoardLayers(root, "LevelsCanvas", "blureEffect", parts);
    GameObject* canvas = layers.canvas;
    GameObject* content = layers.content;
    ads::ReachOverBannerRoom(content);

    GameObject* boardObj =
        MiddlePart(content, "Board", {0.5f, 1}, {kFiveLetterRowWidth, kGridHeight}, {0, -kGridTopInset});
    auto* board = boardObj->AddComponent<LevelBoard>();
    board->Menu = "MainMenu";

    BuildGrid(board);
    // A win hides the way back and the boosters until the next word.
    const BoardTopBar bar =
        AddBoardTopBar(content, board, "Levels", "backtodateselection", [ref = Ref<LevelBoard>(board)] {
            if (LevelBoard* b = ref.get()) b->GoBack();
        });
    for (GameObject* hidden : {bar.back, bar.reveal->gameObject(), bar.remove->gameObject()})
        board->buttonsToHide.emplace_back(hidden);
    BuildLevelBar(content, board);
    AddBoardKeyboard(content, board, parts, KeyboardKind::Levels, kKeyboardBottom);
    AddBoardMessages(content, board, parts, 360);

    // Drawn above the dimming group, so they stay bright while the game behind them fades.
    AddNoWordMessage(canvas, parts, "No word to play: the word list could not be loaded", kGridTopInset, kGridHeight);
    AddHelpPanels(canvas, board, parts, "Guess the five-letter word\nin six tries.", "Levels",
                  "Every word found is a level up;\nfive fill the bar for a free hint.");
    BuildWinPanel(canvas, board, parts);
    BuildFailPanel(canvas, board, parts);
    board->SetParts(std::move(parts));
}

}  // namespace glimra
