// Entry, submission, the invalid-word message, the reveal and the key colours, on the daily board.
#include "board_fixture.h"
#include "key_contrast.h"

using namespace glimra;
using namespace glimra::testing_support;

using Entry = DailyBoardTest;

TEST_F(Entry, EraseAtTheFirstPositionDoesNothing) {
    Open("crane", 5);
    scene.keyboard->HandleBackspace();
    EXPECT_EQ(scene.board->View().columnIndex, 0);
    EXPECT_EQ(scene.RowAt(0)->TileAt(0)->state, scene.available);
}

TEST_F(Entry, OnScreenEraseClearsTheLastLetterAndMarksItTheInputPosition) {
    Open("crane", 5);
    Type("slate");
    EXPECT_EQ(scene.board->View().columnIndex, 5);
    scene.keyboard->HandleBackspace();
    Row* row = scene.RowAt(0);
    EXPECT_EQ(scene.board->View().columnIndex, 4);
    EXPECT_EQ(row->TileAt(4)->letter, 0);
    EXPECT_EQ(row->TileAt(4)->state, scene.available);
    EXPECT_EQ(row->word().substr(0, 4), "slat");
    EXPECT_EQ(row->manuallyFilledLettersCount, 5);
}

TEST_F(Entry, IncompleteRowCannotBeSubmitted) {
    Open("crane", 5);
    Type("slat");
    scene.keyboard->HandleEnter();
    Frames(80);
    EXPECT_EQ(scene.board->View().rowIndex, 0);
    EXPECT_FALSE(scene.board->invalidWordText->activeSelf());
    Type("e");
    scene.keyboard->HandleEnter();
    EXPECT_TRUE(scene.board->revealing());
}

TEST_F(Entry, KeysLabelledInEitherCaseTypeLowerCase) {
    Open("crane", 5);
    scene.Key('e')->gameObject()->GetComponentInChildren<RichText>()->text = "e";  // lower-case label
    // Bindings were read once at start: rebuild the keyboard's binding on a fresh scene instead.
    engine->LoadScene("DailyGame", lastPick);
    engine->Frame();
    engine->Frame();
    Type("q");
    EXPECT_EQ(scene.RowAt(0)->TileAt(0)->letter, 'q');
}

namespace {
// The keys of a script of presses: letters, '<' for Backspace and '>' for Return.
std::vector<Key> KeysOf(const std::string& presses) {
    std::vector<Key> keys;
    for (char c : presses) keys.push_back(c == '<' ? Key::Backspace : c == '>' ? Key::Return : KeyForLetter(c));
    return keys;
}
// The letters of a row, '.' where a tile holds none.
std::string Shown(const Row* row) {
    std::string out;
    for (auto& t : row->tiles) out += t->letter ? t->letter : '.';
    return out;
}
}  // namespace

