// No booster acts or charges while a reveal runs or once the game has ended, on every board.
#include <functional>
#include <memory>

#include "board_fixtures_all.h"

using namespace glimra;
using namespace glimra::testing_support;

namespace {

/// When the boosters are pressed.
enum class Moment {
    /// While a valid row turns.
    DuringAReveal,
    /// Once the game has ended (after a reveal where the board has one on the way).
    AfterTheEnd,
};

/// One board's fixture, run by hand inside a case of the table: it opens the board, starts a reveal, ends the
/// game and checks what the presses left untouched.
class BoardPlay {
public:
    virtual ~BoardPlay() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual WordBoard* Played() const = 0;
    virtual void Open() = 0;
    /// False for a board whose case plays no reveal.
    virtual bool HasRevealStep() const { return true; }
    /// A valid row submitted, its reveal running.
    virtual void BeginReveal() {}
    virtual void CheckUntouchedDuringReveal() {}
    /// The game played to its end; remembers what the presses must leave as it is.
    virtual void End() = 0;
    virtual void CheckUntouchedAfterTheEnd() = 0;

    /// Both boosters pressed.
    void PressBoth() {
        Played()->RevealLetter();
        Played()->RemoveLetters();
    }
};

/// Runs a gtest fixture's set-up and tear-down around a table's case.
template <class Fixture>
class FixturePlay : public Fixture, public BoardPlay {
public:
    void TestBody() override {}
    void Start() override { Fixture::SetUp(); }
    void Stop() override { Fixture::TearDown(); }
};

class DailyPlay : public FixturePlay<Boosters> {
public:
    WordBoard* Played() const override { return scene.board; }
    void Open() override { OpenWith(1000, 3, 3); }
    void BeginReveal() override { Guess("slate"); }
    void CheckUntouchedDuringReveal() override {
        EXPECT_EQ(Coins(), 1000);
        EXPECT_EQ(RevealsOwned(), 3);
        EXPECT_EQ(RemovalsOwned(), 3);
    }
    void End() override {
        Frames(70);
        GuessAndReveal("crane");  // won: the board is disabled
        afterWin_ = Coins();
    }
    void CheckUntouchedAfterTheEnd() override {
        EXPECT_EQ(Coins(), afterWin_);
        EXPECT_EQ(RevealsOwned(), 3);
        EXPECT_EQ(RemovalsOwned(), 3);
        EXPECT_EQ(scene.RowAt(1)->word(), "crane");
    }

private:
    int afterWin_ = 0;
};

class LevelPlay : public FixturePlay<Levels> {
public:
    WordBoard* Played() const override { return board(); }
    void Open() override { Levels::Open(); }
    bool HasRevealStep() const override { return false; }
    void End() override {
        LoseWithSecondAndFifthFound();
        engine->prefs().SetInt("TotalCoins", 200);
        engine->prefs().SetInt("Boom", 1);
        board()->coinsLabel->text = "200";
    }
    void CheckUntouchedAfterTheEnd() override {
        EXPECT_EQ(Pref("TotalCoins"), 200);
        EXPECT_EQ(Pref("Boom"), 1);
        EXPECT_TRUE(board()->View().revealedIndices.empty());
        EXPECT_TRUE(board()->View().removedLetters.empty());
    }
};

class EndlessPlay : public FixturePlay<Endless> {
public:
    WordBoard* Played() const override { return board(); }
    void Open() override {
        Endless::Open();
        engine->prefs().SetInt("TotalCoins", 500);
        engine->Frame();
    }
    void BeginReveal() override {
        Type("slate");
        Enter();
        engine->RunSeconds(0.3);
        ASSERT_TRUE(board()->revealing());
    }
    void CheckUntouchedDuringReveal() override {
        EXPECT_EQ(Pref("TotalCoins"), 500);
        EXPECT_TRUE(board()->View().removedLetters.empty());
    }
    void End() override {
        engine->RunSeconds(1);
        Guess("crane");
        ASSERT_FALSE(board()->enabled());
        coins_ = Pref("TotalCoins");
    }
    void CheckUntouchedAfterTheEnd() override {
        EXPECT_EQ(Pref("TotalCoins"), coins_);
        EXPECT_TRUE(board()->View().removedLetters.empty());
    }

private:
    int coins_ = 0;
};

struct EndCase {
    const char* name;
    std::function<std::unique_ptr<BoardPlay>()> board;
    Moment moment;
};

class NoBoosterAfterTheEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(NoBoosterAfterTheEnd, NothingActsOrCharges) {
    const EndCase& c = GetParam();
    std::unique_ptr<BoardPlay> play = c.board();
    play->Start();
    [&] {
        if (HasFatalFailure()) return;  // as gtest skips a test whose set-up failed
        play->Open();
        if (play->HasRevealStep()) {
            play->BeginReveal();
            if (HasFatalFailure()) return;
            play->PressBoth();
            play->CheckUntouchedDuringReveal();
            if (c.moment == Moment::DuringAReveal) return;
        }
        play->End();
        if (HasFatalFailure()) return;
        play->PressBoth();
        play->CheckUntouchedAfterTheEnd();
    }();
    play->Stop();
}

template <class Play>
std::unique_ptr<BoardPlay> Make() {
    return std::make_unique<Play>();
}

INSTANTIATE_TEST_SUITE_P(Boards, NoBoosterAfterTheEnd,
                         ::testing::Values(EndCase{"DailyDuringAReveal", Make<DailyPlay>, Moment::DuringAReveal},
                                           EndCase{"DailyAfterTheWin", Make<DailyPlay>, Moment::AfterTheEnd},
                                           EndCase{"LevelAfterTheLoss", Make<LevelPlay>, Moment::AfterTheEnd},
                                           EndCase{"EndlessDuringAReveal", Make<EndlessPlay>, Moment::DuringAReveal},
                                           EndCase{"EndlessAfterTheWin", Make<EndlessPlay>, Moment::AfterTheEnd}),
                         CaseName<EndCase>);

}  // namespace
