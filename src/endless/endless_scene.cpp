#include "endless/endless_scene.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>

#include "ads/ads.h"
#include "core/economy.h"
#include "core/keyboard.h"
#include "core/scene_kit.h"
#include "core/tile.h"
#include "endless/endless_board.h"
#include "endless/rows_in_view.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

using namespace kit;

// ---- measures (canvas units) ----

// The grid hangs under the top bar and reaches down to just above the keyboard: six rows show at once on the
// 1920-high canvas (the seventh scrolls the grid), more on a taller one.
constexpr float kViewWidth = 1000;
constexpr float kViewHeight = 6 * kFiveLetterTileSize + 5 * kGridGap;            // on the 1920-high canvas
constexpr float kGridTopInset = 370;                                             // from the top of the canvas
constexpr float kGridBottomInset = kLayoutHeight - kGridTopInset - kViewHeight;  // from the bottom of the canvas

// The row being typed is always the grid's last one. When the screen changes height while the grid shows (a window
// resized, a phone turned), the grid scrolls to its end, so a shorter view does not leave that row out of sight.
class NewestRowInView : public Behaviour {
public:
    const char* TypeName() const override { return "NewestRowInView"; }

protected:
    void Update() override {
        auto* scroll = gameObject()->GetComponent<ScrollRect>();
        RectTransform* content = scroll ? scroll->content.get() : nullptr;
        if (!content) return;
        const float height = transform()->Size().y;
        const bool changed = lastHeight_ >= 0 && height != lastHeight_;
        lastHeight_ = height;
        if (!changed) return;
        KillTweensOf(content);  // a scroll on its way to a place worked out for the old height
        scroll->SetNormalizedPosition({0, 1});
    }

private:
    float lastHeight_ = -1;
};

// ---- parts of the scene ----

// The level sits in the free stretch of the top bar between the panel buttons and the boosters.
void BuildLevelLabel(GameObject* bar, EndlessBoard* board) {
    GameObject* level = Placed(bar, "Level", {0, 0}, {250, 88}, {296, 4});
    AddImage(level, Rounded("Level", 44), kSoftSurface);
    AddLabel<Text>(Placed(level, "LevelCaption", {0, 0.5f}, {130, 72}, {24, 0}), "LEVEL", 34, kMutedInk, true,
                   TextAlign::Left);
    board->levelLabel =
        AddLabel<Text>(Placed(level, "levelNo", {1, 0.5f}, {100, 72}, {-24, 0}), "1", 46, kInk, true, TextAlign::Right);
}

// One row of the grid: five tiles centred in a row hung from its top edge, as the board stacks them.
GameObject* BuildRow(GameObject* parent, const std::shared_ptr<Sprite>& emptySprite) {
    GameObject* row = parent->CreateChild("Row");
    RectTransform* tr = row->transform();
    tr->anchorMin = tr->anchorMax = {0.5f, 1};
    tr->pivot = {0.5f, 1};
    tr->sizeDelta = {kFiveLetterRowWidth, kFiveLetterTileSize};
    row->AddComponent<LineLayout>()->spacing = kGridGap;
    AddRowTiles(row, kFiveLetterTiles, kFiveLetterTileSize, emptySprite, 80);
    return row;
}

void BuildGrid(EndlessBoard* board) {
    GiveBoardLooks(board);

    std::shared_ptr<Sprite> emptySprite = board->emptyState->sprite;
    engine().RegisterTemplate(kEndlessRowTemplate,
                              [emptySprite](GameObject* parent) { return BuildRow(parent, emptySprite); });
    board->rowTemplate = kEndlessRowTemplate;

    GameObject* view = Stretched(board->gameObject(), "RowsView");
    // Invisible, but it catches the drags that scroll the grid.
    AddImage(view, nullptr, Color(1, 1, 1, 0), true);
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    GameObject* rowsObj = view->CreateChild("Rows");
    RectTransform* rowsBox = rowsObj->transform();
    rowsBox->anchorMin = rowsBox->anchorMax = {0, 1};
    rowsBox->pivot = {0, 1};
    rowsBox->sizeDelta = {kViewWidth, 0};
    scroll->content = rowsBox;
    board->rowsContainer = rowsObj;
    // Rows far out of the view are not drawn: a long grid costs about what a screenful does.
    view->AddComponent<RowsInView>();
    view->AddComponent<NewestRowInView>();
}

