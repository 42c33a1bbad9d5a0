#pragma once
// The look every screen of the game shares, and the small building blocks scene builders make it with: a
// palette, the parts of a screen by the edge they keep to, images, labels, icons, buttons wired to operations,
// cards.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyboard.h"
#include "core/look.h"
#include "core/settings_panel.h"
#include "core/word_board.h"
#include "platform/ad_sdk.h"
#include "platform/back.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra::kit {

// ---- palette ----
//
// The palette's colours by their roles (core/look.h): each converts to its colour in the current look, and the
// builders below keep the role of what they paint with it, so a change of look re-colours it.

constexpr Paint kInk = Role::Ink;            // text on light surfaces
constexpr Paint kMutedInk = Role::MutedInk;  // secondary text
constexpr Paint kSkyTop = Role::SkyTop;      // background gradient
constexpr Paint kSkyBottom = Role::SkyBottom;
constexpr Paint kSurface = Role::Surface;          // cards, top-bar buttons, keys
constexpr Paint kSoftSurface = Role::SoftSurface;  // close buttons, icon wells
constexpr Paint kAccent = Role::Accent;            // the input position, ENTER, the main buttons
constexpr Paint kOnAccent = Role::OnAccent;        // captions on the accent and on the marks' colours
constexpr Paint kCoinGold = Role::CoinGold;
constexpr Paint kRemoveRed = Role::RemoveRed;
constexpr Paint kPill = Role::Pill;  // the invalid-word message

// The scored looks differ in lightness as well as hue (dark grey < medium-dark green < light amber; with high
// contrast grey < orange < light blue), so they stay apart for players who do not tell red from green.
constexpr Paint kCorrect = Role::Correct;  // dark enough for white letters on tiles and keys
constexpr Paint kWrongSpot = Role::WrongSpot;
constexpr Paint kIncorrect = Role::Incorrect;
// A key keeps a white label whatever its mark, so its amber is a shade deeper than the tile's.
constexpr Paint kWrongSpotKey = Role::WrongSpotKey;
// The calendar's days by their progress: light enough for black day numbers (at least 4.5:1) and their marks.
constexpr Paint kDaySolved = Role::DaySolved;
constexpr Paint kDayStarted = Role::DayStarted;
constexpr Paint kDayMissed = Role::DayMissed;
constexpr Paint kEmptyOutline = Role::EmptyOutline;
constexpr Paint kOccupiedOutline = Role::OccupiedOutline;

using glimra::PaletteOf;

/// The upper-case letter of a lower-case `c`.
std::string UpperLetter(char c);
// The engine's generic builders, under the names the scene builders use.
using glimra::AddImage;
using glimra::AddLabel;
using glimra::AddText;
using glimra::Placed;
using glimra::Stretched;

// ---- the parts of a screen ----
//
// The canvas is 1080 units across and 1920 (9:16) to 2520 (9:21) high, and its height may change while a scene
// shows (a window resized, a phone turned). A builder lays its screen out as on the 1920-high canvas and says of
// each part which edge it keeps to on a taller one; the layout follows through the parts' anchors:
// - top bars hang from the top edge: TopPart;
// - keyboards, bottom buttons and the room kept for the banner stand on the bottom edge: BottomPart;
// - everything else stays in the middle: MiddlePart keeps a part's distance from the canvas's centre, so the extra
//   height goes half above and half below it; MiddleSpan is a part that takes the extra height itself (a grid
//   that shows more rows on a taller screen);
// - backgrounds, dimming veils and layers stretch over the whole canvas (Stretched), and cards, panels and
//   popups sit at its centre (AddCard, or Placed at {0.5, 0.5}).
// `parent` is an object stretched over the whole canvas (a scene's canvas, a layer, the dimming group); the
// parts' own children are placed in them with Placed as usual.

/// Height of the canvas the builders lay their screens out on.
inline constexpr float kLayoutHeight = kCanvasMinHeight;

