#include "levels/levels_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/ads.h"
#include "core/keyboard.h"
#include "core/scene_kit.h"
#include "core/tile.h"
#include "levels/level_mode.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

// The template of one small letter tile of the fail panel, registered by the scene.
constexpr const char* kLevelFailTileTemplate = "LevelFailTile";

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
void BuildLevelBar(GameObject* content, LevelMode* mode) {
    GameObject* level = MiddlePart(content, "Level", {0.5f, 1}, {760, 70}, {0, -280});
    AddLabel<Text>(Placed(level, "LevelCaption", {0, 0.5f}, {130, 60}, {0, 0}), "LEVEL", 34, kMutedInk, true,
                   TextAlign::Left);
    mode->levelLabel =
        AddLabel<Text>(Placed(level, "levelNo", {0, 0.5f}, {90, 60}, {130, 0}), "1", 46, kInk, true, TextAlign::Left);
    GameObject* track = Placed(level, "ProgressBar", {1, 0.5f}, {500, 36}, {-20, 0});
    // The track has the grey of an empty tile's outline, so an empty bar at level 1 still reads as a bar.
    AddImage(track, Rounded("ProgressBar", 18), Paint(Role::EmptyOutline));
    GameObject* fill = Stretched(track, "fillImage");
    Image* fillImage = AddImage(fill, Rounded("fillImage", 18), kCorrect);
    fillImage->fillAmount = 0;
    mode->fillImage = fillImage;
}

GameObject* BuildRow(GameObject* parent, int index, float top, const std::shared_ptr<Sprite>& emptySprite) {
    GameObject* row = Placed(parent, "Row_" + std::to_string(index), {0.5f, 1},
                             {kFiveLetterRowWidth, kFiveLetterTileSize}, {0, -top});
    row->transform()->pivot = {0.5f, 1};
    row->AddComponent<LineLayout>()->spacing = kGridGap;
    AddRowTiles(row, kFiveLetterTiles, kFiveLetterTileSize, emptySprite, 80);
    return row;
}

void BuildGrid(WordBoard* board) {
    GiveBoardLooks(board);
    for (int r = 0; r < kRows; ++r)
        BuildRow(board->gameObject(), r, r * (kFiveLetterTileSize + kGridGap), board->emptyState->sprite);
}

// Ends the win or the fail card: `wayBack` to the menu, the Share and Statistics buttons, the card kept in `slot`.
void FinishCard(GameObject* card, Button* wayBack, WordBoard* board, Ref<GameObject>& slot) {
    FinishResultCard(
        card, wayBack, board, [ref = Ref<WordBoard>(board)] { return ref ? ref->ResultShareText() : std::string(); },
        kLevelsSceneName, [] { ads::HideMRec(); }, slot);
}

// The win and fail cards show with the medium-rectangle ad: what they say above its slot, their buttons below.
void BuildWinPanel(GameObject* canvas, WordBoard* board, LevelMode* level, BoardParts& parts) {
    GameObject* card = AddAdCard(canvas, "completeImage", ads::ShowsAdViews());
    AddCardTitle(card, "completeTitle", "Level complete!");
    // The word found, as the other win cards name it, with its meaning below the ad's slot.
    AddWinWord(card, "The word was", parts);
    // Under the word, where the other win cards show their coins, above the ad's slot.
    GameObject* reward = Placed(card, "RewardImage", {0.5f, 1}, {520, 80}, {0, -320});
    AddImage(reward, Rounded("RewardImage", 40), kSoftSurface);
    AddIcon(reward, "BulbIcon", "bulb", {0, 0.5f}, {60, 60}, {24, 0}, kCoinGold);
    AddLabel<Text>(Placed(reward, "RewardText", {1, 0.5f}, {400, 70}, {-24, 0}), "Bar full: +1 hint", 44, kInk, true,
                   TextAlign::Right)
        ->leastFontSize = kLeastCaptionFontSize;
    reward->SetActive(false);
    level->rewardImage = reward;
    Button* wayBack = AddCardButton(card, 1, "backtodateselection", "Main menu", kIncorrect);
    Wire(AddCardButton(card, 1, "NewGame", "Next level", kCorrect), board, &WordBoard::NewGame);
    parts.winMeaning = AddMeaningLabel(card);
    FinishCard(card, wayBack, board, parts.winPanel);
}