// The win card shows with the medium-rectangle ad: the word and the reward above its slot, the buttons below.
void BuildWinPanel(GameObject* canvas, EndlessBoard* board, BoardParts& parts) {
    GameObject* card = AddAdCard(canvas, "completeImage");
    AddCardTitle(card, "completeTitle", "Well done!");
    AddLabel<Text>(Placed(card, "Caption", {0.5f, 1}, {900, 50}, {0, -150}), "The word was", 38, kMutedInk, false);
    board->completeWordText = AddLabel<Text>(Placed(card, "completeWordText", {0.5f, 1}, {900, 110}, {0, -205}), "", 96,
                                             Paint(Role::CorrectInk), true);
    GameObject* reward = Placed(card, "Reward", {0.5f, 1}, {300, 80}, {0, -320});
    AddImage(reward, Rounded("Reward", 40), kSoftSurface);
    AddIcon(reward, "CoinIcon", "coin", {0, 0.5f}, {60, 60}, {20, 0}, kCoinGold);
    AddLabel<Text>(Placed(reward, "RewardCoins", {1, 0.5f}, {190, 70}, {-24, 0}), fmt::format("+{}", kWinCoins), 46,
                   kInk, true, TextAlign::Right);
    Wire(AddCaptionButton(card, "switchtosplash", "Main menu", {0.5f, 0}, {480, 110}, {0, 40}, kIncorrect), board,
         &EndlessBoard::GoBack);
    Button* next = AddCaptionButton(card, "newWordButton", "Next word", {0.5f, 0}, {560, 120}, {0, 175}, kCorrect);
    Wire(next, board, &EndlessBoard::NextWord);
    next->gameObject()->SetActive(false);
    board->completeMeaning = AddMeaningLabel(card);
    AddResultCardShortcuts(
        card, [ref = Ref<EndlessBoard>(board)] { return ref ? ref->ResultShareText() : std::string(); },
        kEndlessSceneName, [] { ads::HideMRec(); });
    parts.winPanel = card;
    parts.newWordButton = next->gameObject();
    SetBackButton(card, "switchtosplash");
}

}  // namespace

void BuildEndlessScene(GameObject* root) {
    BoardParts parts;
    const BoardLayers layers = AddBoardLayers(root, "EndlessCanvas", "Blur", parts);
    GameObject* canvas = layers.canvas;
    GameObject* content = layers.content;
    ads::ReachOverBannerRoom(content);

    GameObject* boardObj = MiddleSpan(content, "Board", kViewWidth, kGridTopInset, kGridBottomInset);
    auto* board = boardObj->AddComponent<EndlessBoard>();
    board->Menu = "MainMenu";

    BuildGrid(board);
    const BoardTopBar bar =
        AddBoardTopBar(content, board, "Endless", "switchtosplash", [ref = Ref<EndlessBoard>(board)] {
            if (EndlessBoard* b = ref.get()) b->GoBack();
        });
    BuildLevelLabel(bar.bar, board);
    AddBoardKeyboard(content, board, parts, KeyboardKind::Endless, kKeyboardBottom);
    AddBoardMessages(content, board, parts, 274, GridKeeps::Top);

    // Drawn above the dimming group, so they stay bright while the game behind them fades.
    AddNoWordMessage(canvas, parts, "No word to play: the word list could not be loaded", kGridTopInset, kViewHeight);
    AddHelpPanels(canvas, board, parts, "Guess the five-letter word.\nEvery guess adds a row: no limit.", "Levels",
                  fmt::format("Each word found pays {} coins\nand takes you one level up.", kWinCoins));
    BuildWinPanel(canvas, board, parts);
    board->SetParts(std::move(parts));
}

}  // namespace glimra
