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
#include "daily/daily_mode.h"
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
constexpr float kVideoIconRoom = 50;  // the video icon on a caption button and its gap
constexpr float kGridTopInset = 380;  // from the top of the 1920-high canvas; the grid keeps to the middle

// ---- parts of the scene ----

void BuildGrid(GameObject* boardObj, WordBoard* board) {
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

void BuildMessages(GameObject* content, WordBoard* board, DailyMode* daily, BoardParts& parts) {
    GameObject* listHint = BottomPart(content, "invalidEnteries", {900, 48}, 656);
    AddLabel<Text>(listHint, "Use only listed words", 34, kMutedInk, false);
    daily->invalidEntries = listHint;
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
std::function<std::string()> ShareOf(WordBoard* board) {
    return [ref = Ref<WordBoard>(board)] {
        const DailyMode* daily = ref ? ref->ModeAs<DailyMode>() : nullptr;
        return daily ? daily->ShareTextOfDay() : std::string();
    };
}

// Leaving a result card for the statistics screen takes the medium rectangle away with the card.
void HideAd() { ads::HideMRec(); }

// A finished day reopened: a strip between the top bar and the grid, where the boosters and the help buttons
// were (they hide while it shows), saying how the day ended, with its buttons in a centred row.
void BuildFinishedDay(GameObject* content, WordBoard* board, DailyMode* daily, const BoardTopBar& bar) {
    for (GameObject* o : {bar.reveal->gameObject(), bar.remove->gameObject(), bar.bar->Child("showinstruction"),
                          bar.bar->Child("showhint")})
        if (o) daily->playControls.emplace_back(o);

    GameObject* strip = Placed(content, "finishedDay", {0.5f, 1}, {1080, 210}, {0, -160});
    daily->finishedStatus = AddLabel<Text>(Placed(strip, "finishedStatus", {0, 1}, {480, 60}, {40, 0}), "", 46, kInk,
                                           true, TextAlign::Left);
    daily->finishedWord = AddLabel<Text>(Placed(strip, "finishedWord", {1, 1}, {480, 60}, {-40, 0}), "", 52,
                                         Paint(Role::CorrectInk), true, TextAlign::Right);
    // Two lines of a long meaning fit between the word and the buttons, a finger's breadth clear of both.
    GameObject* meaning = Placed(strip, "WordMeaning", {0.5f, 1}, {1000, 54}, {0, -64});
    daily->finishedMeaning = AddLabel<Text>(meaning, "", 26, kMutedInk, false);
    meaning->SetActive(false);

    GameObject* buttons = Placed(strip, "finishedButtons", {0.5f, 0}, {1040, 76}, {0, 8});
    buttons->AddComponent<LineLayout>()->spacing = 20;
    auto small = [](Button* b) {
        if (GameObject* label = b->gameObject()->Child("Label")) label->GetComponent<Text>()->fontSize = 30;
        return b;
    };
    // Four fill the row: 200 + 200 + 290 + 290 and three gaps of 20.
    constexpr Vec2 kShort{200, 76}, kLong{290, 76};
    daily->finishedShareButton = small(AddShareButton(buttons, ShareOf(board), {0.5f, 0.5f}, kShort, {}))->gameObject();
    small(AddStatisticsButton(buttons, kDailyGameSceneName, {0.5f, 0.5f}, kShort, {}));
    Button* retry = small(AddCaptionButton(buttons, "retryButton", "Try again", {0.5f, 0.5f}, kLong, {}));
    AddIcon(retry->gameObject(), "VideoIcon", "video", {0, 0.5f}, {44, 44}, {22, 0}, kOnAccent)
        ->SetActive(ads::OffersVideos());
    // The caption keeps to the room right of the video icon.
    RectTransform* retryCaption = retry->gameObject()->Child("Label")->transform();
    retryCaption->sizeDelta.x -= kVideoIconRoom;
    retryCaption->anchoredPosition.x += kVideoIconRoom / 2;
    WireMode(retry, board, &DailyMode::RetryFinishedDay);
    daily->retryButton = retry->gameObject();
    Button* showWord =
        small(AddCaptionButton(buttons, "showWordButton", "Show the word", {0.5f, 0.5f}, kLong, {}, kIncorrect));
    WireMode(showWord, board, &DailyMode::ShowTheWord);
    daily->showWordButton = showWord->gameObject();
    strip->SetActive(false);
    daily->finishedDay = strip;
}

// The win card shows with the medium-rectangle ad: what it says above the ad's slot, its buttons below. Both
// cards stand their buttons in the same rows: Share and Stats at the bottom, the way back over them.
void BuildResultPanels(GameObject* canvas, WordBoard* board, DailyMode* daily, BoardParts& parts) {
    const bool adRoom = ads::ShowsAdViews();
    GameObject* complete = AddAdCard(canvas, "completeImage", adRoom);
    AddCardTitle(complete, "completeTitle", "Well done!");
    daily->winCaption = AddWinWord(complete, "Today's word was", parts);
    daily->winCoinsLabel = AddCoinReward(complete, "completeCoinsText");
    Button* backFromWin = AddCardButton(complete, 1, "backtodateselection", "Back to calendar");
    Button* newWord = AddCardButton(complete, 1, "newWordButton", "New word", kCorrect);
    Wire(newWord, board, &WordBoard::NewGame);
    newWord->gameObject()->SetActive(false);
    parts.winMeaning = AddMeaningLabel(complete);
    FinishResultCard(complete, backFromWin, board, ShareOf(board), kDailyGameSceneName, HideAd, parts.winPanel);
    parts.newWordButton = newWord->gameObject();

    // The fail card shows no ad: the letters found and the answer take its middle.
    GameObject* fail = AddAdCard(canvas, "failImage", adRoom);
    AddCardTitle(fail, "failTitle", "Out of tries");
    GameObject* caption = Placed(fail, "Caption", {0.5f, 0.5f}, {900, 50});
    AddLabel<Text>(caption, "Letters you found", 38, kMutedInk, false);
    GameObject* tiles = Placed(fail, "failPanelTilesParent", {0.5f, 0.5f}, {900, 112});
    tiles->AddComponent<LineLayout>()->spacing = 12;
    parts.failTiles = tiles;
    parts.failTileTemplate = "FailPanelTile";
    engine().RegisterTemplate("FailPanelTile", BuildFailPanelTile);
    parts.failSentence = AddLabel<Text>(Placed(fail, "failProgressText", {0.5f, 0.5f}, {900, 70}), "", 52, kInk, true);
    AddFailAnswer(fail, parts);
    StackCardParts(fail,
                   {caption, tiles, parts.failSentence->gameObject(), fail->Child("AnswerCaption"),
                    parts.failWord->gameObject(), parts.failMeaning->gameObject()},
                   3);
    // The rows of the win card, with a second chance over them.
    Button* backFromFail = AddCardButton(fail, 1, "backtodateselection", "Back to calendar");
    Button* tryAgain = AddCardButton(fail, 1, "tryAgainButton", "Try again");
    Wire(tryAgain, board, &WordBoard::TryAgain);
    tryAgain->gameObject()->SetActive(false);
    Button* revive = AddCardButton(fail, 2, "OnReviveButtonPressed", "Revive", kCorrect);
    AddVideoIcon(revive, 64, 30);
    WireMode(revive, board, &DailyMode::OnReviveButtonPressed);
    revive->gameObject()->SetActive(ads::OffersVideos());
    // Back gives up the revive, as the card's way back to the calendar does.
    FinishResultCard(fail, backFromFail, board, ShareOf(board), kDailyGameSceneName, HideAd, parts.failPanel);
    parts.tryAgainButton = tryAgain->gameObject();
}

}  // namespace

void BuildDailyGameScene(GameObject* root) {
    BoardParts parts;
    // A scene opened by name (no day picked) plays today.
    const auto* pick = std::any_cast<DailyPick>(&engine().sceneArgument());
    const BoardFrame frame = AddBoardFrame(
        root, "glimraCanvas", "Bluring", parts, [](GameObject* content) { return Stretched(content, "Board"); },
        DailyMode::Definition(), std::make_unique<DailyMode>(pick ? std::optional<DailyPick>(*pick) : std::nullopt));
    WordBoard* board = frame.board;
    auto* daily = board->ModeAs<DailyMode>();
    ads::ReachOverBannerRoom(frame.content);

    BuildGrid(board->gameObject(), board);
    // The board wires its reveal booster as it starts.
    const BoardTopBar bar = AddBoardTopBar(frame.content, board, "Daily Challenge", "backtodateselection", false);
    AddBoardKeyboard(frame.content, board, parts, KeyboardKind::Daily, kKeyboardBottom);
    BuildMessages(frame.content, board, daily, parts);
    BuildFinishedDay(frame.content, board, daily, bar);
    daily->title = bar.title;

    // The no-word card sits over the middle of the grid, which stays empty when there is no word to play.
    AddBoardCards(frame.canvas, board, parts,
                  {"This day's word could not be loaded", kGridTopInset, kGridHeight,
                   "Guess the hidden word in six tries.\nType a word, then press ENTER.", "Keys",
                   "Each key shows the best mark\nits letter has had so far."});
    BuildResultPanels(frame.canvas, board, daily, parts);
    board->SetParts(std::move(parts));
}

}  // namespace glimra