/// A part `size` big, centred across, its top edge `fromTop` units under `parent`'s top edge.
GameObject* TopPart(GameObject* parent, std::string name, Vec2 size, float fromTop);
/// A part `size` big, centred across, its bottom edge `fromBottom` units above `parent`'s bottom edge.
GameObject* BottomPart(GameObject* parent, std::string name, Vec2 size, float fromBottom);
/// A part placed as Placed would on the 1920-high canvas (`anchor` 0..1 of that canvas, `size`, `offset`); on a
/// taller canvas it keeps its distance from the centre.
GameObject* MiddlePart(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
/// A part `width` wide, centred across, reaching from `fromTop` units under `parent`'s top edge down to `fromBottom`
/// units above its bottom edge: a taller canvas makes it taller.
GameObject* MiddleSpan(GameObject* parent, std::string name, float width, float fromTop, float fromBottom);

/// A basic label filling its own child object of `parent`.
Text* AddTextChild(GameObject* parent, std::string name, std::string text, float fontSize, Paint color, bool bold,
                   TextAlign align = TextAlign::Center);
/// An icon alone, drawn in the image colour.
GameObject* AddIcon(GameObject* parent, std::string name, const char* icon, Vec2 anchor, Vec2 size, Vec2 offset,
                    Paint color);
std::shared_ptr<Sprite> Rounded(const std::string& name, float radius, const char* icon = "");
std::shared_ptr<Sprite> Round(const std::string& name, const char* icon = "");
/// A button with its image on `obj`.
Button* AddButton(GameObject* obj, std::shared_ptr<Sprite> sprite, Paint color);

/// Clicks call `operation` on `target` for as long as it lives.
template <class T, class Owner>
void Wire(Button* button, T* target, void (Owner::*operation)()) {
    button->onClick.AddListener([ref = Ref<T>(target), operation] {
        if (T* t = ref.get()) (t->*operation)();
    });
}

/// Clicks call `operation` on `board`'s mode piece, an `M`, for as long as the board lives.
template <class M>
void WireMode(Button* button, WordBoard* board, void (M::*operation)()) {
    button->onClick.AddListener([ref = Ref<WordBoard>(board), operation] {
        if (WordBoard* b = ref.get())
            if (M* m = b->ModeAs<M>()) (m->*operation)();
    });
}

/// A centred rounded card, hidden until something opens it; it swallows presses that miss its buttons.
GameObject* AddCard(GameObject* parent, std::string name, Vec2 size);
GameObject* AddCardTitle(GameObject* card, std::string name, std::string text);

/// A card that may show with the medium-rectangle ad (the win and fail panels): centred as the ad is, with the
/// ad's slot in its middle, so that nothing of the panel lies under the ad.
inline constexpr Vec2 kAdCardSize{1000, 1560};
/// The height of the band above the slot (for what the panel says: anchor it to the card's top, offsets from 0 to
/// -kAdCardBand) and of the band below it (for the panel's buttons: anchor them to the bottom, 0 to kAdCardBand).
inline constexpr float kAdCardBand = (kAdCardSize.y - kMRecCanvasSize.y) / 2;
/// A hidden card of kAdCardSize, its middle kept free for the medium rectangle (it draws nothing there: an ad that
/// has not loaded leaves plain card, and one that loads late finds its room without moving a button under the
/// finger). Without `adRoom` (no ad view ever shows: no ad network) the card is only its two bands.
GameObject* AddAdCard(GameObject* parent, std::string name, bool adRoom);

/// A result card's buttons stand in rows on its bottom edge, all of one size: kCardButtonSize, kCardButtonGap apart
/// across and up (their least hit areas just clear each other), the lowest row kCardButtonsBottom above the edge.
inline constexpr float kCardButtonGap = 28;
inline constexpr Vec2 kCardButtonSize{406, 104};
inline constexpr float kCardButtonsBottom = 36;
/// The height the lowest `rows` rows of buttons take, with the margin under them.
constexpr float CardButtonsHeight(int rows) {
    return kCardButtonsBottom + rows * kCardButtonSize.y + (rows - 1) * kCardButtonGap;
}
/// Puts `button`, a child of `card`, at the end of row `row` (0 the lowest) of the card's buttons; each row shows its
/// shown buttons side by side, centred across the card. A button that `keepsRoom` keeps its place while it hides (one
/// that pops in once the card is up), so its neighbours do not move as the player reaches for them.
void PutInCardRow(GameObject* card, int row, GameObject* button, bool keepsRoom = false);
/// A caption button of kCardButtonSize on `card`, at the end of row `row` of its buttons (see PutInCardRow).
Button* AddCardButton(GameObject* card, int row, std::string name, std::string caption, Paint color = kAccent,
                      bool keepsRoom = false);
/// The video icon at the left of a caption button, its caption kept to the room right of it.
void AddVideoIcon(Button* button, float iconSize, float inset);
/// Stacks `parts` (children of a fail card, in order from the top) between the card's title and its lowest
/// `buttonRows` rows of buttons: spread evenly over a card of kAdCardSize (one that keeps the ad's room), else
/// kCardStackGap apart on a card just tall enough for them and the rows that show buttons.
void StackCardParts(GameObject* card, const std::vector<GameObject*>& parts, int buttonRows);
inline constexpr float kCardStackGap = 36;
/// A Share button (object "ShareButton"): a click shares the text `text` gives (nothing for an empty one).
Button* AddShareButton(GameObject* parent, std::function<std::string()> text, Vec2 anchor, Vec2 size, Vec2 offset);
/// A button (object "StatisticsButton") opening the statistics screen, whose back button returns to `fromScene`;
/// `beforeLeaving` runs first (a card takes its ad away).
Button* AddStatisticsButton(GameObject* parent, std::string fromScene, Vec2 anchor, Vec2 size, Vec2 offset,
                            std::function<void()> beforeLeaving = {});
/// A result card's Share and Statistics buttons, side by side in the card's lowest row of buttons (row 0).
void AddResultCardShortcuts(GameObject* card, std::function<std::string()> shareText, std::string fromScene,
                            std::function<void()> beforeLeaving);
/// Ends a result card: `wayBack` takes the board's way back and the back key taps it while the card shows; the
/// card's Share and Statistics buttons (AddResultCardShortcuts); the card kept in `slot`.
void FinishResultCard(GameObject* card, Button* wayBack, WordBoard* board, std::function<std::string()> shareText,
                      std::string fromScene, std::function<void()> beforeLeaving, Ref<GameObject>& slot);
/// A win card's label "WordMeaning" (hidden), in the band below the ad's slot, above the card's two rows of buttons.
Text* AddMeaningLabel(GameObject* card);
/// Shows the meaning of `word` in `label`, or hides the label when none is known.
void ShowMeaning(Text* label, std::string_view word);
/// Shows `meaning` in `label`: wrapped to the label's width and drawn smaller when it needs more lines than its
/// height holds (down to the label's least font size), and cut short with an ellipsis only when even that fails.
void ShowMeaningText(Text* label, std::string meaning);
/// The least size a meaning shrinks to before it is cut short.
inline constexpr float kLeastMeaningFontSize = 20;
/// Help cards (how to play, hints) are at least this tall, so their close button in the upper-right corner stays
/// above the medium rectangle's slot.
inline constexpr float kHelpCardHeight = 1000;
/// A round close button in the card's upper-right corner.
Button* AddCloseButton(GameObject* card, std::string name);
/// How far a button's caption keeps from its sides, and the least size a long caption shrinks to.
inline constexpr float kCaptionInset = 24;
inline constexpr float kLeastCaptionFontSize = 24;
/// A wide rounded button with a white caption.
Button* AddCaptionButton(GameObject* parent, std::string name, std::string caption, Vec2 anchor, Vec2 size, Vec2 offset,
                         Paint color = kAccent);
inline constexpr Vec2 kBoosterSize{320, 88};
/// A booster: a white pill with its icon on the left and, on the right, the label `countName` showing how many
/// of that booster the player holds.
Button* AddBooster(GameObject* parent, std::string name, const char* icon, Paint iconColor, Vec2 offset,
                   std::string countName, Text** countLabel);

/// Gives `board` the game's six tile looks: outlined while unscored, filled in their mark's colour once scored,
/// with letter and key colours that read on them.
void GiveBoardLooks(WordBoard* board);
/// The how-to-play card (hidden): `intro` under its title, a legend line for each mark, and `note` at the bottom
/// (in an object named `noteName`). The scene adds the close button and wires it.
GameObject* AddHowToPlayCard(GameObject* parent, std::string intro, std::string noteName, std::string note);
/// The hint card (hidden): what each booster does and costs, and how owned boosters are used. The scene adds the
/// close button and wires it.
GameObject* AddHintCard(GameObject* parent);
/// A board's how-to-play and hint cards, with close buttons wired to its HideInstructions and HideHint, kept in
/// `parts`; back closes a shown card as its close button does.
void AddHelpPanels(GameObject* parent, WordBoard* board, BoardParts& parts, std::string intro, std::string noteName,
                   std::string note);
/// A line of a how-to-play card: a sample tile in a look's colour and what that colour means.
void AddLegendLine(GameObject* card, int index, char letter, Paint fill, Paint ink, const char* meaning);

// ---- the on-screen keyboard ----

inline constexpr float kKeyWidth = 94;
inline constexpr float kWideKeyWidth = 146;  // erase and ENTER: the bottom row is as wide as the top one
inline constexpr float kKeyHeight = 136;
inline constexpr float kKeyGap = 10;
inline constexpr float kKeyRowGap = 14;
inline constexpr float kKeyboardHeight = 3 * kKeyHeight + 2 * kKeyRowGap;
/// A key takes presses on its own width (the keys stand close side by side), and at least a finger's height.
inline constexpr Vec2 kKeyLeastHitSize{0, kLeastHitSize.y};
/// A calendar's day takes presses on at least this much.
inline constexpr Vec2 kDayLeastHitSize{120, 120};

/// The object "Keyboard" under `parent`: full width, standing `bottom` units above the canvas's lower edge, its rows
/// stacked by a layout. Add the keyboard component of the board's kind to it, then BuildKeyRows.
GameObject* AddKeyboardObject(GameObject* parent, float bottom);
/// The three QWERTY rows under `keyboardObject`: letter keys Key_A..Key_Z with advanced labels (the boosters
/// paint only those) into the keyboard's letterButtons, erase at the left of the last row and ENTER at its right,
/// wired to the keyboard; ENTER becomes the board's submitButton.
void BuildKeyRows(GameObject* keyboardObject, Keyboard* keyboard, WordBoard* board);

// ---- the parts every board scene shows ----

/// The five-letter grid of the endless and level boards: five tiles kFiveLetterTileSize square, kGridGap apart.
inline constexpr int kFiveLetterTiles = 5;
inline constexpr float kFiveLetterTileSize = 140;
inline constexpr float kGridGap = 10;
inline constexpr float kFiveLetterRowWidth = kFiveLetterTiles * kFiveLetterTileSize + (kFiveLetterTiles - 1) * kGridGap;
/// How far a board's keyboard stands above the canvas's lower edge: the room kept for the banner.
inline constexpr float kKeyboardBottom = 200;

/// A board's backdrop: the calm sky gradient (a plain colour where the gradient shader is missing).
void AddBoardBackground(GameObject* canvas);

/// The layers of a board's scene: its canvas, and the content over it that the cards dim and block.
struct BoardLayers {
    GameObject* canvas = nullptr;
    GameObject* content = nullptr;
    CanvasGroup* dimming = nullptr;
};
/// The canvas `canvasName` under `root`, with the board backdrop, and over it the dimming group `dimmingName` (its
/// content: top bar, grid, keyboard and their messages); the parts' dimming group is that one.
BoardLayers AddBoardLayers(GameObject* root, std::string canvasName, std::string dimmingName, BoardParts& parts);

/// A board's scene as every mode starts it: its layers (AddBoardLayers) and, in their content, the object that
/// `placeBoard` places there, carrying the board of `definition` played as `mode` says.
struct BoardFrame {
    GameObject* canvas = nullptr;
    GameObject* content = nullptr;
    WordBoard* board = nullptr;
};
BoardFrame AddBoardFrame(GameObject* root, std::string canvasName, std::string dimmingName, BoardParts& parts,
                         const std::function<GameObject*(GameObject* content)>& placeBoard, BoardDefinition definition,
                         std::unique_ptr<BoardMode> mode);

/// What a board's cards over the dimming group say: the no-word card (over the middle of a grid `gridTop` units
/// under the top of the 1920-high canvas and `gridHeight` tall) and the help cards (see AddHelpPanels).
struct BoardCardTexts {
    std::string noWord;
    float gridTop = 0;
    float gridHeight = 0;
    std::string intro, noteName, note;
};
/// The no-word card and the help cards, drawn above the dimming group so they stay bright while the game behind
/// them fades; kept in `parts`.
void AddBoardCards(GameObject* canvas, WordBoard* board, BoardParts& parts, const BoardCardTexts& texts);

/// The win card's caption and, under it, the word found ("completeWordText", kept in `parts`); returns the caption.
Text* AddWinWord(GameObject* card, std::string caption, BoardParts& parts);
/// A fail card's answer: the caption, the word missed ("failWordText") and its meaning ("WordMeaning", hidden), in
/// the middle of the card under its letters, kept in `parts`.
void AddFailAnswer(GameObject* card, BoardParts& parts);
/// The win card's reward pill under the word: a coin and the label `labelName` saying what a win pays.
Text* AddCoinReward(GameObject* card, std::string labelName);

/// One row's tiles under `row`, "Tile_0" on: each `tileSize` square, showing `emptySprite` and a bold upper-case
/// letter of `fontSize`, then the row's Row.
void AddRowTiles(GameObject* row, int tiles, float tileSize, const std::shared_ptr<Sprite>& emptySprite,
                 float fontSize);

/// What a board's top bar made, for the scene to add what its board does differently.
struct BoardTopBar {
    GameObject* bar = nullptr;
    GameObject* back = nullptr;
    /// The title: centred, at most kBoardTitleWidth wide, so it keeps kBoardTitleGap from the coin balance.
    Text* title = nullptr;
    SettingsPanel* settings = nullptr;
    Button* reveal = nullptr;
    Button* remove = nullptr;
};

/// Room of a board's title across its top bar, and the least gap between it and the coin balance on its right.
inline constexpr float kBoardTitleWidth = 492;
inline constexpr float kBoardTitleGap = 24;

/// The top bar of a board: the back button (object `backName`, taking the board's way back; the back key taps it while
/// it shows and no panel is up), the settings button beside it (its panel goes over the whole of `content`'s parent and
/// tells the board of each change), the title, the coin balance, the how-to-play and hint buttons, and the two boosters
/// with their counts. The remove-letters booster is wired here; the reveal one too, unless `wireReveal` is false (a
/// board that wires it as it starts).
BoardTopBar AddBoardTopBar(GameObject* content, WordBoard* board, std::string title, std::string backName,
                           bool wireReveal = true);

/// The board's keyboard of `kind` (`bottom` units above the canvas's lower edge), driving `board`, kept in `parts`.
Keyboard* AddBoardKeyboard(GameObject* content, WordBoard* board, BoardParts& parts, KeyboardKind kind, float bottom);

/// Where a board's grid keeps on a taller canvas: in the middle, or hung under the top bar (a grid that grows).
enum class GridKeeps { Middle, Top };

/// The invalid-word message (hidden; `fromTop` units under the top edge of the 1920-high canvas, over the grid, and
/// keeping to the grid on a taller one) and the answer label over the keyboard (for testing: the player never sees
/// it), kept in `parts`.
void AddBoardMessages(GameObject* content, WordBoard* board, BoardParts& parts, float fromTop,
                      GridKeeps grid = GridKeeps::Middle);

/// The card that says, with the board blocked, that `text` (no word to play); hidden until the board shows it.
/// Placed over the middle of a grid whose top is `gridTop` units under the top of the 1920-high canvas and which
/// is `gridHeight` tall; kept in `parts`.
void AddNoWordMessage(GameObject* parent, BoardParts& parts, std::string text, float gridTop, float gridHeight);

}  // namespace glimra::kit
