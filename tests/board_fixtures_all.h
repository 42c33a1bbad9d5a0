#pragma once
// The fixtures of the daily board's boosters, the level board and the endless board, for the tests of one board
// and for the tables that run a case on each.

#include <functional>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "core/word_board.h"
#include "endless/endless_mode.h"
#include "endless/endless_scene.h"
#include "levels/level_mode.h"
#include "levels/levels_scene.h"

namespace glimra::testing_support {

class Boosters : public DailyBoardTest {
protected:
    void SetUp() override {
        DailyBoardTest::SetUp();
        notices.clear();
        WordBoard::onNotice = [this](const std::string& text) { notices.push_back(text); };
    }
    void TearDown() override {
        WordBoard::onNotice = nullptr;
        DailyBoardTest::TearDown();
    }

    // Opens a five-letter day with a balance and owned boosters, the labels showing them.
    void OpenWith(int coins, int reveals, int removals, const std::string& word = "crane") {
        engine->prefs().SetInt("FixedCoins", 1);
        engine->prefs().SetInt("TotalCoins", coins);
        engine->prefs().SetInt("Boster", reveals);
        engine->prefs().SetInt("Boom", removals);
        Open(word, 5);
        Frames(1);  // the labels refresh every frame
    }
    int Coins() { return engine->prefs().GetInt("TotalCoins"); }
    int RevealsOwned() { return engine->prefs().GetInt("Boster"); }
    int RemovalsOwned() { return engine->prefs().GetInt("Boom"); }
    int LettersShown(int row) {
        int n = 0;
        for (auto& t : scene.RowAt(row)->tiles) n += t->letter != 0;
        return n;
    }
    /// The letters of a row, '.' where a tile holds none.
    std::string Shown(int row) {
        std::string out;
        for (auto& t : scene.RowAt(row)->tiles) out += t->letter ? t->letter : '.';
        return out;
    }

    /// What the board told the player, in order.
    std::vector<std::string> notices;
};

class Levels : public SceneBoardTest<LevelMode, Keyboard> {
protected:
    Levels() : SceneBoardTest("glimra_levels_") {}

    void WriteLists() override {
        // One hidden word, so every game plays "crane".
        WriteList("official_glimra_common", "crane\n");
        WriteList("official_glimra_all", "crane\nbrick\nfudge\nmoist\nplumb\nlemon\n");
    }

    void Open() {
        engine->RegisterScene(kLevelsSceneName, BuildLevelsScene);
        engine->LoadScene(kLevelsSceneName);
        engine->Frame();
        engine->Frame();
    }

    Tile* TileAt(int row, int col) const { return board()->View().rows[row]->TileAt(col); }

    /// Guesses `letters` and returns once the reveal has ended the word (the board disabled).
    void FinalGuess(const std::string& letters) {
        Type(letters);
        Enter();
        for (int i = 0; i < 300 && board()->enabled(); ++i) engine->Frame();
        ASSERT_FALSE(board()->enabled());
    }
    /// Six rows without a win: the second letter found in the first row, the fifth in the second.
    void LoseWithSecondAndFifthFound() {
        for (const char* g : {"brick", "fudge", "moist", "plumb", "moist"}) Guess(g);
        FinalGuess("plumb");
    }
    std::vector<GameObject*> FailTiles() const {
        std::vector<GameObject*> out;
        for (auto& c : board()->parts().failTiles->children())
            if (c->IsAlive()) out.push_back(c.get());
        return out;
    }
};

class Endless : public SceneBoardTest<EndlessMode, Keyboard> {
protected:
    Endless() : SceneBoardTest("glimra_endless_") {}

    void WriteLists() override {
        // One hidden word, so every game plays "crane".
        WriteList("official_glimra_common", "crane\n");
        WriteList("official_glimra_all", "crane\nslate\nbrick\nlemon\nmelon\nstone\nmoist\nplumb\nfudge\ncivic\n");
        WriteList("fourletter", "moon\nbird\n");
    }

    /// Opens the scene; `beforeStartUp` runs once the scene is awake, before the delayed start-up. Returns once
    /// the first row has popped in.
    void Open(const std::function<void()>& beforeStartUp = {}) {
        engine->RegisterScene(kEndlessSceneName, BuildEndlessScene);
        engine->LoadScene(kEndlessSceneName);
        engine->Frame();  // swaps the scene in and wakes it
        if (beforeStartUp) beforeStartUp();
        engine->RunSeconds(0.3);  // Start, then the start-up after 0.25 s
        engine->RunSeconds(0.6);  // the first row pops in
    }

    GameObject* Find(const std::string& name) const { return engine->sceneRoot()->Find(name); }
    RectTransform* Container() const { return mode()->RowsContainer()->transform(); }

    /// Game seconds until `done` holds, stepping frames (at most 5 s); -1 when it never does.
    double SecondsUntil(const std::function<bool()>& done) {
        const double start = engine->time().time;
        for (int i = 0; i < 300; ++i) {
            if (done()) return engine->time().time - start;
            engine->Frame();
        }
        return -1;
    }
};

}  // namespace glimra::testing_support
