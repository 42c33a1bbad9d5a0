// Coins and the two boosters on the daily board.
#include <string>
#include <tuple>

#include "board_fixtures_all.h"

using namespace glimra;
using namespace glimra::testing_support;

namespace {

// A starting balance and the balance expected once the board has opened for the first time.
struct GrantCase {
    const char* name;
    int before, after;
};
// Boosters already derives from gtest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BoostersGrant : public Boosters, public ::testing::WithParamInterface<GrantCase> {};

// Opens the board directly rather than through OpenWith, which would mark the grant as done by
// setting FixedCoins. The grant replaces the stored balance instead of adding to it, so 30 coins
// become 100 and not 130, and the label must agree with the store.
TEST_P(BoostersGrant, FirstRunGrantSetsTheBalanceAsTheMenuDoes) {
    const GrantCase& c = GetParam();
    engine->prefs().SetInt("TotalCoins", c.before);
    Open("crane", 5);
    EXPECT_EQ(Coins(), c.after);
    EXPECT_EQ(scene.board->coinsLabel->text, std::to_string(c.after));
}

// The last balance is 47 below the largest 32-bit int, so adding 100 to it would overflow, while
// setting 100 can't.
INSTANTIATE_TEST_SUITE_P(Boosters, BoostersGrant,
                         ::testing::Values(GrantCase{"FromNothing", 0, 100}, GrantCase{"FromThirty", 30, 100},
                                           GrantCase{"FromNearTheTop", 2'147'483'600, 100}),
                         CaseName<GrantCase>);

// The first opening stores FixedCoins as 1. With that flag kept, loading the scene again must
// leave a balance of 30 alone instead of raising it back to 100.
TEST_F(Boosters, FirstRunGrantsOneHundredCoinsOnce) {
    Open("crane", 5);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(engine->prefs().GetInt("FixedCoins"), 1);
    EXPECT_EQ(scene.board->coinsLabel->text, "100");
    engine->prefs().SetInt("TotalCoins", 30);
    engine->LoadScene("DailyGame", lastPick);
    Frames(2);
    EXPECT_EQ(Coins(), 30);
}

// One press of one booster: what the player holds before it, what is left after it, and whether
// the board acted.
struct PaymentCase {
    const char* name;
    bool reveal;  // else remove
    // What OpenWith stores before the press: the balance, then the owned reveals and the owned
    // removals.
    int coins, reveals, removals;
    int coinsAfter, revealsAfter, removalsAfter;
    bool acted;  // else the player is told there are not enough coins
};
class BoostersPayment : public Boosters, public ::testing::WithParamInterface<PaymentCase> {};

// Checks both sides of a press: what was taken, and what the board did for it. The booster that
// wasn't pressed is compared as well, so a payment taken from the wrong count fails.
TEST_P(BoostersPayment, TakesCoinsOrABoosterOrTellsThePlayer) {
    const PaymentCase& c = GetParam();
    OpenWith(c.coins, c.reveals, c.removals);
    if (c.reveal)
        scene.board->RevealLetter();
    else
        scene.board->RemoveLetters();
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(RevealsOwned(), c.revealsAfter);
    EXPECT_EQ(RemovalsOwned(), c.removalsAfter);
    // Dirty would still be true if the payment were only held in memory, where it could be lost if
    // the program stopped.
    EXPECT_FALSE(engine->prefs().Dirty()) << "every payment is flushed at once";
    // A reveal puts one letter into the current row and a removal takes three letters from the
    // keys; a refused press must leave both at zero.
    if (c.reveal)
        EXPECT_EQ(LettersShown(0), c.acted ? 1 : 0);
    else
        EXPECT_EQ(scene.board->View().removedLetters.size(), c.acted ? 3u : 0u);
    EXPECT_EQ(notices, c.acted ? std::vector<std::string>{} : std::vector<std::string>{"Not enough coins"});
}

// The balances sit on either side of each limit. A reveal costs 70 and can be paid with exactly
// 70, leaving 0. A removal costs 50 but needs more than 50, so 51 leaves 1 while 50 is refused. An
// owned booster is used before coins, even when the coins would be enough.
INSTANTIATE_TEST_SUITE_P(Boosters, BoostersPayment,
                         ::testing::Values(
                             // reveal at 70 with two boosters uses one, coins kept
                             PaymentCase{"RevealAt70WithTwoBoostersUsesOne", true, 70, 2, 0, 70, 1, 0, true},
                             // reveal at 70 without boosters takes coins
                             PaymentCase{"RevealAt70WithoutBoostersTakesCoins", true, 70, 0, 0, 0, 0, 0, true},
                             // reveal at 69 with a booster uses it
                             PaymentCase{"RevealAt69WithABoosterUsesIt", true, 69, 1, 0, 69, 0, 0, true},
                             // reveal at 69 without boosters does nothing
                             PaymentCase{"RevealAt69WithoutBoostersDoesNothing", true, 69, 0, 0, 69, 0, 0, false},
                             // remove at 51 with a booster uses it, coins kept
                             PaymentCase{"RemoveAt51WithABoosterUsesIt", false, 51, 0, 1, 51, 0, 0, true},
                             // remove at 51 without boosters takes coins
                             PaymentCase{"RemoveAt51WithoutBoostersTakesCoins", false, 51, 0, 0, 1, 0, 0, true},
                             // remove at 50 uses the booster
                             PaymentCase{"RemoveAt50UsesTheBooster", false, 50, 0, 1, 50, 0, 0, true},
                             // remove at 50 without boosters does nothing
                             PaymentCase{"RemoveAt50WithoutBoostersDoesNothing", false, 50, 0, 0, 50, 0, 0, false}),
                         CaseName<PaymentCase>);

// The labels showed the first numbers; another screen has since spent down to the second ones.
struct StalePaymentCase {
    const char* name;
    bool reveal;
    // The shown values are stored before the labels refresh, the stored ones after it. The owned
    // counts belong to whichever booster the case presses.
    int shownCoins, storedCoins, shownOwned, storedOwned;
    int coinsAfter, ownedAfter;
    bool acted;
};
class BoostersPaymentFollowsTheStore : public Boosters, public ::testing::WithParamInterface<StalePaymentCase> {};

// A payment must be decided by the preferences and not by the label text. With 70 shown and 20
// stored, trusting the label would let a reveal through that the balance can't cover.
TEST_P(BoostersPaymentFollowsTheStore, WhenTheLabelsShowMore) {
    const StalePaymentCase& c = GetParam();
    // One key serves both the later write and the final check, so they refer to the same booster.
    const char* ownedKey = c.reveal ? "Boster" : "Boom";
    OpenWith(c.shownCoins, c.reveal ? c.shownOwned : 0, c.reveal ? 0 : c.shownOwned);
    engine->prefs().SetInt("TotalCoins", c.storedCoins);  // no frame since: the labels still show the old
    engine->prefs().SetInt(ownedKey, c.storedOwned);
    // Proves the label is still out of date at the press; had it refreshed, the case would only
    // repeat an ordinary payment.
    ASSERT_EQ(scene.board->coinsLabel->text, std::to_string(c.shownCoins));
    if (c.reveal)
        scene.board->RevealLetter();
    else
        scene.board->RemoveLetters();
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(engine->prefs().GetInt(ownedKey), c.ownedAfter);
    if (c.reveal)
        EXPECT_EQ(LettersShown(0), c.acted ? 1 : 0);
    else
        EXPECT_EQ(scene.board->View().removedLetters.size(), c.acted ? 3u : 0u);
    EXPECT_EQ(notices, c.acted ? std::vector<std::string>{} : std::vector<std::string>{"Not enough coins"});
}

// Where nothing is owned in the store, the press is refused and the stored numbers stay as they
// are. Where one booster is stored, it goes from 1 to 0 and the 20 coins are untouched.
INSTANTIATE_TEST_SUITE_P(
    Boosters, BoostersPaymentFollowsTheStore,
    ::testing::Values(
        // reveal: 70 shown, 20 stored, none owned
        StalePaymentCase{"Reveal70Shown20StoredNoneOwned", true, 70, 20, 0, 0, 20, 0, false},
        // reveal: 20 coins, a booster shown, none stored
        StalePaymentCase{"Reveal20CoinsABoosterShownNoneStored", true, 20, 20, 2, 0, 20, 0, false},
        // reveal: 70 shown, 20 stored, one owned: the booster pays
        StalePaymentCase{"Reveal70Shown20StoredOneOwnedTheBoosterPays", true, 70, 20, 1, 1, 20, 0, true},
        // remove: 100 shown, 20 stored, none owned
        StalePaymentCase{"Remove100Shown20StoredNoneOwned", false, 100, 20, 0, 0, 20, 0, false},
        // remove: 100 shown, 20 stored, one owned: the booster pays
        StalePaymentCase{"Remove100Shown20StoredOneOwnedTheBoosterPays", false, 100, 20, 1, 1, 20, 0, true}),
    CaseName<StalePaymentCase>);

// Uses up both boosters first, then presses them with no coins, to show that having nothing left
// to do is noticed before the price is looked at.
TEST_F(Boosters, NothingLeftToDoIsNotPaidForAndOnlyARemovalSaysSo) {
    OpenWith(1000, 0, 0);
    for (int i = 0; i < 7; ++i) scene.board->RemoveLetters();  // every removable letter gone
    for (int i = 0; i < 5; ++i) scene.board->RevealLetter();   // every position revealed
    // The alphabet without the five letters of crane leaves 21, which is seven removals of three.
    // They cost 350 and the five reveals another 350, so 300 coins remain.
    ASSERT_EQ(Coins(), 1000 - 7 * 50 - 5 * 70);
    // With an empty balance, a board that checked the coins first would say "Not enough coins"
    // below.
    engine->prefs().SetInt("TotalCoins", 0);
    Frames(1);
    scene.board->RevealLetter();
    EXPECT_TRUE(notices.empty()) << "nothing left to reveal: the button rests, nothing to tell";
    scene.board->RemoveLetters();
    EXPECT_EQ(notices, std::vector<std::string>{"No more letters to remove"})
        << "nothing left to remove: not a matter of coins";
    // Forgets the removal message, so that the last check sees only what the following presses
    // say.
    notices.clear();
    // Nothing has to be typed, since the five reveals already filled the row.
    scene.keyboard->HandleEnter();  // crane: the reveal runs, then the game is won
    scene.board->RevealLetter();
    scene.board->RemoveLetters();
    // Lets the reveal finish, so the next two presses fall after the win and the previous two
    // during the reveal.
    Frames(70);
    scene.board->RevealLetter();
    scene.board->RemoveLetters();
    EXPECT_TRUE(notices.empty()) << "during a reveal and after the game";
}

// The two guesses rule out s, l, t, m and o, while a, e and n are in crane. That leaves 16 of the
// 21 letters to remove: 15 in five presses and one in the sixth, which still costs the full 50.
TEST_F(Boosters, ARemovalPassesOverLettersTheKeysShowAbsentAndTakesWhatIsLeft) {
    OpenWith(1000, 0, 0);
    GuessAndReveal("slate");
    GuessAndReveal("lemon");
    const std::string absent = "sltmo";  // scored not in crane: their keys say so already
    // 21 letters crane lacks, less the five shown: five removals of three, then one of the last letter.
    for (int i = 0; i < 5; ++i) scene.board->RemoveLetters();
    EXPECT_EQ(scene.board->View().removedLetters.size(), 15u);
    EXPECT_EQ(Coins(), 1000 - 5 * 50);
    scene.board->RemoveLetters();
    EXPECT_EQ(scene.board->View().removedLetters.size(), 16u) << "fewer than three left: those are removed";
    EXPECT_EQ(Coins(), 1000 - 6 * 50);
    // A removed letter must be news to the player: neither part of the word nor one a scored guess
    // has already marked.
    for (char c : scene.board->View().removedLetters) {
        EXPECT_EQ(absent.find(c), std::string::npos) << c << " was shown absent already";
        EXPECT_EQ(std::string("crane").find(c), std::string::npos) << c;
    }
    // These keys keep the colour the guesses gave them; a removal would have painted them black.
    for (char c : absent) EXPECT_EQ(scene.KeyImage(c)->color, scene.incorrect->keyBoardColor) << c;
    EXPECT_TRUE(notices.empty());

    scene.board->RemoveLetters();
    EXPECT_EQ(Coins(), 1000 - 6 * 50) << "nothing left to remove: nothing charged";
    EXPECT_EQ(notices, std::vector<std::string>{"No more letters to remove"});
    // Owned boosters open the other way to pay, which must also stay unused when there is nothing
    // to remove.
    engine->prefs().SetInt("Boom", 2);
    Frames(1);
    scene.board->RemoveLetters();
    EXPECT_EQ(RemovalsOwned(), 2) << "nor an owned booster";
}

// Which three letters go isn't fixed here, so the test reads them from the board's view and checks
// the keys that match.
TEST_F(Boosters, RemovalPaintsThreeKeysNotInTheWordBlack) {
    OpenWith(500, 0, 0);
    scene.board->RemoveLetters();
    ASSERT_EQ(scene.board->View().removedLetters.size(), 3u);
    for (char c : scene.board->View().removedLetters) {
        EXPECT_EQ(std::string("crane").find(c), std::string::npos);
        EXPECT_EQ(scene.KeyImage(c)->color, Color::Black());
        EXPECT_EQ(scene.Key(c)->gameObject()->GetComponentInChildren<RichText>()->color, Color::White());
    }
    // Matches just the start of the logged list, so the letters after C are left open.
    EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Info, "Collected Button Letters: A, B, C"));
}

// The removable list must be empty after exactly seven presses, with no letter taken twice. The
// eighth press then logs a warning and leaves the balance at 650.
TEST_F(Boosters, SevenRemovalsExhaustTwentyOneLettersAndTheEighthCostsNothing) {
    OpenWith(1000, 0, 0);
    for (int i = 0; i < 7; ++i) scene.board->RemoveLetters();
    EXPECT_EQ(scene.board->View().removedLetters.size(), 21u);
    EXPECT_TRUE(scene.board->View().removableLetters.empty());
    EXPECT_EQ(Coins(), 1000 - 7 * 50);
    scene.board->RemoveLetters();
    EXPECT_EQ(Coins(), 1000 - 7 * 50) << "a removal that removes nothing is not paid for";
    EXPECT_TRUE(engine->logCapture()->Has(LogLevel::Warning, "Not enough letters to remove 3 random letters."));
}

// Follows a row made wholly of revealed letters from the first reveal to the win.
TEST_F(Boosters, FiveRevealsFillTheRowAndTheButtonRestsUntilTheRowIsPlayed) {
    OpenWith(1000, 0, 0);
    for (int i = 0; i < 5; ++i) scene.board->RevealLetter();
    EXPECT_EQ(scene.RowAt(0)->word(), "crane") << "each reveal writes the word's letter in its own place";
    EXPECT_FALSE(scene.board->showLetter->interactable);
    // Calls the board directly and so goes around the resting button: the method itself has to
    // refuse, or a sixth 70 would be charged.
    scene.board->RevealLetter();
    EXPECT_EQ(Coins(), 1000 - 5 * 70);
    // Columns run from 0 to 4, so 5 means the input position is past the end of the row.
    EXPECT_EQ(scene.board->View().columnIndex, 5) << "no free position is left to type into";
    // Revealed letters are locked: typing and erasing pass them by, and the full row can be submitted.
    Type("slate");
    scene.keyboard->HandleBackspace();
    PressPhysical(Key::Backspace);
    EXPECT_EQ(scene.RowAt(0)->word(), "crane");
    // The count covers typed letters only; the five revealed ones don't add to it, and the erases
    // must not push it below zero.
    EXPECT_EQ(scene.RowAt(0)->manuallyFilledLettersCount, 0);
    scene.keyboard->HandleEnter();
    EXPECT_TRUE(scene.board->revealing());
    Frames(70);
    EXPECT_TRUE(scene.board->HasWon(scene.RowAt(0)));
}

// Locks belong to the row they were made in. Once that row is scored, the list of revealed
// positions is emptied and the button works again.
TEST_F(Boosters, AfterARevealedRowIsPlayedTheNextRowOffersEveryPositionAgain) {
    OpenWith(1000, 0, 0);
    scene.board->RevealLetter();
    ASSERT_EQ(scene.board->View().revealedIndices.size(), 1u);
    // The board chooses the position, so the rest of the test is written to work for whichever of
    // the five it gets.
    const int p = scene.board->View().revealedIndices[0];
    // A listed word with the revealed letter in its place; the rest typed around it.
    const char* words[] = {"civic", "brick", "slate", "stone", "slate"};
    // The word at index p has crane's letter at p. For p = 2 it is "slate", and taking out the
    // revealed a leaves "slte" to type.
    std::string typed = words[p];
    typed.erase(p, 1);
    Type(typed);
    scene.keyboard->HandleEnter();
    Frames(70);
    ASSERT_EQ(scene.board->View().rowIndex, 1);
    EXPECT_EQ(scene.RowAt(0)->word(), words[p]);
    EXPECT_EQ(scene.RowAt(0)->TileAt(p)->state, scene.correct) << "the revealed tile is scored as found";
    EXPECT_TRUE(scene.board->showLetter->interactable);
    EXPECT_TRUE(scene.board->View().revealedIndices.empty());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(scene.RowAt(1)->IsRevealed(i));
    // A lock carried over from position 0 would push this letter to the second tile.
    Type("s");
    EXPECT_EQ(scene.RowAt(1)->TileAt(0)->letter, 's') << "the next row types from its first position";
}

// A new game has to drop the locks even though it starts again on the same row, where the old ones
// would otherwise still hold.
TEST_F(Boosters, AClearedBoardOffersEveryPositionAgain) {
    OpenWith(1000, 0, 0);
    scene.board->RevealLetter();
    ASSERT_EQ(scene.board->View().revealedIndices.size(), 1u);
    scene.board->NewGame();
    EXPECT_TRUE(scene.board->View().revealedIndices.empty());
    EXPECT_TRUE(scene.board->showLetter->interactable);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(scene.RowAt(0)->IsRevealed(i));
}

struct RevealedPositionCase {
    int position;       // where "crane" shows its letter
    const char* typed;  // around it
    const char* word;   // the listed word that makes
};
// Putting crane's letter back at the position completes the word: "slte" with a at 2 gives
// "slate". None of the words is crane, so the game goes on to the next row after the guess.
constexpr RevealedPositionCase kRevealedPositions[] = {
    {0, "ivic", "civic"}, {1, "bick", "brick"}, {2, "slte", "slate"}, {3, "stoe", "stone"}, {4, "slat", "slate"}};
// The bool chooses physical or on-screen keys, so both input paths are held to the same rules.
class BoostersTypingAndErasing : public Boosters,
                                 public ::testing::WithParamInterface<std::tuple<bool, RevealedPositionCase>> {};

// Types around the revealed letter, erases more than was typed, then types again and submits,
// checking after the typing and the erasing that the locked tile keeps its letter and look.
TEST_P(BoostersTypingAndErasing, PassOverARevealedLetter) {
    const bool physical = std::get<0>(GetParam());
    const RevealedPositionCase& c = std::get<1>(GetParam());
    OpenWith(1000, 0, 0);
    auto type = [&](const std::string& letters) {
        for (char ch : letters)
            if (physical)
                PressPhysical(KeyForLetter(ch));
            else
                Type(std::string(1, ch));
    };
    auto erase = [&] {
        if (physical)
            PressPhysical(Key::Backspace);
        else
            scene.keyboard->HandleBackspace();
    };
    Row* row = scene.RowAt(0);
    // Places the letter directly, which fixes the position under test and involves no payment.
    scene.board->PlaceRandomLetterInTile(std::string("crane")[c.position], c.position);
    EXPECT_EQ(row->TileAt(c.position)->state, scene.correct) << "a revealed letter shows as found";
    // The input position is the first free one: 1 when the revealed letter takes position 0,
    // otherwise still 0.
    EXPECT_EQ(scene.board->View().columnIndex, c.position == 0 ? 1 : 0);
    // For position 2, s and l go to 0 and 1, the locked a is passed over, and t and e go to 3 and
    // 4, which leaves the column at 5.
    type(c.typed);
    EXPECT_EQ(row->word(), c.word);
    EXPECT_EQ(scene.board->View().columnIndex, 5);
    EXPECT_EQ(row->manuallyFilledLettersCount, 4);
    EXPECT_EQ(row->TileAt(c.position)->state, scene.correct) << "typing around it leaves its look";
    // Four erases empty the row; the other two must stop at the first free position without
    // touching the revealed letter.
    for (int i = 0; i < 6; ++i) erase();  // more erases than typed letters
    std::string left(5, '.');
    left[c.position] = std::string("crane")[c.position];
    EXPECT_EQ(Shown(0), left) << "only the revealed letter is left";
    EXPECT_EQ(row->TileAt(c.position)->state, scene.correct);
    EXPECT_EQ(scene.board->View().columnIndex, c.position == 0 ? 1 : 0);
    if (!physical) {
        EXPECT_EQ(row->TileAt(scene.board->View().columnIndex)->state, scene.available);
    }
    // Typing the same letters again shows that the extra erases didn't upset the input position.
    type(c.typed);
    scene.keyboard->HandleEnter();
    EXPECT_TRUE(scene.board->revealing()) << "every position holds a letter: Enter submits";
    Frames(70);
    EXPECT_EQ(row->TileAt(c.position)->state, scene.correct);
    EXPECT_EQ(scene.board->View().rowIndex, 1);
}

// Physical or on-screen keys, then the revealed position and the word typed around it: "OnScreen_0_civic".
std::string TypingCaseName(const ::testing::TestParamInfo<std::tuple<bool, RevealedPositionCase>>& info) {
    const RevealedPositionCase& c = std::get<1>(info.param);
    // The position keeps the names distinct, as gtest requires: "slate" is the word for both 2 and
    // 4.
    return std::string(std::get<0>(info.param) ? "Physical_" : "OnScreen_") + std::to_string(c.position) + "_" + c.word;
}

// Two kinds of keys times five positions give ten cases.
INSTANTIATE_TEST_SUITE_P(Boosters, BoostersTypingAndErasing,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kRevealedPositions)),
                         TypingCaseName);