GameObject* BuildFailTile(GameObject* parent) {
    GameObject* tile = parent->CreateChild("FailTile");
    tile->transform()->sizeDelta = {kFailTileSize, kFailTileSize};
    AddImage(tile, Rounded("FailTile", 14), kSoftSurface);
    AddLabel<RichText>(Stretched(tile, "Letter"), "", 60, Color::White(), true);
    return tile;
}

void BuildFailPanel(GameObject* canvas, WordBoard* board, LevelMode* level, BoardParts& parts) {
    // The fail card shows no ad: the letters found take the middle.
    GameObject* card = AddAdCard(canvas, "failPanel", ads::ShowsAdViews());
    AddCardTitle(card, "failTitle", "Out of tries");
    GameObject* tiles =
        Placed(card, "failPanelTilesParent", {0.5f, 0.5f}, {5 * kFailTileSize + 4 * 16, kFailTileSize}, {0, 230});
    tiles->AddComponent<LineLayout>()->spacing = 16;
    parts.failTiles = tiles;
    engine().RegisterTemplate(kLevelFailTileTemplate, BuildFailTile);
    parts.failTileTemplate = kLevelFailTileTemplate;
    parts.failSentence =
        AddLabel<Text>(Placed(card, "failProgressText", {0.5f, 0.5f}, {900, 70}, {0, 90}), "", 48, kInk, true);
    AddFailAnswer(card, parts);
    StackCardParts(card,
                   {tiles, parts.failSentence->gameObject(), card->Child("AnswerCaption"), parts.failWord->gameObject(),
                    parts.failMeaning->gameObject()},
                   3);

    // The rows of the win card, with a second chance over them.
    Button* wayBack = AddCardButton(card, 1, "backtodateselection", "Main menu", kIncorrect);
    Wire(AddCardButton(card, 1, "NewGame", "New word", kCorrect), board, &WordBoard::NewGame);
    Button* revive = AddCardButton(card, 2, "reviveButton", "Try again", kAccent);
    AddVideoIcon(revive, 64, 30);
    level->reviveButton = revive;
    // Back gives up the revive, as the card's way back to the menu does.
    FinishCard(card, wayBack, board, parts.failPanel);
}

}  // namespace

void BuildLevelsScene(GameObject* root) {
    BoardParts parts;
    const BoardFrame frame = AddBoardFrame(
        root, "LevelsCanvas", "blureEffect", parts,
        [](GameObject* content) {
            return MiddlePart(content, "Board", {0.5f, 1}, {kFiveLetterRowWidth, kGridHeight}, {0, -kGridTopInset});
        },
        LevelMode::Definition(), std::make_unique<LevelMode>());
    WordBoard* board = frame.board;
    auto* level = board->ModeAs<LevelMode>();
    ads::ReachOverBannerRoom(frame.content);

    BuildGrid(board);
    // A win hides the way back and the boosters until the next word.
    const BoardTopBar bar = AddBoardTopBar(frame.content, board, "Levels", "backtodateselection");
    for (GameObject* hidden : {bar.back, bar.reveal->gameObject(), bar.remove->gameObject()})
        level->buttonsToHide.emplace_back(hidden);
    BuildLevelBar(frame.content, level);
    AddBoardKeyboard(frame.content, board, parts, KeyboardKind::Levels, kKeyboardBottom);
    AddBoardMessages(frame.content, board, parts, 360);
    AddBoardCards(frame.canvas, board, parts,
                  {"No word to play: the word list could not be loaded", kGridTopInset, kGridHeight,
                   "Guess the five-letter word\nin six tries.", "Levels",
                   "Every word found is a level up;\nfive fill the bar for a free hint."});
    BuildWinPanel(frame.canvas, board, level, parts);
    BuildFailPanel(frame.canvas, board, level, parts);
    board->SetParts(std::move(parts));
}

}  // namespace glimra