namespace {

struct FramePressesCase {
    const char* name;
    const char* presses;  // all within one frame
    const char* row;
    int columnIndex;
    bool submitted;
};
class EntryEveryPhysicalKeyOfAFrame : public DailyBoardTest, public ::testing::WithParamInterface<FramePressesCase> {};

TEST_P(EntryEveryPhysicalKeyOfAFrame, ActsInTheOrderItArrived) {
    const FramePressesCase& c = GetParam();
    Open("crane", 5);
    for (Key k : KeysOf(c.presses)) engine->input().PressKey(k);
    engine->Frame();
    EXPECT_EQ(Shown(scene.RowAt(0)), c.row);
    EXPECT_EQ(scene.board->View().columnIndex, c.columnIndex);
    EXPECT_EQ(scene.board->revealing(), c.submitted);
    if (!c.submitted) {
        for (int i = 0; i < c.columnIndex; ++i) EXPECT_EQ(scene.RowAt(0)->TileAt(i)->state, scene.occupied) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entry, EntryEveryPhysicalKeyOfAFrame,
    ::testing::Values(
        FramePressesCase{"ArrivalOrder", "tc", "tc...", 2, false},    // arrival order, not the alphabet's
        FramePressesCase{"AWholeWord", "crane", "crane", 5, false},   // a whole word in one frame
        FramePressesCase{"PastTheEnd", "cranes", "crane", 5, false},  // nothing past the end of the row
        // the erase comes between the letters it was pressed between
        FramePressesCase{"EraseBetweenLetters", "sl<a", "sa...", 2, false},
        FramePressesCase{"EraseOnAnEmptyRow", "<c", "c....", 1, false},     // an erase on an empty row does nothing
        FramePressesCase{"TypedAndSubmitted", "slate>", "slate", 5, true},  // typed and submitted in one frame
        // Return on a short row does nothing; the letter after it lands
        FramePressesCase{"ReturnOnAShortRow", "slat>e", "slate", 5, false},
        // once submitted, the rest of the frame is ignored
        FramePressesCase{"AfterTheSubmit", "slate>x<", "slate", 5, true},
        FramePressesCase{"MoreErasesThanLetters", "stone<<<<<<ab", "ab...", 2, false}),
    CaseName<FramePressesCase>);

}  // namespace

TEST_F(Entry, PhysicalKeyboardPlaysAWholeRow) {
    Open("crane", 5);
    for (Key k : {Key::S, Key::L, Key::A, Key::T, Key::E}) PressPhysical(k);
    PressPhysical(Key::Backspace);
    EXPECT_EQ(scene.board->View().columnIndex, 4);
    PressPhysical(Key::E);
    PressPhysical(Key::Return);
    EXPECT_TRUE(scene.board->revealing());
    Frames(70);
    EXPECT_EQ(scene.board->View().rowIndex, 1);
}

TEST_F(Entry, InvalidWordShowsTheMessageForAboutOnePointTwoSeconds) {
    Open("crane", 5);
    Type("zzzzz");
    scene.keyboard->HandleEnter();
    GameObject* msg = scene.board->invalidWordText.get();
    EXPECT_TRUE(msg->activeSelf());
    EXPECT_FALSE(scene.Submit()->interactable);
    Frames(9);  // 0.15 s: the 0.12 s shake has ended
    EXPECT_TRUE(scene.Submit()->interactable);
    EXPECT_EQ(scene.RowAt(0)->word(), "zzzzz") << "the row keeps its letters";
    EXPECT_EQ(scene.board->View().columnIndex, 5);
    Frames(57);  // 1.1 s
    EXPECT_TRUE(msg->activeSelf());
    Frames(9);  // 1.25 s: 1 s before the hide starts, 0.18 s of hiding
    EXPECT_FALSE(msg->activeSelf());
    EXPECT_EQ(msg->transform()->localScale, Vec3(1));
}

TEST_F(Entry, SecondInvalidWordRestartsTheOneSecondTimer) {
    Open("crane", 5);
    Type("zzzzz");
    scene.keyboard->HandleEnter();
    Frames(30);  // 0.5 s
    scene.keyboard->HandleEnter();
    GameObject* msg = scene.board->invalidWordText.get();
    Frames(48);  // 1.3 s after the first
    EXPECT_TRUE(msg->activeSelf());
    Frames(30);  // 1.8 s after the first, 1.3 s after the second
    EXPECT_FALSE(msg->activeSelf());
}

TEST_F(Entry, EraseHidesTheMessageAtOnce) {
    Open("crane", 5);
    Type("zzzzz");
    scene.keyboard->HandleEnter();
    scene.keyboard->HandleBackspace();
    EXPECT_FALSE(scene.board->invalidWordText->activeSelf());
}

TEST_F(Entry, RevealOfFiveTilesTakesOneSecond) {
    Open("crane", 5);
    Guess("slate");  // the submission frame reveals the first tile
    Row* row = scene.RowAt(0);
    EXPECT_EQ(row->TileAt(0)->state, scene.incorrect);
    EXPECT_EQ(row->TileAt(1)->state, scene.occupied) << "tile 1 turns at 0.2 s";
    Frames(12);
    EXPECT_EQ(row->TileAt(1)->state, scene.incorrect);
    EXPECT_EQ(row->TileAt(2)->state, scene.occupied);
    Frames(12);
    EXPECT_EQ(row->TileAt(2)->state, scene.correct);
    Frames(32);  // 0.95 s
    EXPECT_TRUE(scene.board->revealing());
    EXPECT_EQ(scene.board->View().rowIndex, 0);
    Frames(6);  // 1.05 s
    EXPECT_FALSE(scene.board->revealing());
    EXPECT_EQ(scene.board->View().rowIndex, 1);
    EXPECT_EQ(scene.RowAt(1)->TileAt(0)->state, scene.available);
    EXPECT_TRUE(scene.Submit()->interactable);
}

TEST_F(Entry, InputIsIgnoredWhileARowIsRevealed) {
    Open("crane", 5);
    Guess("slate");
    scene.keyboard->HandleBackspace();
    engine->input().PressKey(Key::Backspace);
    engine->Frame();
    Type("b");
    EXPECT_EQ(scene.RowAt(0)->word(), "slate");
    Frames(70);
    // Every tile shows the mark of the letter it holds.
    const Tile::StateRef want[] = {scene.incorrect, scene.incorrect, scene.correct, scene.incorrect, scene.correct};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scene.RowAt(0)->TileAt(i)->state, want[i]) << i;
    EXPECT_EQ(scene.RowAt(1)->word(), std::string(5, '\0'));
}

