/*
 * Builds the objects that the game's screens are made of: placed parts, buttons, cards, the top
 * bar, the keyboard and the rows of tiles. AddBoardFrame comes first, because it makes the canvas,
 * the dimmable content and the WordBoard that the other board builders are handed. Those builders
 * wire presses to the board or keyboard and leave the objects needed later in BoardParts or in the
 * board's own fields. Buttons on a card's bottom edge are placed by one layout per card, which
 * also sets the height of cards that keep no room for an ad.
 */
#include "core/scene_kit.h"

#include <fmt/format.h>

#include <utility>

#include "core/board_mode.h"
#include "core/economy.h"
#include "core/look.h"
#include "core/meanings.h"
#include "core/record.h"

namespace glimra::kit {

// Takes only 'a' to 'z', since it shifts the letter by the fixed distance between the two cases:
// 'w' (119) becomes 'W' (87). Other characters must not be passed.
std::string UpperLetter(char c) { return std::string(1, static_cast<char>(c - 'a' + 'A')); }

// ---- the parts of a screen ----

GameObject* TopPart(GameObject* parent, std::string name, Vec2 size, float fromTop) {
    // Offsets count upwards, so a distance down from the top edge is passed negated.
    return Placed(parent, std::move(name), {0.5f, 1}, size, {0, -fromTop});
}

GameObject* BottomPart(GameObject* parent, std::string name, Vec2 size, float fromBottom) {
    return Placed(parent, std::move(name), {0.5f, 0}, size, {0, fromBottom});
}

// For example, an anchor of {0.5, 1} with an offset of -300 comes to -300 + 0.5 * 1920 = 660 above
// the parent's middle, which on a 1920 canvas is again 300 below the top edge.
GameObject* MiddlePart(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset) {
    // Anchored at the parent's middle height, shifted by where `anchor` lies from the middle of the 1920 canvas: the
    // same place there, and the same distance from the centre on any other height. The pivot stays at `anchor`, so
    // the part scales and turns about the point it would with Placed.
    GameObject* o = Placed(parent, std::move(name), {anchor.x, 0.5f}, size,
                           {offset.x, offset.y + (anchor.y - 0.5f) * kLayoutHeight});
    o->transform()->pivot = anchor;
    return o;
}

// A column as tall as its parent less two margins. The anchors span the full height, so
// sizeDelta.y is what is added to that height and has to be negative: margins of 300 and 700 on a
// 1920 parent leave 920. With the pivot on the top edge, anchoredPosition moves that edge down by
// `fromTop`, and the bottom one ends `fromBottom` above the parent's.
GameObject* MiddleSpan(GameObject* parent, std::string name, float width, float fromTop, float fromBottom) {
    GameObject* o = parent->CreateChild(std::move(name));
    RectTransform* rect = o->transform();
    rect->anchorMin = {0.5f, 0};
    rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {width, -(fromTop + fromBottom)};
    rect->anchoredPosition = {0, -fromTop};
    return o;
}

// A label filling its own child object of `parent`.
Text* AddTextChild(GameObject* parent, std::string name, std::string text, float fontSize, Paint color, bool bold,
                   TextAlign align) {
    return AddLabel<Text>(Stretched(parent, std::move(name)), std::move(text), fontSize, color, bold, align);
}

// An icon alone, drawn in the image colour: a plain rectangle sprite carrying only the icon.
GameObject* AddIcon(GameObject* parent, std::string name, const char* icon, Vec2 anchor, Vec2 size, Vec2 offset,
                    Paint color) {
    GameObject* o = Placed(parent, std::move(name), anchor, size, offset);
    // `name` was moved away in the call above, so the sprite takes its name from the object.
    auto sprite = MakeRoundedRect(o->name, 0);
    sprite->icon = icon;
    AddImage(o, sprite, color);
    return o;
}

std::shared_ptr<Sprite> Rounded(const std::string& name, float radius, const char* icon) {
    auto s = MakeRoundedRect(name, radius);
    s->icon = icon;
    return s;
}

std::shared_ptr<Sprite> Round(const std::string& name, const char* icon) {
    auto s = MakeCircle(name);
    s->icon = icon;
    return s;
}

// The image is added as one that takes presses; without that the button would have nothing for a
// press to land on.
Button* AddButton(GameObject* obj, std::shared_ptr<Sprite> sprite, Paint color) {
    AddImage(obj, std::move(sprite), color, true);
    return obj->AddComponent<Button>();
}

// A centred rounded card, hidden until the board opens it.
GameObject* AddCard(GameObject* parent, std::string name, Vec2 size) {
    GameObject* card = Placed(parent, std::move(name), {0.5f, 0.5f}, size);
    AddImage(card, Rounded(card->name, 48), kSurface, true);  // swallows presses that miss its buttons
    card->SetActive(false);
    return card;
}

// The height chosen here also decides how StackCardParts treats the card: from kAdCardSize.y up
// the height is fixed and the gaps are worked out from it, while below that the card is resized to
// its contents.
GameObject* AddAdCard(GameObject* parent, std::string name, bool adRoom) {
    return AddCard(parent, std::move(name), {kAdCardSize.x, adRoom ? kAdCardSize.y : 2 * kAdCardBand});
}

namespace {

// Lays a card's buttons out in rows on its bottom edge, each row's shown buttons side by side and centred, so a
// button that only sometimes shows leaves no hole beside the others; a row with none shown takes no room.
class CardButtonRows : public Layout {
public:
    // One button of a row. With `keepsRoom` its place stays reserved while it is hidden, so its
    // neighbours do not move when it comes and goes. A button that no longer exists is skipped
    // either way.
    struct Place {
        Ref<GameObject> button;
        bool keepsRoom = false;
    };
    // Counted from the card's bottom edge: rows[0] is the lowest. Within a row the buttons stand
    // from left to right in the order they were added.
    std::vector<std::vector<Place>> rows;
    /// Above 0: the card is this tall over its rows of buttons (a card that keeps no room for the ad).
    float heightOverRows = 0;