// The reveal lands on a tile that is already typed: c replaces s, and from then on the tile counts
// as locked.
TEST_F(Boosters, ARevealedLetterTakesThePlaceOfATypedOneAndStays) {
    OpenWith(1000, 0, 0);
    Type("slat");
    scene.board->PlaceRandomLetterInTile('c', 0);
    EXPECT_EQ(Shown(0), "clat.");
    EXPECT_EQ(scene.board->View().columnIndex, 4);
    EXPECT_EQ(scene.RowAt(0)->TileAt(4)->state, scene.available) << "the input position stays where it was";
    // Only l, a and t are still typed, so the fourth erase has nothing to take and must leave c in
    // place.
    for (int i = 0; i < 4; ++i) scene.keyboard->HandleBackspace();
    EXPECT_EQ(Shown(0), "c....");
    EXPECT_EQ(scene.board->View().columnIndex, 1);
    EXPECT_EQ(scene.RowAt(0)->TileAt(0)->state, scene.correct);
    EXPECT_EQ(scene.RowAt(0)->TileAt(1)->state, scene.available);
}

// After "sl" the input position is 2. Revealing a there moves it to 3, and revealing n at 3 moves
// it to 4, where e completes the row.
TEST_F(Boosters, ARevealedLetterAtTheInputPositionMovesItOn) {
    OpenWith(1000, 0, 0);
    Type("sl");
    scene.board->PlaceRandomLetterInTile('a', 2);
    scene.board->PlaceRandomLetterInTile('n', 3);
    EXPECT_EQ(scene.board->View().columnIndex, 4);
    EXPECT_EQ(scene.RowAt(0)->TileAt(4)->state, scene.available);
    EXPECT_EQ(scene.RowAt(0)->TileAt(2)->state, scene.correct) << "the input mark never lands on a revealed letter";
    Type("e");
    EXPECT_EQ(Shown(0), "slane");
}

