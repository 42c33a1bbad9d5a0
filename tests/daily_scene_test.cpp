// The daily game scene: the objects the board and keyboard rely on, their names, looks and layout.
#include "daily/daily_scene.h"
#include "core/open_daily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calendar/calendar_screen.h"
#include "core/accessible_screen.h"
#include "core/daily_keys.h"
#include "core/keyboard.h"
#include "core/meanings.h"
#include "daily/daily_mode.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "tap_support.h"

using namespace glimra;

namespace {

// Keys in reading order of the three letter rows. The keyboard test uses an index into this string
// as the index into `letterButtons`, so both must keep the same order.
constexpr const char* kQwerty = "qwertyuiopasdfghjklzxcvbnm";

// Relative luminance and contrast ratio of two colours, as used for readable text.
float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The three weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part, which
// means a see-through colour is rated as if it were opaque.
float Luminance(Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
// Divides the lighter by the darker, so the order of the arguments does not matter and the result
// is at least 1. The added 0.05 keeps the divisor above zero: black against white gives 1.05 /
// 0.05 = 21.
float Contrast(Color a, Color b) {
    const float la = Luminance(a) + 0.05f, lb = Luminance(b) + 0.05f;
    return std::max(la, lb) / std::min(la, lb);
}
// Multiplies channel by channel, alpha included, so white at full alpha leaves the other colour as
// it is.
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// An upright rectangle in world coordinates, with `lo` holding the smaller x and y and `hi` the
// larger.
struct Box {
    Vec2 lo, hi;
};
// Starts from the first corner instead of from zero; otherwise the box of an object far from the
// origin would stretch back to the origin. A rotated object gets the upright box that encloses it.
Box BoundsOf(const GameObject* obj) {
    auto c = WorldCorners(obj);
    Box b{c[0], c[0]};
    for (Vec2 p : c) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}
// The comparisons are strict, so boxes that only share an edge do not count as overlapping: x
// ranges 0 to 10 and 10 to 20 are apart, 0 to 10 and 9 to 20 are not, provided their y ranges
// cross.
bool Overlap(const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// Visits an object before its children. An object that is no longer alive is left out with
// everything below it, but an inactive one is still visited, so callers that want only visible
// objects check `activeInHierarchy` themselves.
void ForEachObject(GameObject* obj, const std::function<void(GameObject*)>& fn) {
    if (!obj->IsAlive()) return;
    fn(obj);
    for (auto& ch : obj->children()) ForEachObject(ch.get(), fn);
}

// Walks up the parents beginning with the object itself, so an object counts as being under
// itself. A null on either side gives false.
bool IsUnder(const GameObject* obj, const GameObject* ancestor) {
    for (const GameObject* o = obj; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Every test gets a fresh fixture with its own engine. `Load` has to run before `board`,
// `keyboard` or `Obj` are used, and it points the two members at the scene it has just opened.
class DailySceneTest : public ::testing::Test {
protected:
    /// Opens the scene with `pick` as its argument, or by name (no day picked) without one.
    void Load(int wordLength = 5, std::any pick = {}) {
        // Stored before the scene is loaded, so the length is in place whichever step of loading
        // or starting reads it.
        engine.prefs().SetInt(kWordLengthKey, wordLength);
        engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
        engine.RegisterScene("Calendar", [](GameObject*) {});
        engine.LoadScene(kDailyGameSceneName, std::move(pick));
        engine.Frame();  // swaps the scene in and wakes it; the board has not started yet
        board = engine.sceneRoot()->GetComponentInChildren<WordBoard>(true);
        keyboard = engine.sceneRoot()->GetComponentInChildren<Keyboard>(true);
        // The ASSERT macros return from the function they stand in and need it to return void.
        // That is why the helpers with such checks hand their results over in members.
        ASSERT_NE(board, nullptr);
        ASSERT_NE(keyboard, nullptr);
    }
    GameObject* Obj(std::string_view name) { return engine.sceneRoot()->Find(name); }
    GameObject* Root() { return engine.sceneRoot(); }

    // Gives the button that would receive a tap at the centre of `obj`. That may be a different
    // button lying on top, or null when nothing takes the tap, so callers compare the result with
    // the button they expect. The 2 is the length of `roots` and has to follow it.
    Button* ButtonAt(const GameObject* obj) {
        GameObject* roots[] = {engine.sceneRoot(), engine.persistentRoot()};
        return InputRouter::ButtonAt(WorldCenter(obj), roots, 2);
    }
    // A tap on the middle of `obj`, routed like a player's.
    void Tap(const GameObject* obj) {
        // The point is worked out once, so press and release land on the same spot even if the
        // press moves or hides the object. The frame afterwards lets the effects of the tap
        // happen, a change of scene among them.
        const Vec2 p = WorldCenter(obj);
        engine.input().PointerDown(p);
        engine.input().PointerUp(p);
        engine.Frame();
    }

    Engine engine;
    WordBoard* board = nullptr;
    Keyboard* keyboard = nullptr;
};

// Checks the references as the scene builder leaves them, since the board has been woken but not
// started at this point.
TEST_F(DailySceneTest, BoardFieldsReferToObjectsNamedAfterThem) {
    Load();
    EXPECT_EQ(board->gameObject()->name, "Board");
    // Inside the fixture `engine` means the member, so the function of that name has to be called
    // with its namespace. Both must lead to the same scene.
    EXPECT_EQ(glimra::engine().sceneRoot()->GetComponentInChildren<WordBoard>(true), board);
    EXPECT_EQ(glimra::engine().sceneRoot()->GetComponentInChildren<Keyboard>(true), keyboard);
    EXPECT_EQ(keyboard->gameObject()->name, "Keyboard");
    EXPECT_EQ(board->definition().backScene, "Calendar");
    EXPECT_FLOAT_EQ(board->parts().dimAlpha, 0.35f);

    // Takes references to any kind of component and turns an unset one into null, so the table can
    // be built without a crash and the loop reports the missing field by name.
    auto objectOf = [](auto& ref) -> GameObject* { return ref ? ref->gameObject() : nullptr; };
    struct Case {
        const char* name;
        GameObject* obj;
    };
    // The names are compared letter for letter, unusual spellings included. Renaming an object in
    // the scene means changing its entry here and the other lookups by that name.
    const Case cases[] = {
        {"tryAgainButton", board->parts().tryAgainButton.get()},
        {"newWordButton", board->parts().newWordButton.get()},
        {"completeImage", board->parts().winPanel.get()},
        {"failImage", board->parts().failPanel.get()},
        {"invalidEnteries", board->ModeAs<DailyMode>()->invalidEntries.get()},
        {"actualWord", objectOf(board->parts().answerLabel)},
        {"UserMoney", objectOf(board->coinsLabel)},
        {"Booster", objectOf(board->revealBoosterLabel)},
        {"Boom", objectOf(board->removeBoosterLabel)},
        {"instructionPanel", board->parts().instructionPanel.get()},
        {"hintPanel", board->parts().hintPanel.get()},
        {"showLetter", objectOf(board->showLetter)},
        {"Bluring", objectOf(board->parts().dimmingGroup)},
        {"noWordMessage", board->parts().noWordMessage.get()},
        {"invalidWordText", board->invalidWordText.get()},
        {"submitButton", board->submitButton.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.obj, nullptr) << "field not set";
        EXPECT_EQ(c.obj->name, c.name);
        EXPECT_EQ(Obj(c.name), c.obj) << "the first object of that name is another one";
    }
    EXPECT_NE(board->submitButton->GetComponent<Button>(), nullptr);
    EXPECT_TRUE(IsUnder(board->showLetter->gameObject(), Obj("TopBar")));
    EXPECT_TRUE(IsUnder(objectOf(board->revealBoosterLabel), board->showLetter->gameObject()))
        << "the count sits on its button";
    EXPECT_TRUE(IsUnder(objectOf(board->removeBoosterLabel), Obj("NotInword")));
}

// Runs before the board starts, so each row still has its full seven tiles although the word
// length is 5. Starting the board cuts the rows to the word length, as the layout test checks.
TEST_F(DailySceneTest, GridHoldsSixRowsOfSevenTilesInOrder) {
    Load();
    GameObject* grid = Obj("Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(IsUnder(grid, board->gameObject())) << "the board collects its rows among its descendants";
    // Fatal, because the loop below indexes the rows by number; the tile count of each row is
    // checked the same way before its tiles are read.
    ASSERT_EQ(board->View().rows.size(), 6u);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        Row* row = board->View().rows[r].get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->gameObject()->name, "Row_" + std::to_string(r));
        EXPECT_EQ(row->gameObject()->parent(), grid);
        EXPECT_NE(row->gameObject()->GetComponent<LineLayout>(), nullptr) << "keeps a shortened row centred";
        ASSERT_EQ(row->size(), 7);
        for (int t = 0; t < 7; ++t) {
            SCOPED_TRACE(t);
            Tile* tile = row->TileAt(t);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->gameObject()->name, "Tile_" + std::to_string(t));
            EXPECT_EQ(tile->gameObject()->parent(), row->gameObject());
            // Each reference is asserted before it is followed, so a missing part ends the test
            // with a message instead of a crash.
            ASSERT_TRUE(tile->fill);
            EXPECT_EQ(tile->fill->gameObject(), tile->gameObject());
            ASSERT_NE(tile->fill->sprite, nullptr);
            EXPECT_EQ(tile->fill->sprite->shape, Sprite::Shape::RoundedRect);
            EXPECT_GT(tile->fill->sprite->radius, 0);
            ASSERT_TRUE(tile->text);
            EXPECT_EQ(tile->text->gameObject()->name, "Letter");
            EXPECT_TRUE(tile->text->bold);
            EXPECT_GE(tile->text->fontSize, 60);
            EXPECT_FALSE(tile->fill->raycastTarget) << "tiles must not swallow taps";
        }
    }
}

TEST_F(DailySceneTest, KeyboardBindsTheLetterKeysInQwertyOrder) {
    Load();
    EXPECT_EQ(keyboard->board.get(), board);
    ASSERT_EQ(keyboard->letterButtons.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        const char letter = kQwerty[i];
        // Moves a lower-case letter to its capital by its distance from 'a'. The first key is 'q',
        // 16 places on, which gives 'Q' and the object name "Key_Q".
        const std::string upper(1, static_cast<char>(letter - 'a' + 'A'));
        SCOPED_TRACE(upper);
        Button* key = keyboard->letterButtons[i].get();
        ASSERT_NE(key, nullptr);
        GameObject* o = key->gameObject();
        EXPECT_EQ(o->name, "Key_" + upper);
        EXPECT_TRUE(IsUnder(o, keyboard->gameObject()));
        EXPECT_NE(o->GetComponent<Image>(), nullptr) << "the board colours the key's image";
        EXPECT_TRUE(o->GetComponentsInChildren<Text>().empty()) << "a basic label would hide the advanced one";
        auto labels = o->GetComponentsInChildren<RichText>();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->text, upper);
        // Looks the key up by letter instead of by position and must arrive at the same button.
        EXPECT_EQ(FindKey(keyboard->letterButtons, letter), key);
    }
    for (const char* name : {"HandleBackspace", "submitButton"}) {
        SCOPED_TRACE(name);
        GameObject* o = Obj(name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parent(), Obj("Key_Z")->parent()) << "on the bottom row of letters";
        // The scene itself attaches this listener, as nothing has started yet. The count must be
        // exactly one, because a second listener would make one tap act twice.
        EXPECT_EQ(o->GetComponent<Button>()->onClick.ListenerCount(), 1u);
    }
    // The order among siblings is the order in the row: backspace comes before Z, and submit comes
    // after M.
    EXPECT_LT(Obj("HandleBackspace")->GetSiblingIndex(), Obj("Key_Z")->GetSiblingIndex());
    EXPECT_GT(Obj("submitButton")->GetSiblingIndex(), Obj("Key_M")->GetSiblingIndex());
}

TEST_F(DailySceneTest, LooksAreDistinctAndReadableWithoutTellingRedFromGreen) {
    Load();
    struct Look {
        const char* name;
        Tile::StateRef state;
        bool scored;
    };
    // `scored` marks the three looks a revealed letter can get. The loops below use it to choose
    // between the rules for filled tiles and those for outlined ones.
    const Look looks[] = {
        {"emptyState", board->emptyState, false},
        {"occupiedState", board->occupiedState, false},
        {"correctState", board->correctState, true},
        {"wrongSpotState", board->wrongSpotState, true},
        {"incorrectState", board->incorrectState, true},
        {"availableForInputState", board->availableForInputState, false},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        ASSERT_NE(l.state, nullptr);
        EXPECT_EQ(l.state->name, l.name);
        ASSERT_NE(l.state->sprite, nullptr);
        if (l.scored) {
            EXPECT_EQ(l.state->sprite->outlineWidth, 0) << "a scored tile is filled";
        } else {
            EXPECT_GT(l.state->sprite->outlineWidth, 0) << "an unscored tile is an outline";
        }
    }
    // Starting `j` just after `i` compares each pair once and never a look with itself, which
    // makes 15 pairs for the six looks.
    for (size_t i = 0; i < std::size(looks); ++i) {
        for (size_t j = i + 1; j < std::size(looks); ++j) {
            SCOPED_TRACE(std::string(looks[i].name) + " / " + looks[j].name);
            EXPECT_NE(looks[i].state, looks[j].state);
            EXPECT_FALSE(looks[i].state->keyBoardColor == looks[j].state->keyBoardColor);
        }
    }

    // What a tile shows in each look: a tile the board has not touched, given each look in turn.
    engine.Frame();  // the board starts
    Tile* tile = board->View().rows[5]->TileAt(0);
    ASSERT_NE(tile, nullptr);
    const Image* bg = Obj("Background")->GetComponent<Image>();
    ASSERT_NE(bg->material, nullptr);
    // The background runs from one colour to the other, so an unscored look, whose letter stands
    // directly on it, has to be readable against both ends.
    const Color sky[] = {bg->material->GetColor("_GradientTop"), bg->material->GetColor("_GradientBottom")};
    std::vector<Color> shown;
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        tile->SetState(l.state);
        // The new look is measured after a frame has passed, so that the tile has had its turn to
        // apply the colours.
        engine.Frame();
        // The colour on screen is the product of the image's colour, its tint and the sprite's own
        // colour. Testing one of them alone would miss a change made through the others.
        const Color fill = Times(Times(tile->fill->color, tile->fill->tint), tile->fill->sprite->color);
        // One entry is added for each look, in the same order, so an index into `shown` also names
        // the look in the pair loop below.
        shown.push_back(fill);
        if (l.scored) {
            EXPECT_GE(Contrast(l.state->textColor, fill), 3.0f) << "letter on the tile";
        } else {
            for (Color s : sky) {
                // Stricter than the 3.0 asked of a letter on a filled tile. For a white letter,
                // 4.5 means the background's luminance may be at most about 0.18, since 1.05 / 4.5
                // is 0.233 and 0.05 of that is the added constant.
                EXPECT_GE(Contrast(l.state->textColor, s), 4.5f) << "letter on the background";
                EXPECT_GE(Contrast(fill, s), 1.3f) << "outline on the background";
            }
        }
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            SCOPED_TRACE(std::string(looks[i].name) + " / " + looks[j].name);
            EXPECT_FALSE(shown[i] == shown[j]) << "two looks show the same colour";
            // The three marks differ in lightness, on the tiles and on the keys.
            if (looks[i].scored && looks[j].scored) {
                // Ratios multiply, so with three marks at least 1.5 apart, the lightest and the
                // darkest differ by at least 2.25. This lets the marks be told apart by lightness
                // when their hues look alike.
                EXPECT_GE(Contrast(shown[i], shown[j]), 1.5f);
                EXPECT_GE(Contrast(looks[i].state->keyBoardColor, looks[j].state->keyBoardColor), 1.5f);
            }
        }
}

TEST_F(DailySceneTest, PanelsAndMessagesStartHiddenAboveTheDimmedGame) {
    Load();
    for (const char* name : {"instructionPanel", "hintPanel", "completeImage", "failImage", "noWordMessage",
                             "invalidWordText", "actualWord", "tryAgainButton", "newWordButton"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Obj(name), nullptr);
        EXPECT_FALSE(Obj(name)->activeSelf());
    }
    // The list of refused entries is the exception: it starts active.
    EXPECT_TRUE(board->ModeAs<DailyMode>()->invalidEntries->activeSelf());
    EXPECT_TRUE(Obj("glimraCanvas")->activeInHierarchy());

    // The whole game sits below this one object, so fading its group or blocking its taps reaches
    // the top bar, grid and keyboard together.
    GameObject* dimmed = Obj("Bluring");
    EXPECT_FLOAT_EQ(board->parts().dimmingGroup->alpha, 1);
    EXPECT_TRUE(board->parts().dimmingGroup->interactable);
    for (const char* name : {"TopBar", "Grid", "Keyboard", "invalidWordText"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsUnder(Obj(name), dimmed));
    }
    for (const char* name : {"instructionPanel", "hintPanel", "completeImage", "failImage", "noWordMessage"}) {
        SCOPED_TRACE(name);
        GameObject* panel = Obj(name);
        // A panel has to be a sibling of the dimmed group and not its child; inside the group it
        // would be dimmed with the game and its own buttons would stop taking taps.
        EXPECT_EQ(panel->parent(), dimmed->parent());
        EXPECT_GT(panel->GetSiblingIndex(), dimmed->GetSiblingIndex()) << "drawn above the dimmed game";
        EXPECT_TRUE(panel->GetComponent<Image>()->raycastTarget) << "the card swallows stray taps";
    }
    EXPECT_EQ(Obj("completeImage")->Child("completeTitle")->GetComponent<Text>()->text, "Well done!");
    EXPECT_EQ(Obj("failImage")->Child("failTitle")->GetComponent<Text>()->text, "Out of tries");
    // What the results fill in, where the board finds it.
    EXPECT_EQ(board->parts().winWord.get(), Obj("completeWordText")->GetComponent<Text>());
    EXPECT_EQ(board->ModeAs<DailyMode>()->winCoinsLabel.get(), Obj("completeCoinsText")->GetComponent<Text>());
    EXPECT_EQ(board->parts().failTiles.get(), Obj("failPanelTilesParent"));
    EXPECT_EQ(board->parts().failSentence.get(), Obj("failProgressText")->GetComponent<Text>());
    EXPECT_NE(Obj("failImage")->Child("OnReviveButtonPressed")->GetComponent<Button>(), nullptr);
    // Makes a copy under the real parent and inspects that copy, since the copies are what the
    // player would see.
    GameObject* copy = engine.Instantiate(board->parts().failTileTemplate, Obj("failPanelTilesParent"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Image>(), nullptr);
    EXPECT_NE(copy->GetComponentInChildren<RichText>(true), nullptr) << "the fail tile's letter is an advanced label";
}

TEST_F(DailySceneTest, ButtonsReachTheBoardOperations) {
    Load();
    engine.Frame();  // the board and keyboard start; the keys are bound

    // Every visible button takes a tap on its middle: nothing lies on top of it.
    ForEachObject(Root(), [&](GameObject* o) {
        // Hidden buttons are skipped, because a tap cannot reach them. At this point the panels
        // are still closed, so the check covers the game itself.
        if (auto* b = o->GetComponent<Button>(); b && o->activeInHierarchy()) {
            SCOPED_TRACE(o->Path());
            EXPECT_EQ(ButtonAt(o), b);
        }
    });
    EXPECT_EQ(Obj("NotInword")->GetComponent<Button>()->onClick.ListenerCount(), 1u);

    struct Panel {
        const char* open;
        const char* panel;
        const char* close;
    };
    // Each panel is opened and closed with real taps. The second pass only works if closing the
    // first panel made the game take taps again, because its opening button lies in the dimmed
    // group.
    for (const Panel& p : {Panel{"showinstruction", "instructionPanel", "hindinstruction"},
                           Panel{"showhint", "hintPanel", "Hidehint"}}) {
        SCOPED_TRACE(p.panel);
        Tap(Obj(p.open));
        EXPECT_TRUE(Obj(p.panel)->activeSelf());
        EXPECT_FALSE(board->parts().dimmingGroup->interactable);
        EXPECT_EQ(ButtonAt(Obj("Key_A")), nullptr) << "the dimmed game takes no taps";
        EXPECT_EQ(ButtonAt(Obj(p.close)), Obj(p.close)->GetComponent<Button>());
        Tap(Obj(p.close));
        EXPECT_FALSE(Obj(p.panel)->activeSelf());
        EXPECT_TRUE(board->parts().dimmingGroup->interactable);
    }

    Tile* first = board->View().rows[0]->TileAt(0);
    Tap(Obj("Key_C"));
    EXPECT_EQ(first->letter, 'c');
    Tap(Obj("HandleBackspace"));
    // A letter of 0 means the tile is empty.
    EXPECT_EQ(first->letter, 0);
    // Fills the whole row, five tiles at the default length, because the refusal checked below is
    // meant for a full row of letters that form no word.
    for (int i = 0; i < board->View().rows[0]->size(); ++i) Tap(Obj("Key_Z"));
    Tap(Obj("submitButton"));
    EXPECT_TRUE(Obj("invalidWordText")->activeSelf()) << "ENTER reached the board, which refused the row";

    // These two buttons are hidden, so their listeners are called directly. The panel is shown and
    // the board switched off by hand first, so that each call has a visible change to make.
    board->parts().winPanel->SetActive(true);
    board->parts().tryAgainButton->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(board->parts().winPanel->activeSelf());
    board->SetEnabled(false);
    board->parts().newWordButton->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(board->enabled());

    // Has to stay last: it leaves the scene that `board` and `keyboard` belong to.
    Tap(Obj("backtodateselection"));
    EXPECT_EQ(engine.activeScene(), "Calendar");
}

TEST_F(DailySceneTest, LayoutFitsTheCanvasAtEveryWordLength) {
    // Loads the scene anew for each length in the same engine. At 7 no tile is cut, and at 4 each
    // row loses three.
    for (int length = 4; length <= 7; ++length) {
        SCOPED_TRACE(length);
        Load(length);
        engine.Frame();  // Start shortens the rows; layout runs
        engine.Frame();  // the cut tiles are gone

        // The canvas is 1080 by 1920, with half a unit of slack on each side for rounding.
        const Box canvas{{-0.5f, -0.5f}, {1080.5f, 1920.5f}};
        // Hidden objects are measured too, so panels that are still closed must already fit.
        ForEachObject(Root(), [&](GameObject* o) {
            const Box b = BoundsOf(o);
            SCOPED_TRACE(o->Path());
            EXPECT_GE(b.lo.x, canvas.lo.x);
            EXPECT_GE(b.lo.y, canvas.lo.y);
            EXPECT_LE(b.hi.x, canvas.hi.x);
            EXPECT_LE(b.hi.y, canvas.hi.y);
        });

        const float middle = WorldCenter(Obj("Grid")).x;
        for (auto& ref : board->View().rows) {
            Row* row = ref.get();
            SCOPED_TRACE(row->gameObject()->name);
            ASSERT_EQ(row->size(), length);
            // Start values beyond any real position, so the first tile replaces both.
            float left = 1e9f, right = -1e9f;
            for (int t = 0; t < row->size(); ++t) {
                const Box b = BoundsOf(row->TileAt(t)->gameObject());
                left = std::min(left, b.lo.x);
                right = std::max(right, b.hi.x);
                if (t > 0) {
                    const Box before = BoundsOf(row->TileAt(t - 1)->gameObject());
                    EXPECT_FALSE(Overlap(b, before));
                    EXPECT_GT(b.lo.x, before.lo.x) << "left to right";
                }
            }
            // Halfway between the outer edges of the row. Edges at 340 and 740 give 540, the
            // middle of a canvas 1080 wide.
            EXPECT_NEAR((left + right) / 2, middle, 0.5f) << "the row stays centred";
        }
        // World y grows upwards, so each later row must have a smaller y than the one before it.
        for (int r = 1; r < 6; ++r)
            EXPECT_LT(WorldCenter(board->View().rows[r]->gameObject()).y,
                      WorldCenter(board->View().rows[r - 1]->gameObject()).y)
                << "rows run top to bottom";

        struct Apart {
            const char* a;
            const char* b;
        };
        // Areas that must stay clear of each other at every word length, the refusal message
        // included although it is hidden at this point.
        for (const Apart& p : {Apart{"Grid", "Keyboard"}, Apart{"Grid", "TopBar"}, Apart{"Grid", "invalidWordText"},
                               Apart{"TopBar", "invalidWordText"}, Apart{"Grid", "invalidEnteries"},
                               Apart{"Keyboard", "invalidEnteries"}}) {
            SCOPED_TRACE(std::string(p.a) + " / " + p.b);
            EXPECT_FALSE(Overlap(BoundsOf(Obj(p.a)), BoundsOf(Obj(p.b))));
        }
        std::vector<GameObject*> keys;
        ForEachObject(Obj("Keyboard"), [&](GameObject* o) {
            if (o->GetComponent<Button>()) keys.push_back(o);
        });
        // The 26 letters plus backspace and submit. The count also guards the pair loop below,
        // which would pass without checking anything if no keys were found.
        EXPECT_EQ(keys.size(), 28u);
        for (size_t i = 0; i < keys.size(); ++i)
            for (size_t j = i + 1; j < keys.size(); ++j)
                EXPECT_FALSE(Overlap(BoundsOf(keys[i]), BoundsOf(keys[j]))) << keys[i]->name << " / " << keys[j]->name;
    }
}

// ---- the win panel and the panels of the top bar ----

class DailySceneGame : public DailySceneTest {
protected:
    /// Opens the scene on the word `w` of `day`, with `today` as the device's date.
    void Play(const std::string& w, Date day, Date today) {
        // The date and the active day are set before loading, so the board finds them when it
        // starts. Prefs outlive a load within one engine, so playing the same day again reopens it
        // with its saved progress.
        engine.dates().SetToday(today);
        engine.prefs().SetInt(kActiveYearDayKey, DayOfYear(day));
        // The length stored in the prefs and the one in the pick both come from the word, so they
        // cannot disagree.
        Load(static_cast<int>(w.size()), DailyPick{day, static_cast<int>(w.size()), w});
        engine.Frame();  // the board starts
        ASSERT_EQ(board->View().word, w);
    }
    /// Taps a guess in on the on-screen keys and ENTER.
    void TapGuess(const std::string& letters) {
        for (char c : letters)
            testing_support::Tap(engine, Obj(std::string("Key_") + static_cast<char>(c - 'a' + 'A')));
        testing_support::Tap(engine, Obj("submitButton"));
        // The reveal only begins when the board accepts the guess, so this catches a refused word
        // at once. Callers must let the reveal of the previous guess end before tapping in the
        // next one.
        ASSERT_TRUE(board->revealing()) << letters;
    }
    void UntilRevealEnds() {
        // The limit of 300 frames makes a reveal that never ends fail the test instead of hanging
        // it.
        for (int i = 0; i < 300 && board->revealing(); ++i) engine.Frame();
        ASSERT_FALSE(board->revealing());
    }
    bool Reachable(const GameObject* o) { return testing_support::Reachable(engine, o); }
    /// Every shown button of `panel` takes a tap.
    void ExpectButtonsReachable(GameObject* panel) {
        // Call this while the panel is shown. With a hidden panel every button is skipped and the
        // check passes without testing anything.
        ForEachObject(panel, [&](GameObject* o) {
            if (o->GetComponent<Button>() && o->activeInHierarchy()) {
                EXPECT_TRUE(Reachable(o)) << o->Path();
            }
        });
    }
};

TEST_F(DailySceneGame, WinPanelNamesTheDayWhoseWordItWas) {
    struct Case {
        Date day, today;
        const char* language;
        const char* caption;
    };
    // The year is named only when it differs from today's, and the day itself becomes "Today's".
    // The last case needs the genitive month, "lutego" and not "luty". The four dates all differ,
    // because a finished day would reopen as it ended instead of taking a new guess.
    const Case cases[] = {
        {{2025, 3, 14}, {2025, 3, 14}, "en", "Today's word was"},
        {{2025, 12, 20}, {2025, 12, 24}, "en", "The word of 20 December was"},
        {{2024, 12, 20}, {2025, 3, 14}, "en", "The word of 20 December 2024 was"},
        {{2025, 2, 1}, {2025, 3, 14}, "pl", "The word of 1 lutego was"},
    };
    // The months of the device's language, as the calendar names them.
    nlohmann::json pl;
    pl["months"] = {"styczeń", "luty",     "marzec",   "kwiecień",    "maj",      "czerwiec",
                    "lipiec",  "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
    pl["monthsGenitive"] = {"stycznia", "lutego",   "marca",    "kwietnia",     "maja",      "czerwca",
                            "lipca",    "sierpnia", "września", "października", "listopada", "grudnia"};
    pl["weekdays"] = {"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"};
    // The names are loaded before the language is switched to "pl" in the last case.
    ASSERT_TRUE(engine.dates().LoadNames(nlohmann::json{{"pl", pl}}.dump()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        engine.dates().SetLanguage(c.language);
        Play("crane", c.day, c.today);
        TapGuess("crane");
        UntilRevealEnds();
        // The win panel appears about a second after the reveal has ended, so the test waits a
        // little longer than that.
        engine.RunSeconds(1.1);
        ASSERT_TRUE(Obj("completeImage")->activeSelf());
        EXPECT_EQ(Obj("completeImage")->Child("Caption")->GetComponent<Text>()->text, c.caption);
        EXPECT_EQ(board->ModeAs<DailyMode>()->winCaption.get(),
                  Obj("completeImage")->Child("Caption")->GetComponent<Text>());
        EXPECT_EQ(board->parts().winWord->text, "CRANE");
    }
    engine.dates().SetLanguage("en");
}

TEST_F(DailySceneGame, TheOutOfTriesCardShowsTheWordAndItsMeaning) {
    Play("crane", {2025, 3, 14}, {2025, 3, 14});
    // Six accepted guesses for six rows, none of them the answer, so the last one loses the game.
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) {
        TapGuess(g);
        UntilRevealEnds();
    }
    GameObject* card = Obj("failImage");
    // Checked without a further wait: the losing card is up as soon as the last reveal ends,
    // unlike the win panel.
    ASSERT_TRUE(card->activeSelf());
    EXPECT_EQ(card->Child("failWordText")->GetComponent<Text>()->text, "CRANE");
    const std::optional<WordMeaning> meaning = FindMeaning("crane");
    // Fatal, because `meaning` is dereferenced below.
    ASSERT_TRUE(meaning.has_value()) << "the shipped meanings know the word";
    GameObject* meaningLabel = card->Child("WordMeaning");
    ASSERT_TRUE(meaningLabel->activeInHierarchy()) << "the card says what the word means";
    EXPECT_EQ(meaningLabel->GetComponent<Text>()->text, MeaningLine(*meaning));
    ExpectButtonsReachable(card);
    // A screen reader hears what the card shows.
    const AccessibleScreen screen = DescribeScreen(engine);
    // Compares the whole name, so the word and its meaning must each be an element of their own
    // and not parts of a longer text.
    auto heard = [&](const std::string& text) {
        return std::any_of(screen.elements.begin(), screen.elements.end(),
                           [&](const AccessibleElement& e) { return e.name == text; });
    };
    EXPECT_TRUE(heard("CRANE"));
    EXPECT_TRUE(heard(MeaningLine(*meaning)));
}

TEST_F(DailySceneGame, AReopenedDayHidesEraseAndSubmitAndKeepsItsMarkedLetters) {
    struct Case {
        const char* what;
        std::vector<std::string> guesses;
    };
    for (const Case& c :
         {Case{"won", {"slate", "crane"}}, Case{"lost", {"slate", "brick", "lemon", "melon", "stone", "sheet"}}}) {
        SCOPED_TRACE(c.what);
        // Clears what the case before saved for this day and length; otherwise the second case
        // would open on a finished game.
        engine.prefs().DeleteKey("progress_20250314_5");
        engine.prefs().DeleteKey("result_20250314_5");
        Play("crane", {2025, 3, 14}, {2025, 3, 14});
        EXPECT_TRUE(Obj("HandleBackspace")->activeInHierarchy()) << "a day in play takes entry";
        EXPECT_TRUE(Obj("submitButton")->activeInHierarchy());
        for (const std::string& g : c.guesses) {
            TapGuess(g);
            UntilRevealEnds();
        }
        // The same day again, this time with the saved result in place, so it opens as finished.
        Play("crane", {2025, 3, 14}, {2025, 3, 14});
        ASSERT_TRUE(board->ModeAs<DailyMode>()->showingFinishedDay());
        EXPECT_FALSE(Obj("HandleBackspace")->activeInHierarchy());
        EXPECT_FALSE(Obj("submitButton")->activeInHierarchy());
        // Letters guessed in both cases: "slate" gives the first five, and C and R come from
        // "crane" or "brick". Their keys must stay visible whatever mark they got.
        for (char k : std::string("slatecr")) {
            GameObject* key = Obj(std::string("Key_") + static_cast<char>(k - 'a' + 'A'));
            EXPECT_TRUE(key->activeInHierarchy()) << k;
        }
        // S does not occur in "crane". A is the third letter of both "slate" and "crane", so its
        // key carries the mark for the right place.
        EXPECT_EQ(Obj("Key_S")->GetComponent<Image>()->color, board->incorrectState->keyBoardColor);
        EXPECT_EQ(Obj("Key_A")->GetComponent<Image>()->color, board->correctState->keyBoardColor);
    }
}

TEST_F(DailySceneGame, AWinShowsTheNewBalanceInTheTopBar) {
    engine.prefs().SetInt("FixedCoins", 1);
    // Set before the scene opens, so the top bar starts from this balance. A win on the first
    // guess adds 50, which makes 280 both in the prefs and on the label.
    engine.prefs().SetInt("TotalCoins", 230);
    Play("crane", {2025, 3, 14}, {2025, 3, 14});
    ASSERT_EQ(Obj("UserMoney")->GetComponent<Text>()->text, "230");
    TapGuess("crane");
    UntilRevealEnds();
    engine.RunSeconds(1.5);
    EXPECT_EQ(engine.prefs().GetInt("TotalCoins"), 280);
    EXPECT_EQ(Obj("UserMoney")->GetComponent<Text>()->text, "280");
}

TEST_F(DailySceneGame, APanelOpenedJustBeforeTheResultNeverStaysStuck) {
    struct Case {
        const char* what;
        std::vector<std::string> guesses;  // the last one ends the game
        bool openAfterTheReveal;           // in the second before the win panel, or while the last row turns
        const char* open;
        const char* panel;
        const char* close;
        const char* result;
    };
    const Case cases[] = {
        {"hint after the winning reveal",
         {"slate", "crane"},
         true,
         "showhint",
         "hintPanel",
         "Hidehint",
         "completeImage"},
        {"instructions during the winning reveal",
         {"crane"},
         false,
         "showinstruction",
         "instructionPanel",
         "hindinstruction",
         "completeImage"},
        {"hint during the last losing reveal",
         {"slate", "brick", "lemon", "melon", "stone", "sheet"},
         false,
         "showhint",
         "hintPanel",
         "Hidehint",
         "failImage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case plays the day afresh: a day already finished reopens as it ended.
        for (const char* key : {"progress_20250314_5", "result_20250314_5"}) engine.prefs().DeleteKey(key);
        Play("crane", {2025, 3, 14}, {2025, 3, 14});
        // Plays all guesses but the last. Writing `i + 1 < size` avoids subtracting from an
        // unsigned size, and with a single guess the loop does not run at all.
        for (size_t i = 0; i + 1 < c.guesses.size(); ++i) {
            TapGuess(c.guesses[i]);
            UntilRevealEnds();
            engine.RunSeconds(0.3);
        }
        TapGuess(c.guesses.back());
        // Decides when the panel is opened: after the last row has turned, or while it is still
        // turning.
        if (c.openAfterTheReveal) UntilRevealEnds();
        ASSERT_TRUE(Reachable(Obj(c.open))) << "the top bar takes the tap";
        testing_support::Tap(engine, Obj(c.open));
        ASSERT_TRUE(Obj(c.panel)->activeSelf());
        EXPECT_TRUE(Reachable(Obj(c.panel)->Child(c.close)));
        // Returns at once if the reveal is already over; otherwise it ends here with the panel
        // open, which is the situation under test.
        UntilRevealEnds();
        engine.RunSeconds(1.5);

        GameObject* result = Obj(c.result);
        ASSERT_TRUE(result->activeSelf());
        // The panel opened by the player has to give way, or it would be showing together with the
        // result.
        EXPECT_FALSE(Obj(c.panel)->activeSelf()) << "the result takes the screen";
        ExpectButtonsReachable(result);
        EXPECT_FALSE(board->parts().dimmingGroup->interactable);

        // Opened while the result is up (not from the dimmed top bar, but from anywhere), it still closes, and
        // the game behind the result stays dimmed and out of reach.
        board->ShowHint();
        EXPECT_TRUE(Reachable(Obj("hintPanel")->Child("Hidehint")));
        testing_support::Tap(engine, Obj("hintPanel")->Child("Hidehint"));
        EXPECT_FALSE(Obj("hintPanel")->activeSelf());
        EXPECT_TRUE(result->activeSelf());
        // Closing a panel normally gives the game its taps back, as the button test shows. With a
        // result on screen that must not happen, so the group stays blocked and keeps its dimmed
        // alpha.
        EXPECT_FALSE(board->parts().dimmingGroup->interactable);
        EXPECT_FLOAT_EQ(board->parts().dimmingGroup->alpha, board->parts().dimAlpha);
        EXPECT_EQ(ButtonAt(Obj("Key_A")), nullptr) << "the keyboard behind the result takes no taps";
        ExpectButtonsReachable(result);
    }
}

}  // namespace