TEST_F(Entry, WinningRowDisablesTheBoard) {
    Open("crane", 5);
    GuessAndReveal("slate");
    GuessAndReveal("crane");
    EXPECT_TRUE(scene.board->HasWon(scene.RowAt(1)));
    EXPECT_FALSE(scene.board->enabled());
    EXPECT_EQ(scene.board->View().rowIndex, 1);
    // A finished board takes no more letters or erasing from the on-screen keys.
    scene.keyboard->HandleBackspace();
    EXPECT_EQ(scene.RowAt(1)->word(), "crane");
    Frames(60);
    EXPECT_TRUE(scene.board->parts().winPanel ? scene.board->parts().winPanel->activeSelf() : true);
}

TEST_F(Entry, WinIsDecidedFromTheScoresNotFromTheLooks) {
    Open("crane", 5);
    GuessAndReveal("crane");
    Row* row = scene.RowAt(0);
    EXPECT_TRUE(scene.board->HasWon(row));
    // Another look on a tile (a change of theme) leaves the letters, and so the win, as they were.
    row->TileAt(4)->SetState(std::make_shared<Tile::State>(*scene.correct));
    EXPECT_TRUE(scene.board->HasWon(row));
    // Right-place looks on letters that are not the word are no win.
    Row* other = scene.RowAt(1);
    const std::string letters = "slate";
    for (int i = 0; i < 5; ++i) {
        other->TileAt(i)->SetLetter(letters[i]);
        other->TileAt(i)->SetState(scene.correct);
    }
    EXPECT_FALSE(scene.board->HasWon(other));
}

TEST_F(Entry, LastRowWithoutAWinLoses) {
    Open("crane", 5);
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) GuessAndReveal(g);
    EXPECT_FALSE(scene.board->enabled());
    EXPECT_EQ(scene.board->View().rowIndex, 6);
    Type("a");  // nothing to type into
}

using KeyColours = DailyBoardTest;

namespace {

struct BestMarkCase {
    const char* name;
    const char* word;
    const char* guess;
    char letter;
    const char* expected;  // name of the look whose key colour the key shows
};
class KeyColoursBestMark : public DailyBoardTest, public ::testing::WithParamInterface<BestMarkCase> {};

TEST_P(KeyColoursBestMark, KeyKeepsTheBestMarkOfItsLetter) {
    const BestMarkCase& c = GetParam();
    Open(c.word, 5);
    GuessAndReveal(c.guess);
    const Tile::State* want = c.expected == std::string("correctState")     ? scene.correct.get()
                              : c.expected == std::string("wrongSpotState") ? scene.wrongSpot.get()
                                                                            : scene.incorrect.get();
    Color got = scene.KeyImage(c.letter)->color;
    EXPECT_EQ(got, want->keyBoardColor);
}

INSTANTIATE_TEST_SUITE_P(KeyColours, KeyColoursBestMark,
                         ::testing::Values(
                             // the last b is absent, yet b stands right at the middle
                             BestMarkCase{"abbey_bobby_b", "abbey", "bobby", 'b', "correctState"},
                             // the last e is absent, the first two are in the word
                             BestMarkCase{"sheet_eerie_e", "sheet", "eerie", 'e', "wrongSpotState"},
                             BestMarkCase{"abbey_bobby_o", "abbey", "bobby", 'o', "incorrectState"},
                             BestMarkCase{"abbey_bobby_y", "abbey", "bobby", 'y', "correctState"}),
                         CaseName<BestMarkCase>);

}  // namespace

TEST_F(KeyColours, LaterRowsNeverDowngradeAKey) {
    Open("crane", 5);
    GuessAndReveal("lemon");  // e and n in the word, elsewhere
    EXPECT_EQ(scene.KeyImage('n')->color, scene.wrongSpot->keyBoardColor);
    GuessAndReveal("stone");  // n and e in their places: an upgrade
    EXPECT_EQ(scene.KeyImage('n')->color, scene.correct->keyBoardColor);
    GuessAndReveal("melon");  // e and n elsewhere again: no downgrade
    EXPECT_EQ(scene.KeyImage('n')->color, scene.correct->keyBoardColor);
    EXPECT_EQ(scene.KeyImage('e')->color, scene.correct->keyBoardColor);
    EXPECT_EQ(scene.KeyImage('m')->color, scene.incorrect->keyBoardColor);
}