// A saved game keeps the letters of a row but not which of them were revealed. Loading the scene
// again scores "slate" anew, with a found in its place but no longer locked.
TEST_F(Boosters, AReplayedSavedRowIsPlayedAsTyped) {
    OpenWith(1000, 0, 0);
    scene.board->PlaceRandomLetterInTile('a', 2);
    Type("slte");
    scene.keyboard->HandleEnter();
    Frames(70);
    ASSERT_EQ(scene.board->View().rowIndex, 1);
    engine->LoadScene("DailyGame", lastPick);
    Frames(2);
    EXPECT_EQ(scene.RowAt(0)->word(), "slate");
    EXPECT_EQ(scene.RowAt(0)->TileAt(2)->state, scene.correct);
    EXPECT_FALSE(scene.RowAt(0)->IsRevealed(2)) << "a replayed letter is a typed one";
    EXPECT_EQ(scene.board->View().rowIndex, 1);
    // Typing must carry on in the second row, with no lock left from the replayed one to shift the
    // letters.
    Type("crane");
    EXPECT_EQ(scene.RowAt(1)->word(), "crane");
}

// None of the six guesses is crane, so the game ends without a win while coins and boosters are
// still there to be spent.
TEST_F(Boosters, NothingActsAfterALoss) {
    OpenWith(1000, 3, 3);
    for (const char* g : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) GuessAndReveal(g);
    // Rows are numbered 0 to 5, so an index of 6 means that no current row is left.
    ASSERT_EQ(scene.board->View().rowIndex, 6);
    scene.board->RevealLetter();  // would write past the last row
    scene.board->RemoveLetters();
    EXPECT_EQ(Coins(), 1000);
}

}  // namespace
