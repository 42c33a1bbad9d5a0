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
#include "endless/endless_mode.h"
#include "endless/rows_in_view.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/widgets.h"

namespace glimra {

namespace {

// The template every row of the endless grid is a copy of, registered by the scene.
constexpr const char* kEndlessRowTemplate = "EndlessRow";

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

// The level shares the title's room: the short title on its left, the level on its right, where the daily board's
// longer title would stand.
void BuildLevelLabel(const BoardTopBar& bar, EndlessMode* endless) {
    constexpr Vec2 kLevelSize{214, 88};
    constexpr float kGap = 12;
    RectTransform* title = bar.title->gameObject()->transform();
    const float left = title->anchoredPosition.x - kBoardTitleWidth / 2;
    title->sizeDelta.x = kBoardTitleWidth - kLevelSize.x - kGap;
    title->anchoredPosition.x = left + title->sizeDelta.x / 2;
    GameObject* level =
        Placed(bar.bar, "Level", {0.5f, 1}, kLevelSize, {left + kBoardTitleWidth - kLevelSize.x / 2, -16});
    AddImage(level, Rounded("Level", 44), kSoftSurface);
    AddLabel<Text>(Placed(level, "LevelCaption", {0, 0.5f}, {92, 72}, {24, 0}), "LEVEL", 26, kMutedInk, true,
                   TextAlign::Left);
    endless->levelLabel =
        AddLabel<Text>(Placed(level, "levelNo", {1, 0.5f}, {72, 72}, {-24, 0}), "1", 46, kInk, true, TextAlign::Right);
    endless->levelLabel->leastFontSize = 20;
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

void BuildGrid(WordBoard* board, EndlessMode* endless) {
    GiveBoardLooks(board);

    std::shared_ptr<Sprite> emptySprite = board->emptyState->sprite;
    engine().RegisterTemplate(kEndlessRowTemplate,
                              [emptySprite](GameObject* parent) { return BuildRow(parent, emptySprite); });
    endless->rowTemplate = kEndlessRowTemplate;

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
    endless->rowsContainer = rowsObj;
    // Rows far out of the view are not drawn: a long grid costs about what a screenful does.
    view->AddComponent<RowsInView>();
    view->AddComponent<NewestRowInView>();
}

// The win card shows with the medium-rectangle ad: the word and the reward above its slot, the buttons below.
void BuildWinPanel(GameObject* canvas, WordBoard* board, BoardParts& parts) {
    GameObject* card = AddAdCard(canvas, "completeImage", ads::ShowsAdViews());
    AddCardTitle(card, "completeTitle", "Well done!");
    AddWinWord(card, "The word was", parts);
    AddCoinReward(card, "RewardCoins");
    Button* wayBack = AddCardButton(card, 1, "switchtosplash", "Main menu", kIncorrect);
    Button* next = AddCardButton(card, 1, "newWordButton", "Next word", kCorrect, true);
    WireMode(next, board, &EndlessMode::NextWord);
    next->gameObject()->SetActive(false);
    parts.winMeaning = AddMeaningLabel(card);
    FinishResultCard(
        card, wayBack, board, [ref = Ref<WordBoard>(board)] { return ref ? ref->ResultShareText() : std::string(); },
        kEndlessSceneName, [] { ads::HideMRec(); }, parts.winPanel);
    parts.newWordButton = next->gameObject();
}

}  // namespace

void BuildEndlessScene(GameObject* root) {
    BoardParts parts;
    const BoardFrame frame = AddBoardFrame(
        root, "EndlessCanvas", "Blur", parts,
        [](GameObject* content) { return MiddleSpan(content, "Board", kViewWidth, kGridTopInset, kGridBottomInset); },
        EndlessMode::Definition(), std::make_unique<EndlessMode>());
    WordBoard* board = frame.board;
    auto* endless = board->ModeAs<EndlessMode>();
    ads::ReachOverBannerRoom(frame.content);

    BuildGrid(board, endless);
    const BoardTopBar bar = AddBoardTopBar(frame.content, board, "Endless", "switchtosplash");
    BuildLevelLabel(bar, endless);
    AddBoardKeyboard(frame.content, board, parts, KeyboardKind::Endless, kKeyboardBottom);
    AddBoardMessages(frame.content, board, parts, 274, GridKeeps::Top);
    AddBoardCards(frame.canvas, board, parts,
                  {"No word to play: the word list could not be loaded", kGridTopInset, kViewHeight,
                   "Guess the five-letter word.\nEvery guess adds a row: no limit.", "Levels",
                   fmt::format("Each word found pays {} coins\nand takes you one level up.", kWinCoins)});
    BuildWinPanel(frame.canvas, board, parts);
    board->SetParts(std::move(parts));
}

}  // namespace glimra