TEST_F(KeyColours, ResetReturnsTintLabelsAndScaleToRestButKeepsColours) {
    Open("crane", 5);
    GuessAndReveal("slate");
    Button* a = scene.Key('a');
    a->colors.normal = Color(0.5f, 0.5f, 0.5f);
    a->transform()->localScale = Vec3(1.3f);
    scene.board->ResetKeyboardState();
    EXPECT_EQ(a->colors.normal, Color::White());
    EXPECT_EQ(a->transform()->localScale, Vec3(1));
    // The key stays green, and a black label would not read on it.
    EXPECT_EQ(a->gameObject()->GetComponentInChildren<RichText>()->color, Color::White());
    EXPECT_EQ(scene.KeyImage('a')->color, scene.correct->keyBoardColor);
    EXPECT_EQ(scene.Key('b')->gameObject()->GetComponentInChildren<RichText>()->color, Color::Black())
        << "an unplayed key stays white, its label black";
}

TEST_F(KeyColours, EveryLabelReadsOnItsKeyAfterEachRowAndAfterAWin) {
    engine->prefs().SetInt("FixedCoins", 1);
    engine->prefs().SetInt("TotalCoins", 1000);
    Open("crane", 5);
    Frames(1);
    scene.board->RemoveLetters();  // six keys black
    scene.board->RemoveLetters();
    ASSERT_EQ(scene.board->View().removedLetters.size(), 6u);
    EXPECT_EQ(UnreadableKeyLabels(scene.keyboard->letterButtons), "") << "black keys";
    GuessAndReveal("abbey");  // a and e amber, b and y dark
    ASSERT_EQ(scene.KeyImage('e')->color, scene.wrongSpot->keyBoardColor);
    EXPECT_EQ(UnreadableKeyLabels(scene.keyboard->letterButtons), "") << "after a scored row";
    GuessAndReveal("slate");
    Guess("crane");
    Frames(59);  // the reveal ends with the win, which resets the keys
    ASSERT_FALSE(scene.board->enabled());
    EXPECT_EQ(UnreadableKeyLabels(scene.keyboard->letterButtons), "") << "after the win";
    Frames(90);  // the win panel and whatever follows it
    scene.board->ResetKeyboardState();
    EXPECT_EQ(UnreadableKeyLabels(scene.keyboard->letterButtons), "") << "after a second reset";
}

TEST_F(KeyColours, ALabelIsChosenForTheColourItsKeyIsTurningTo) {
    Open("crane", 5);
    Guess("slate");
    Frames(2);  // the s key is fading out, still white
    scene.board->ResetKeyboardState();
    EXPECT_EQ(scene.KeyImage('s')->color, scene.incorrect->keyBoardColor) << "the key gets to its mark at once";
    EXPECT_EQ(UnreadableKeyLabels(scene.keyboard->letterButtons), "");
}

TEST_F(Entry, EachMarkHasItsOwnTileAnimationAndEndsAtRest) {
    Open("crane", 5);
    Guess("slate");  // s incorrect, a correct
    RectTransform* absent = scene.RowAt(0)->TileAt(0)->transform();
    float minX = 1, maxY = 1, maxRotation = 0;
    for (int f = 0; f < 8; ++f) {
        minX = std::min(minX, absent->localScale.x);
        maxY = std::max(maxY, absent->localScale.y);
        maxRotation = std::max(maxRotation, std::abs(absent->localEulerAngles.z));
        Frames(1);
    }
    EXPECT_NEAR(minX, 0.96f, 0.01f) << "absent: a squash";
    EXPECT_NEAR(maxY, 1.04f, 0.01f);
    EXPECT_GT(maxRotation, 0.5f) << "and a shake";
    EXPECT_LE(maxRotation, 8.0f);
    RectTransform* right = scene.RowAt(0)->TileAt(2)->transform();
    Frames(16);  // tile 2 turns at 0.4 s
    float maxScale = 1;
    for (int f = 0; f < 14; ++f) {
        maxScale = std::max(maxScale, right->localScale.x);
        Frames(1);
    }
    EXPECT_GT(maxScale, 1.15f) << "right place: a grow to 1.2";
    EXPECT_LT(maxScale, 1.3f);
    Frames(60);
    for (auto& t : scene.RowAt(0)->tiles) {
        EXPECT_EQ(t->transform()->localScale, Vec3(1));
        EXPECT_FLOAT_EQ(t->transform()->localEulerAngles.z, 0);
    }
    EXPECT_EQ(scene.Key('a')->transform()->localScale, Vec3(1));
}