    // Places every button afresh from what is shown now, so it can run any number of times. With
    // buttons 400 wide and a gap of 40, for illustration, two shown buttons start at left = -(2 *
    // 440 - 40) / 2 = -420 and are centred at -220 and 220; a single one starts at -200 and is
    // centred at 0.
    void Apply() override {
        // Counts only the rows that have something to show, so when a lower row hides completely
        // the rows above it move down into its place.
        int row = 0;
        for (const std::vector<Place>& places : rows) {
            std::vector<RectTransform*> shown;
            for (const Place& p : places)
                if (GameObject* o = p.button.get(); o && (o->activeSelf() || p.keepsRoom))
                    shown.push_back(o->transform());
            if (shown.empty()) continue;
            float left =
                -(static_cast<float>(shown.size()) * (kCardButtonSize.x + kCardButtonGap) - kCardButtonGap) / 2;
            for (RectTransform* t : shown) {
                // The anchors, pivot and size are all overwritten, so the place a button was
                // created with does not matter once it is in a row.
                t->anchorMin = t->anchorMax = {0.5f, 0};
                t->pivot = {0.5f, 0.5f};
                t->sizeDelta = kCardButtonSize;
                // CardButtonsHeight(row + 1) is where this row's top edge lies above the card's
                // bottom; half a button less gives its centre.
                t->anchoredPosition = {left + kCardButtonSize.x / 2,
                                       CardButtonsHeight(row + 1) - kCardButtonSize.y / 2};
                left += kCardButtonSize.x + kCardButtonGap;
            }
            ++row;
        }
        // Uses the number of rows placed above, not rows.size(), so the card shrinks when a whole
        // row hides. At 0 the card's height is left alone.
        if (heightOverRows > 0) transform()->sizeDelta.y = heightOverRows + CardButtonsHeight(row);
    }
    const char* TypeName() const override { return "CardButtonRows"; }
};

// Keeps a card to one layout: every helper that adds buttons or sets the height has to reach the
// same object, since two layouts would each place their own buttons from the bottom row up.
CardButtonRows* RowsOf(GameObject* card) {
    auto* layout = card->GetComponent<CardButtonRows>();
    return layout ? layout : card->AddComponent<CardButtonRows>();
}

// Every caption of a card's buttons is drawn at one size, the one the longest of them fits at.
void CardCaption(Button* b) {
    // Lower than the size AddCaptionButton starts with, so captions of different lengths do not
    // each shrink to a size of their own. The label is found by the name \"Label\" given there; a
    // button without one is left as it is.
    constexpr float kCardCaptionFontSize = 40;
    if (GameObject* label = b->gameObject()->Child("Label"))
        label->GetComponent<Text>()->fontSize = kCardCaptionFontSize;
}

}  // namespace

// `row` must be 0 or more. A row beyond the last one is created along with any skipped between
// them, and skipped rows take no room while they stay empty. Adding the same button twice would
// give it two places.
void PutInCardRow(GameObject* card, int row, GameObject* button, bool keepsRoom) {
    CardButtonRows* layout = RowsOf(card);
    if (layout->rows.size() <= static_cast<size_t>(row)) layout->rows.resize(static_cast<size_t>(row) + 1);
    layout->rows[static_cast<size_t>(row)].push_back({Ref<GameObject>(button), keepsRoom});
    // Laid out at once, so the button has its place, and the card its height, as soon as this
    // returns.
    layout->Apply();
}

// The anchor and the empty offset are only a starting place, which PutInCardRow overwrites.
// CardCaption comes after the button is made because it looks for the finished label.
Button* AddCardButton(GameObject* card, int row, std::string name, std::string caption, Paint color, bool keepsRoom) {
    Button* b = AddCaptionButton(card, std::move(name), std::move(caption), {0.5f, 0}, kCardButtonSize, {}, color);
    PutInCardRow(card, row, b->gameObject(), keepsRoom);
    CardCaption(b);
    return b;
}

void AddVideoIcon(Button* button, float iconSize, float inset) {
    GameObject* o = button->gameObject();
    AddIcon(o, "VideoIcon", "video", {0, 0.5f}, {iconSize, iconSize}, {inset, 0}, kOnAccent);
    // The caption keeps to the room right of the icon.
    if (GameObject* label = o->Child("Label")) {
        // The caption already starts kCaptionInset from the left edge. Adding `room` to that puts
        // its left edge at inset + iconSize + kCaptionInset / 2, half an inset clear of the icon.
        // Making it narrower by `room` and moving its centre right by half of that keeps the right
        // edge where it was. The changes are relative, so a second call on the same button would
        // narrow the caption again.
        RectTransform* caption = label->transform();
        const float room = iconSize + inset - kCaptionInset / 2;
        caption->sizeDelta.x -= room;
        caption->anchoredPosition.x += room / 2;
    }
}

// Stacks `parts` from the title downwards, with equal gaps above, between and below them. Their
// heights are read from sizeDelta.y, so each part needs its final fixed height before this call.
void StackCardParts(GameObject* card, const std::vector<GameObject*>& parts, int buttonRows) {
    constexpr float kTitleBottom = 140;  // AddCardTitle's title, 40 under the card's top edge
    float content = 0;
    for (const GameObject* part : parts) content += part->transform()->sizeDelta.y;
    RectTransform* box = card->transform();
    // One gap above each part and one below the last: three parts have four.
    const float spaces = static_cast<float>(parts.size() + 1);
    float gap = kCardStackGap;
    // A card of fixed height shares out what is left. With a height of 1200, buttons taking 300
    // and parts of 100, 100 and 200, the gap is (1200 - 140 - 300 - 400) / 4 = 90. The parts then
    // start at 230, 420 and 610, and the last ends at 810, 90 above the buttons. The contents must
    // fit, since a negative gap would make the parts overlap.
    if (box->sizeDelta.y >= kAdCardSize.y)
        gap = (box->sizeDelta.y - kTitleBottom - CardButtonsHeight(buttonRows) - content) / spaces;
    else
        // The card grows and shrinks with its rows of buttons (a row whose buttons all hide takes no room).
        RowsOf(card)->heightOverRows = kTitleBottom + content + gap * spaces;
    // The parts are hung from the card's top edge, so they keep their distance from the title when
    // the layout later changes the card's height.
    float top = kTitleBottom + gap;
    for (GameObject* part : parts) {
        RectTransform* t = part->transform();
        t->anchorMin = t->anchorMax = t->pivot = {0.5f, 1};
        t->anchoredPosition = {0, -top};
        top += t->sizeDelta.y + gap;
    }
}

Button* AddShareButton(GameObject* parent, std::function<std::string()> text, Vec2 anchor, Vec2 size, Vec2 offset) {
    Button* b = AddCaptionButton(parent, "ShareButton", "Share", anchor, size, offset, kCorrect);
    // `text` is asked on each press rather than now, so it describes the game as it stands when
    // shared. With no function, or an empty answer, the press does nothing.
    b->onClick.AddListener([text = std::move(text)] {
        if (const std::string shared = text ? text() : std::string(); !shared.empty()) ShareText(shared);
    });
    return b;
}

Button* AddStatisticsButton(GameObject* parent, std::string fromScene, Vec2 anchor, Vec2 size, Vec2 offset,
                            std::function<void()> beforeLeaving) {
    Button* b = AddCaptionButton(parent, "StatisticsButton", "Stats", anchor, size, offset, kAccent);
    // `leave` runs before the change of scene is asked for, so the caller can finish its work
    // while its own scene is still there. It may be empty.
    b->onClick.AddListener([fromScene = std::move(fromScene), leave = std::move(beforeLeaving)] {
        if (leave) leave();
        OpenStatistics(fromScene);
    });
    return b;
}

// Both go into the lowest row, Share left of Stats. Buttons the caller has already put in row 0
// stay to the left of them, so the order of the calls decides the order on screen.
void AddResultCardShortcuts(GameObject* card, std::function<std::string()> shareText, std::string fromScene,
                            std::function<void()> beforeLeaving) {
    Button* share = AddShareButton(card, std::move(shareText), {0.5f, 0}, kCardButtonSize, {});
    PutInCardRow(card, 0, share->gameObject());
    CardCaption(share);
    Button* stats =
        AddStatisticsButton(card, std::move(fromScene), {0.5f, 0}, kCardButtonSize, {}, std::move(beforeLeaving));
    PutInCardRow(card, 0, stats->gameObject());
    CardCaption(stats);
}

// Sits 20 above the room of two button rows. The fixed 900 by 96 is the room ShowMeaningText
// measures a meaning against, so changing it changes how much text is kept. The label stays hidden
// until ShowMeaning finds a meaning.
Text* AddMeaningLabel(GameObject* card) {
    constexpr float kHeight = 96;
    GameObject* o = Placed(card, "WordMeaning", {0.5f, 0}, {900, kHeight}, {0, CardButtonsHeight(2) + 20});
    Text* label = AddLabel<Text>(o, "", 32, kMutedInk, false);
    o->SetActive(false);
    return label;
}

// The label's object must have a size of its own: its sizeDelta is taken as the room for the text,
// and on a stretched object that would be only the difference from its parent.
void ShowMeaningText(Text* label, std::string meaning) {
    if (!label) return;
    label->wrap = true;
    // Set only where the label has no least size yet, and never above the label's own font size.
    if (label->leastFontSize <= 0) label->leastFontSize = std::min(kLeastMeaningFontSize, label->fontSize);
    // A meaning too long for the label's room even at the least size loses its last words.
    const Vec2 room = label->gameObject()->transform()->sizeDelta;
    // Measured at the least size, the smallest the label may shrink to, so a text is cut only when
    // shrinking cannot save it. The width is tested as well, because a line may still come out
    // wider than the room after wrapping.
    auto fits = [&](const std::string& text) {
        const std::string lines = WrapText(text, label->leastFontSize, label->bold, room.x);
        return TextHeight(lines, label->leastFontSize) <= room.y &&
               TextWidth(lines, label->leastFontSize, label->bold) <= room.x;
    };
    if (!fits(meaning)) {
        // Each pass drops the last word along with the space before it, and the ellipsis is
        // counted in the test so that adding it afterwards cannot overflow. \"a small red fruit\"
        // is tried as \"a small red\", then \"a small\", and so on. When no space is left the text
        // becomes empty, which ends the loop with the ellipsis alone.
        while (!meaning.empty() && !fits(meaning + "\u2026")) {
            const size_t space = meaning.find_last_of(' ');
            meaning.resize(space == std::string::npos ? 0 : space);
        }
        meaning += "\u2026";
    }
    label->text = std::move(meaning);
}

void ShowMeaning(Text* label, std::string_view word) {
    if (!label) return;
    const auto meaning = FindMeaning(word);
    ShowMeaningText(label, meaning ? MeaningLine(*meaning) : std::string());
    // Hides the label as well as showing it, so a word without a meaning does not leave the
    // previous word's line on the card.
    label->gameObject()->SetActive(meaning.has_value());
}

GameObject* AddCardTitle(GameObject* card, std::string name, std::string text) {
    // The title is 100 tall and starts 40 down, so it ends at 140, the kTitleBottom that
    // StackCardParts counts from; change the two together. Being 240 narrower than the card leaves
    // 120 on each side, just clear of AddCloseButton's button, which reaches 28 + 88 = 116 in from
    // the right. The card's width is read now, so it must already be set.
    GameObject* title = Placed(card, std::move(name), {0.5f, 1}, {card->transform()->sizeDelta.x - 240, 100}, {0, -40});
    AddLabel<Text>(title, std::move(text), 64, kInk, true);
    return title;
}

Button* AddCloseButton(GameObject* card, std::string name) {
    GameObject* o = Placed(card, std::move(name), {1, 1}, {88, 88}, {-28, -28});
    return AddButton(o, Round(o->name, "close"), kSoftSurface);
}

// A wide rounded button with a white caption, such as the win and fail panels' actions.
Button* AddCaptionButton(GameObject* parent, std::string name, std::string caption, Vec2 anchor, Vec2 size, Vec2 offset,
                         Paint color) {
    GameObject* o = Placed(parent, std::move(name), anchor, size, offset);
    Button* b = AddButton(o, Rounded(o->name, size.y / 2), color);
    Text* label = AddTextChild(o, "Label", std::move(caption), 46, kOnAccent, true);
    // The label is stretched over the button, so the negative width keeps the caption
    // kCaptionInset away from each end. CardCaption and AddVideoIcon find this child by its name.
    label->gameObject()->transform()->sizeDelta = {-2 * kCaptionInset, 0};
    label->leastFontSize = kLeastCaptionFontSize;
    return b;
}

// A booster: a white pill with its icon on the left and, on the right, the label `countName` showing how many
// of that booster the player holds.
Button* AddBooster(GameObject* parent, std::string name, const char* icon, Paint iconColor, Vec2 offset,
                   std::string countName, Text** countLabel) {
    // Anchored to the parent's bottom right corner, so `offset` normally has a negative x.
    // `countLabel` is written without a test and must not be null.
    GameObject* o = Placed(parent, std::move(name), {1, 0}, kBoosterSize, offset);
    Button* b = AddButton(o, Rounded(o->name, kBoosterSize.y / 2), kSurface);
    // The icon ends 24 + 64 = 88 from the left edge. The count is 124 narrower than the pill and
    // ends 24 from its right edge, so it starts at 100, 12 clear of the icon whatever the pill's
    // width.
    AddIcon(o, "Icon", icon, {0, 0.5f}, {64, 64}, {24, 0}, iconColor);
    // The count takes the room right of the icon; a count of many digits is drawn smaller.
    GameObject* count = Placed(o, std::move(countName), {1, 0.5f}, {kBoosterSize.x - 124, 72}, {-24, 0});
    *countLabel = AddLabel<Text>(count, "0", 44, kInk, true);
    (*countLabel)->leastFontSize = 20;
    return b;
}

void GiveBoardLooks(WordBoard* board) {
    // The looks are the board's own records, compared by identity: a change of look re-colours them in place, so
    // a tile takes its mark's new colour whether it shows it already or is still to be revealed.
    struct LookRoles {
        std::shared_ptr<Tile::State> state;
        float outlineWidth;
        Role fill, text, key;
    };
    auto look = [](const char* field, float outlineWidth, Role fill, Role text, Role key) {
        auto s = std::make_shared<Tile::State>();
        s->name = field;
        s->sprite = MakeRoundedRect(field, 16, outlineWidth);
        return LookRoles{s, outlineWidth, fill, text, key};
    };
    // The order matters: the assignments to the board below and the ring in `paint` pick their
    // entries by index.
    std::vector<LookRoles> looks{
        look("emptyState", 4, Role::EmptyOutline, Role::Ink, Role::KeyFace),
        look("occupiedState", 5, Role::OccupiedOutline, Role::Ink, Role::OccupiedKey),
        look("correctState", 0, Role::Correct, Role::TileInkOnCorrect, Role::Correct),
        look("wrongSpotState", 0, Role::WrongSpot, Role::TileInkOnWrongSpot, Role::WrongSpotKey),
        look("incorrectState", 0, Role::Incorrect, Role::OnAccent, Role::IncorrectKey),
        look("availableForInputState", 6, Role::Accent, Role::Ink, Role::InputKey),
    };
    // The lambda holds its own copy of the list, but the copied entries point to the same states
    // the board is given, so painting here reaches the board's tiles.
    auto paint = [looks](Look to) {
        for (const LookRoles& l : looks) {
            l.state->sprite->color = ColorOf(l.fill, to);
            l.state->textColor = ColorOf(l.text, to);
            l.state->keyBoardColor = ColorOf(l.key, to);
        }
        // With high contrast the right-place tile also wears a ring, so that it reads without its colour.
        Tile::State& correct = *looks[2].state;
        // The ring is made on the first change to high contrast and only re-coloured while it
        // stays on. Without high contrast it is dropped, so a tile showing this state has no
        // border to draw.
        if (to.highContrast) {
            if (!correct.border) correct.border = MakeRoundedRect("correctBorder", 16, 9);
            correct.border->color = ColorOf(Role::MarkBorder, to);
        } else {
            correct.border.reset();
        }
    };
    // Painted once before the board receives the states, so it is never given one without its
    // colours.
    paint(CurrentLook());
    board->emptyState = looks[0].state;
    board->occupiedState = looks[1].state;
    board->correctState = looks[2].state;
    board->wrongSpotState = looks[3].state;
    board->incorrectState = looks[4].state;
    board->availableForInputState = looks[5].state;
    // The states are painted first, so RestyleMarks works from the new colours and the new ring.
    // The board is held by a Ref and tested, since it may be gone when a change arrives.
    OnLookChange(board->gameObject(), [paint, ref = Ref<WordBoard>(board)](Look, Look to) {
        paint(to);
        if (WordBoard* b = ref.get()) b->RestyleMarks();
    });
}

void AddLegendLine(GameObject* card, int index, char letter, Paint fill, Paint ink, const char* meaning) {
    // Lines are 120 tall and 140 apart, starting at 300, 440 and 580 below the card's top, which
    // leaves 20 between them. AddHowToPlayCard finds a line again by \"Legend_\" and its index,
    // and its text by \"Meaning\".
    GameObject* line = Placed(card, "Legend_" + std::to_string(index), {0, 1}, {840, 120}, {40, -300 - 140.0f * index});
    GameObject* sample = Placed(line, "Sample", {0, 0.5f}, {110, 110});
    AddImage(sample, Rounded("Sample", 14), fill);
    AddTextChild(sample, "Letter", UpperLetter(letter), 64, ink, true);  // as the board shows its letters
    AddLabel<Text>(Placed(line, "Meaning", {1, 0.5f}, {700, 110}), meaning, 40, kInk, false, TextAlign::Left);
}

void AddBoardBackground(GameObject* canvas) {
    GameObject* bg = Stretched(canvas, "Background");
    Image* image = glimra::AddImage(bg, nullptr, Color::White());
    // With the shader the sky is a gradient of two paints, and the white colours leave it
    // untinted. If the material is not found, the image is filled with the top colour alone.
    if (auto m = FindShaderMaterial("UI/Default")) {
        SetPaint(bg, m, "_GradientTop", kSkyTop);
        SetPaint(bg, m, "_GradientBottom", kSkyBottom);
        m->SetColor("_Color", Color::White());
        image->material = m;
    } else {
        SetPaint(image, kSkyTop);
    }
}

GameObject* AddHowToPlayCard(GameObject* parent, std::string intro, std::string noteName, std::string note) {
    GameObject* card = AddCard(parent, "instructionPanel", {920, kHelpCardHeight});
    AddCardTitle(card, "Title", "How to play");
    AddLabel<Text>(Placed(card, "Intro", {0.5f, 1}, {840, 130}, {0, -150}), std::move(intro), 40, kInk, false);
    // The first two meanings are left empty because `name` below fills them in for the current
    // look; the third reads the same in every look.
    AddLegendLine(card, 0, 'w', kCorrect, Role::TileInkOnCorrect, "");
    AddLegendLine(card, 1, 'o', kWrongSpot, Role::TileInkOnWrongSpot, "");
    AddLegendLine(card, 2, 'r', kIncorrect, kOnAccent, "Grey: not in the word");
    // The legend names the marks' colours, which high contrast changes.
    auto name = [card = Ref<GameObject>(card)](Look, Look to) {
        // Each step down to the text is tested, so a card that is gone or a line that was taken
        // out is passed over.
        GameObject* c = card.get();
        if (!c) return;
        const char* lines[] = {
            to.highContrast ? "Orange: right letter, right place" : "Green: right letter, right place",
            to.highContrast ? "Blue: in the word, elsewhere" : "Amber: in the word, elsewhere"};
        for (int i = 0; i < 2; ++i)
            if (GameObject* line = c->Child("Legend_" + std::to_string(i)))
                if (GameObject* meaning = line->Child("Meaning"))
                    if (Text* t = meaning->GetComponent<Text>()) t->text = lines[i];
    };
    // Called once by hand for the look already in force; after that the listener renames the
    // colours on each change. The first argument is ignored, so passing the same look twice does
    // no harm.
    name(CurrentLook(), CurrentLook());
    OnLookChange(card, name);
    AddLabel<Text>(Placed(card, std::move(noteName), {0.5f, 0}, {840, 130}, {0, 60}), std::move(note), 40, kMutedInk,
                   false);
    return card;
}

namespace {

// The lines spread evenly between the intro and the note at the card's foot.
void AddBoosterLine(GameObject* card, int index, const char* icon, Paint iconColor, const std::string& what) {
    // The lines start 330 and 570 below the card's top and are 130 tall, leaving 110 between them.
    GameObject* line =
        Placed(card, "Booster_" + std::to_string(index), {0, 1}, {840, 130}, {40, -330 - 240.0f * index});
    GameObject* well = Placed(line, "Icon", {0, 0.5f}, {120, 120});
    AddImage(well, Rounded("Icon", 28), kSoftSurface);
    AddIcon(well, "Glyph", icon, {0.5f, 0.5f}, {84, 84}, {0, 0}, iconColor);
    AddLabel<Text>(Placed(line, "Text", {1, 0.5f}, {690, 130}), what, 40, kInk, false, TextAlign::Left);
}

}  // namespace

GameObject* AddHintCard(GameObject* parent) {
    GameObject* card = AddCard(parent, "hintPanel", {920, kHelpCardHeight});
    AddCardTitle(card, "Title", "Hint");
    AddLabel<Text>(Placed(card, "Intro", {0.5f, 1}, {840, 70}, {0, -150}), "Stuck? Spend coins on a booster.", 40,
                   kMutedInk, false);
    // The prices come from the constants in the economy code, so the card follows a change of
    // price.
    AddBoosterLine(card, 0, "bulb", kCoinGold, fmt::format("Reveal a letter\n{} coins", kRevealPrice));
    AddBoosterLine(card, 1, "close", kRemoveRed, fmt::format("Remove three letters\n{} coins", kRemovePrice));
    AddLabel<Text>(Placed(card, "Owned", {0.5f, 0}, {840, 130}, {0, 60}),
                   "A booster you own is used first;\nwithout one, coins pay.", 40, kMutedInk, false);
    return card;
}

// Makes only the empty frame; BuildKeyRows adds the three rows, which the vertical layout then
// stacks.
GameObject* AddKeyboardObject(GameObject* parent, float bottom) {
    GameObject* kbObj = BottomPart(parent, "Keyboard", {kCanvasWidth, kKeyboardHeight}, bottom);
    auto* lines = kbObj->AddComponent<LineLayout>();
    lines->vertical = true;
    lines->spacing = kKeyRowGap;
    return kbObj;
}

// Fills the frame made by AddKeyboardObject and links it to `keyboard` and `board`, neither of
// which may be null. Run it once per keyboard, since it appends to letterButtons.
void BuildKeyRows(GameObject* kbObj, Keyboard* keyboard, WordBoard* board) {
    static constexpr const char* kKeyRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    auto keySprite = MakeRoundedRect("Key", 16);
    GameObject* rows[3];
    for (int r = 0; r < 3; ++r) {
        rows[r] = kbObj->CreateChild("KeyRow_" + std::to_string(r));
        rows[r]->transform()->sizeDelta = {1080, kKeyHeight};
        rows[r]->AddComponent<LineLayout>()->spacing = kKeyGap;
    }

    // Created before the letters of the last row, while Enter is created after them. The row's
    // children then run erase, z to m, Enter, which puts the two wide keys at its ends.
    GameObject* erase = rows[2]->CreateChild("HandleBackspace");
    erase->transform()->sizeDelta = {kWideKeyWidth, kKeyHeight};
    Button* eraseButton = AddButton(erase, Rounded("HandleBackspace", 16, "erase"), Role::KeyFace);
    eraseButton->leastHitSize = kKeyLeastHitSize;
    Wire(eraseButton, keyboard, &Keyboard::HandleBackspace);
    keyboard->eraseKey = erase;

    for (int r = 0; r < 3; ++r) {
        for (const char* c = kKeyRows[r]; *c; ++c) {
            // The letter is part of the object's name, so each key has a name of its own: 'q'
            // gives \"Key_Q\". All letter keys share one sprite, and their colour is set on each
            // key's image.
            GameObject* key = rows[r]->CreateChild("Key_" + UpperLetter(*c));
            key->transform()->sizeDelta = {kKeyWidth, kKeyHeight};
            Button* b = AddButton(key, keySprite, Role::KeyFace);
            b->leastHitSize = kKeyLeastHitSize;
            AddLabel<RichText>(Stretched(key, "Label"), UpperLetter(*c), 52, kInk, true);
            // Filled in the order of the rows, q to p, a to l and z to m, 26 buttons in all (10 +
            // 9 + 7).
            keyboard->letterButtons.emplace_back(b);
        }
    }

    GameObject* enter = rows[2]->CreateChild("submitButton");
    enter->transform()->sizeDelta = {kWideKeyWidth, kKeyHeight};
    Button* enterButton = AddButton(enter, Rounded("submitButton", 16), kAccent);
    enterButton->leastHitSize = kKeyLeastHitSize;
    Wire(enterButton, keyboard, &Keyboard::HandleEnter);
    Text* enterLabel = AddTextChild(enter, "Label", "ENTER", 36, kOnAccent, true);
    // Narrower than the key by 32, which keeps the caption 16 from each side.
    enterLabel->gameObject()->transform()->sizeDelta = {-32, 0};
    enterLabel->leastFontSize = kLeastCaptionFontSize;
    board->submitButton = enter;
}

// Makes both help cards and leaves them in `parts`. Each card's close button is also set as its
// back button, so going back closes the card by the same path as pressing the cross.
void AddHelpPanels(GameObject* parent, WordBoard* board, BoardParts& parts, std::string intro, std::string noteName,
                   std::string note) {
    GameObject* howTo = AddHowToPlayCard(parent, std::move(intro), std::move(noteName), std::move(note));
    Button* closeHowTo = AddCloseButton(howTo, "hindinstruction");
    Wire(closeHowTo, board, &WordBoard::HideInstructions);
    SetBackButton(howTo, closeHowTo);
    parts.instructionPanel = howTo;
    GameObject* hint = AddHintCard(parent);
    Button* closeHint = AddCloseButton(hint, "Hidehint");
    Wire(closeHint, board, &WordBoard::HideHint);
    SetBackButton(hint, closeHint);
    parts.hintPanel = hint;
}

BoardTopBar AddBoardTopBar(GameObject* content, WordBoard* board, std::string title, std::string backName,
                           bool wireReveal) {
    BoardTopBar made;
    made.bar = TopPart(content, "TopBar", {kCanvasWidth, 230}, 30);
    // Two columns of round buttons on the left, a finger's width apart: back and settings over how-to-play and hint.
    made.back = Placed(made.bar, std::move(backName), {0, 1}, {100, 100}, {40, -10});
    Button* backButton = AddButton(made.back, Round(made.back->name, "back"), kSurface);
    Wire(backButton, board, &WordBoard::GoBack);
    SetBackButton(made.back, backButton);
    // The settings panel is put beside the content rather than inside it, so the content's
    // CanvasGroup, which the panel is handed, does not act on the panel itself. AddBoardLayers
    // adds that group, so it has to run before this. Content without a parent holds the panel
    // itself.
    GameObject* layer = content->parent() ? content->parent() : content;
    made.settings = AddSettingsPanel(layer, content->GetComponent<CanvasGroup>(),
                                     [ref = Ref<WordBoard>(board)](std::string_view key) {
                                         if (WordBoard* b = ref.get()) b->OnSettingChanged(key);
                                     });
    AddSettingsButton(made.bar, made.settings, {0, 1}, 100, {172, -10});
    made.title = AddLabel<Text>(Placed(made.bar, "Title", {0.5f, 1}, {kBoardTitleWidth, 100}, {0, -10}),
                                std::move(title), 56, kInk, true);

    GameObject* coins = Placed(made.bar, "Coins", {1, 1}, {230, 84}, {-40, -18});
    AddImage(coins, Rounded("Coins", 42), kSurface);
    AddIcon(coins, "CoinIcon", "coin", {0, 0.5f}, {52, 52}, {14, 0}, kCoinGold);
    board->coinsLabel = AddLabel<Text>(Placed(coins, "UserMoney", {1, 0.5f}, {126, 72}, {-24, 0}), "0", 44, kInk, true,
                                       TextAlign::Right);
    board->coinsLabel->leastFontSize = 20;

    // These buttons are 88 wide and start 6 further in than the 100 wide ones above them, so each
    // column shares a centre line: 40 + 50 = 46 + 44 = 90 for the first and 172 + 50 = 178 + 44 =
    // 222 for the second.
    GameObject* help = Placed(made.bar, "showinstruction", {0, 0}, {88, 88}, {46, -6});
    Wire(AddButton(help, Round(help->name), kSurface), board, &WordBoard::ShowInstructions);
    AddTextChild(help, "Label", "?", 50, kInk, true);
    GameObject* hint = Placed(made.bar, "showhint", {0, 0}, {88, 88}, {178, -6});
    Wire(AddButton(hint, Round(hint->name), kSurface), board, &WordBoard::ShowHint);
    AddTextChild(hint, "Label", "i", 50, kInk, true);

    Text* boosterCount = nullptr;
    // Starts one pill's width plus 60 from the right edge, while the remove booster starts at 40,
    // so the gap between the two is 20.
    made.reveal =
        AddBooster(made.bar, "showLetter", "bulb", kCoinGold, {-60 - kBoosterSize.x, -6}, "Booster", &boosterCount);
    // With `wireReveal` false the button is built and given to the board but does nothing yet; the
    // caller gets it as `made.reveal` to attach an action of its own.
    if (wireReveal) Wire(made.reveal, board, &WordBoard::RevealLetter);
    board->showLetter = made.reveal;
    board->revealBoosterLabel = boosterCount;
    Text* boomCount = nullptr;
    made.remove = AddBooster(made.bar, "NotInword", "close", kRemoveRed, {-40, -6}, "Boom", &boomCount);
    Wire(made.remove, board, &WordBoard::RemoveLetters);
    board->removeBoosterLabel = boomCount;
    return made;
}

// Ties the two together in both directions: the keyboard gets its board here, and BuildKeyRows
// gives the board its submit button. The board must therefore exist before its keyboard is added.
Keyboard* AddBoardKeyboard(GameObject* content, WordBoard* board, BoardParts& parts, KeyboardKind kind, float bottom) {
    GameObject* kbObj = AddKeyboardObject(content, bottom);
    auto* keyboard = kbObj->AddComponent<Keyboard>(kind);
    keyboard->board = board;
    BuildKeyRows(kbObj, keyboard, board);
    parts.keyboard = keyboard;
    return keyboard;
}

void AddBoardMessages(GameObject* content, WordBoard* board, BoardParts& parts, float fromTop, GridKeeps grid) {
    GameObject* answer = BottomPart(content, "actualWord", {900, 48}, 656);
    parts.answerLabel = AddLabel<Text>(answer, "", 34, kMutedInk, true);
    answer->SetActive(false);
    constexpr Vec2 kSize{560, 84};
    // The message has to be placed the way the grid is. Hung from the top beside a grid that keeps
    // to the middle, it would drift away from the grid on a canvas that is not 1920 tall.
    GameObject* invalid = grid == GridKeeps::Top
                              ? TopPart(content, "invalidWordText", kSize, fromTop)
                              : MiddlePart(content, "invalidWordText", {0.5f, 1}, kSize, {0, -fromTop});
    AddImage(invalid, Rounded("invalidWordText", 42), kPill);
    AddTextChild(invalid, "Label", "Not in word list", 40, kOnAccent, true);
    invalid->SetActive(false);
    board->invalidWordText = invalid;
}

void AddNoWordMessage(GameObject* parent, BoardParts& parts, std::string text, float gridTop, float gridHeight) {
    // The card hangs by its top edge, so half its height of 220 is added to bring its centre to
    // the grid's. With a grid from 300 and 800 tall, the offset is -300 - 400 + 110 = -590: the
    // card runs from 590 to 810, centred at 700.
    GameObject* card = MiddlePart(parent, "noWordMessage", {0.5f, 1}, {900, 220}, {0, -gridTop - gridHeight / 2 + 110});
    AddImage(card, Rounded("noWordMessage", 40), kSurface, true);
    AddTextChild(card, "Text", std::move(text), 40, kInk, true);
    card->SetActive(false);
    parts.noWordMessage = card;
}

// The background is a child of the canvas and not of the content, so the CanvasGroup that dims the
// content leaves it alone. It is created first and so comes before the content among the canvas's
// children.
BoardLayers AddBoardLayers(GameObject* root, std::string canvasName, std::string dimmingName, BoardParts& parts) {
    BoardLayers made;
    made.canvas = Stretched(root, std::move(canvasName));
    AddBoardBackground(made.canvas);
    made.content = Stretched(made.canvas, std::move(dimmingName));
    made.dimming = made.content->AddComponent<CanvasGroup>();
    parts.dimmingGroup = made.dimming;
    return made;
}

// Called once the card has its way back button. The shortcuts are added to row 0 after whatever
// the caller put there, and `slot` is the caller's own reference to the card, set here.
void FinishResultCard(GameObject* card, Button* wayBack, WordBoard* board, std::function<std::string()> shareText,
                      std::string fromScene, std::function<void()> beforeLeaving, Ref<GameObject>& slot) {
    Wire(wayBack, board, &WordBoard::GoBack);
    AddResultCardShortcuts(card, std::move(shareText), std::move(fromScene), std::move(beforeLeaving));
    slot = card;
    SetBackButton(card, wayBack);
}

// `placeBoard` is called once, with the content already in place, and must return the object that
// is to carry the board. The definition and the mode are moved into the WordBoard, so the caller's
// copies are spent afterwards.
BoardFrame AddBoardFrame(GameObject* root, std::string canvasName, std::string dimmingName, BoardParts& parts,
                         const std::function<GameObject*(GameObject* content)>& placeBoard, BoardDefinition definition,
                         std::unique_ptr<BoardMode> mode) {
    const BoardLayers layers = AddBoardLayers(root, std::move(canvasName), std::move(dimmingName), parts);
    GameObject* boardObject = placeBoard(layers.content);
    WordBoard* board = boardObject->AddComponent<WordBoard>(std::move(definition), std::move(mode));
    return {layers.canvas, layers.content, board};
}

// Takes the canvas and not the content, so the cards stay outside the group that dims the board
// behind them. The board must exist already, because the close buttons are wired to it.
void AddBoardCards(GameObject* canvas, WordBoard* board, BoardParts& parts, const BoardCardTexts& texts) {
    AddNoWordMessage(canvas, parts, texts.noWord, texts.gridTop, texts.gridHeight);
    AddHelpPanels(canvas, board, parts, texts.intro, texts.noteName, texts.note);
}

// The heights follow one another below the card's top: the title ends at 140, the caption runs
// from 150 to 200, the word from 205 to 315, and AddCoinReward's pill starts at 320. The caption
// is returned so the caller can change it; the word's label goes to `parts`, still empty.
Text* AddWinWord(GameObject* card, std::string caption, BoardParts& parts) {
    Text* captionLabel = AddLabel<Text>(Placed(card, "Caption", {0.5f, 1}, {900, 50}, {0, -150}), std::move(caption),
                                        38, kMutedInk, false);
    parts.winWord = AddLabel<Text>(Placed(card, "completeWordText", {0.5f, 1}, {900, 110}, {0, -205}), "", 96,
                                   Paint(Role::CorrectInk), true);
    return captionLabel;
}

// Placed from the card's middle, each part by its own centre: the caption ends 45 below the
// middle, the word runs from 45 to 155 and the meaning from 182 to 278. The meaning's object has a
// fixed size because ShowMeaningText measures against it, and it stays hidden until there is one
// to show.
void AddFailAnswer(GameObject* card, BoardParts& parts) {
    AddLabel<Text>(Placed(card, "AnswerCaption", {0.5f, 0.5f}, {900, 50}, {0, -20}), "The word was", 38, kMutedInk,
                   false);
    parts.failWord =
        AddLabel<Text>(Placed(card, "failWordText", {0.5f, 0.5f}, {900, 110}, {0, -100}), "", 88, kInk, true);
    GameObject* meaning = Placed(card, "WordMeaning", {0.5f, 0.5f}, {900, 96}, {0, -230});
    parts.failMeaning = AddLabel<Text>(meaning, "", 32, kMutedInk, false);
    meaning->SetActive(false);
}

Text* AddCoinReward(GameObject* card, std::string labelName) {
    // The icon covers 20 to 80 of the pill's 300. The amount is 190 wide and ends 24 from the
    // right, so it starts at 86, just clear of the icon.
    GameObject* reward = Placed(card, "Reward", {0.5f, 1}, {300, 80}, {0, -320});
    AddImage(reward, Rounded("Reward", 40), kSoftSurface);
    AddIcon(reward, "CoinIcon", "coin", {0, 0.5f}, {60, 60}, {20, 0}, kCoinGold);
    return AddLabel<Text>(Placed(reward, std::move(labelName), {1, 0.5f}, {190, 70}, {-24, 0}),
                          fmt::format("+{}", kWinCoins), 46, kInk, true, TextAlign::Right);
}

void AddRowTiles(GameObject* row, int tiles, float tileSize, const std::shared_ptr<Sprite>& emptySprite,
                 float fontSize) {
    for (int t = 0; t < tiles; ++t) {
        GameObject* tile = row->CreateChild("Tile_" + std::to_string(t));
        tile->transform()->sizeDelta = {tileSize, tileSize};
        // All tiles share the one empty sprite. The image stays white because a look's colour is
        // kept in the sprite, where GiveBoardLooks repaints it.
        AddImage(tile, emptySprite, Color::White());
        AddTextChild(tile, "Letter", "", fontSize, kInk, true)->allCaps = true;
        tile->AddComponent<Tile>();
    }
    // Added last, after each tile has its image, its \"Letter\" child and its Tile, so that the
    // row is complete by the time the Row component joins it.
    row->AddComponent<Row>();
}

}  // namespace glimra::kit
