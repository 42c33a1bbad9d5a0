#pragma once
// The fixtures of the three boards' tests. `BoardTestBase` is what they share: an engine of its own on a scratch
// resource folder of small word lists, typing on the on-screen keys, physical presses, frames, stored values and
// the log. The daily board adds a small scene built here (rows of seven tiles, a keyboard of 26 keys, the message
// and submit key); the endless and level boards add `SceneBoardTest`, which opens their own scene builders.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "calendar/calendar_generator.h"
#include "calendar/calendar_screen.h"
#include "core/daily_keys.h"
#include "core/keyboard.h"
#include "core/open_daily.h"
#include "daily/daily_mode.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/widgets.h"

namespace glimra::testing_support {

inline std::shared_ptr<Tile::State> MakeState(const char* name, Color key) {
    auto s = std::make_shared<Tile::State>();
    s->name = name;
    s->sprite = MakeRoundedRect(name, 12);
    s->keyBoardColor = key;
    return s;
}

/// The name of a table's case in test names: its `name` field (letters, digits and '_' only).
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

/// An engine of its own on a scratch resource folder (named for the test, so tests never share one), with the
/// helpers every board's tests use. A board's fixture writes its word lists in `WriteLists` and says where its
/// on-screen keys are in `KeyButton`.
class BoardTestBase : public ::testing::Test {
protected:
    /// `folderPrefix` names the scratch folders of one fixture's tests.
    explicit BoardTestBase(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void WriteList(const std::string& name, const std::string& text) {
        std::ofstream(resDir / (name + ".txt"), std::ios::binary) << text;
    }
    /// The word lists of the scratch folder, written before the engine starts.
    virtual void WriteLists() = 0;
    /// The on-screen key of letter `c` (lower case).
    virtual Button* KeyButton(char c) const = 0;

    void SetUp() override {
        std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(testName.begin(), testName.end(), '/', '_');  // a table's case is "Name/Case"
        resDir = std::filesystem::path(::testing::TempDir()) / (folderPrefix_ + testName);
        std::filesystem::remove_all(resDir);
        std::filesystem::create_directories(resDir);
        WriteLists();
        engine = std::make_unique<Engine>();
        engine->SetResources(MakeFileResources(resDir.string()));
    }

    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(resDir);
    }

    Image* KeyImage(char c) const { return KeyButton(c)->gameObject()->GetComponent<Image>(); }
    /// Taps the on-screen keys of `letters`.
    void Type(const std::string& letters) {
        for (char c : letters) KeyButton(c)->onClick.Invoke();
    }
    void PressPhysical(Key k) {
        engine->input().PressKey(k);
        engine->Frame();
    }
    void Frames(int n) { engine->RunFrames(n); }
    int Pref(const char* key, int def = 0) const { return engine->prefs().GetInt(key, def); }
    bool Logged(const std::string& part, LogLevel level = LogLevel::Info) const {
        return engine->logCapture()->HasContaining(level, part);
    }

    std::filesystem::path resDir;
    std::unique_ptr<Engine> engine;

private:
    std::string folderPrefix_;
};

/// A board opened through its own scene builder, found in the scene, with the ad service the scene
/// expects kept across scenes. `Guess` plays a guess out to the end of its reveal.
template <class ModeT, class KeyboardT>
class SceneBoardTest : public BoardTestBase {
protected:
    using BoardTestBase::BoardTestBase;

    void SetUp() override {
        BoardTestBase::SetUp();
        GameObject* ads = engine->persistentRoot()->CreateChild("AdsManager");
        ads->AddComponent<AdsManager>();
        engine->Awaken(ads);
    }

    WordBoard* board() const { return engine->sceneRoot()->template GetComponentInChildren<WordBoard>(true); }
    /// The board's mode piece.
    ModeT* mode() const { return board() ? board()->template ModeAs<ModeT>() : nullptr; }
    KeyboardT* keyboard() const { return board() ? board()->parts().keyboard.get() : nullptr; }
    /// The scene's keys are named "Key_A" to "Key_Z".
    Button* KeyButton(char c) const override {
        for (auto& k : keyboard()->letterButtons)
            if (k->gameObject()->name == std::string("Key_") + static_cast<char>(c - 'a' + 'A')) return k.get();
        return nullptr;
    }
    void Enter() { keyboard()->HandleEnter(); }
    void Erase() { keyboard()->HandleBackspace(); }
    /// A guess typed on screen and submitted, with its reveal played out.
    void Guess(const std::string& letters) {
        Type(letters);
        Enter();
        engine->RunSeconds(1.1);
    }
};

struct BoardScene {
    std::shared_ptr<Tile::State> empty = MakeState("emptyState", Color::White());
    std::shared_ptr<Tile::State> occupied = MakeState("occupiedState", Color::White());
    std::shared_ptr<Tile::State> correct = MakeState("correctState", Color::Hex(0x2e7d32));
    std::shared_ptr<Tile::State> wrongSpot = MakeState("wrongSpotState", Color::Hex(0xf9a825));
    std::shared_ptr<Tile::State> incorrect = MakeState("incorrectState", Color::Hex(0x424242));
    std::shared_ptr<Tile::State> available = MakeState("availableForInputState", Color::White());

    /// Builds the scene under `root`; `rowCount` rows of seven tiles.
    void Build(GameObject* root, int rowCount = 6) {
        auto* boardObj = root->CreateChild("Board");
        boardObj->transform()->Stretch();
        const auto* pick = std::any_cast<DailyPick>(&engine().sceneArgument());
        board = boardObj->AddComponent<WordBoard>(
            DailyMode::Definition(),
            std::make_unique<DailyMode>(pick ? std::optional<DailyPick>(*pick) : std::nullopt));
        mode = board->ModeAs<DailyMode>();
        board->emptyState = empty;
        board->occupiedState = occupied;
        board->correctState = correct;
        board->wrongSpotState = wrongSpot;
        board->incorrectState = incorrect;
        board->availableForInputState = available;
        BoardParts parts;
        for (int r = 0; r < rowCount; ++r) {
            auto* row = boardObj->CreateChild("Row_" + std::to_string(r));
            row->AddComponent<Row>();
            for (int t = 0; t < 7; ++t) {
                auto* tile = row->CreateChild("Tile_" + std::to_string(t));
                tile->AddComponent<Image>();
                tile->CreateChild("Letter")->AddComponent<Text>();
                tile->AddComponent<Tile>();
            }
        }
        auto* msg = root->CreateChild("invalidWordText");
        msg->SetActive(false);
        board->invalidWordText = msg;
        auto* submit = root->CreateChild("submitButton");
        submit->AddComponent<Image>();
        submit->AddComponent<Button>();
        board->submitButton = submit;
        auto* answer = root->CreateChild("actualWord");
        parts.answerLabel = answer->AddComponent<Text>();
        auto* hint = root->CreateChild("invalidEnteries");
        mode->invalidEntries = hint;
        auto* noWord = root->CreateChild("noWordMessage");
        noWord->SetActive(false);
        parts.noWordMessage = noWord;

        auto* labels = root->CreateChild("Labels");
        board->coinsLabel = labels->CreateChild("UserMoney")->AddComponent<Text>();
        board->revealBoosterLabel = labels->CreateChild("Booster")->AddComponent<Text>();
        board->removeBoosterLabel = labels->CreateChild("Boom")->AddComponent<Text>();
        auto* reveal = root->CreateChild("showLetter");
        reveal->AddComponent<Image>();
        board->showLetter = reveal->AddComponent<Button>();

        auto* dim = root->CreateChild("Bluring");
        parts.dimmingGroup = dim->AddComponent<CanvasGroup>();
        auto* complete = root->CreateChild("completeImage");
        complete->SetActive(false);
        parts.winPanel = complete;
        auto* fail = root->CreateChild("failImage");
        fail->SetActive(false);
        parts.failPanel = fail;
        parts.failTiles = fail->CreateChild("failPanelTilesParent");
        parts.failSentence = fail->CreateChild("failProgressText")->AddComponent<Text>();
        parts.failTileTemplate = "FailPanelTile";
        engine().RegisterTemplate("FailPanelTile", [](GameObject* parent) {
            auto* tile = parent->CreateChild("FailTile");
            tile->AddComponent<Image>();
            tile->CreateChild("Letter")->AddComponent<RichText>();
            return tile;
        });

        auto* kbObj = root->CreateChild("Keyboard");
        keyboard = kbObj->AddComponent<Keyboard>();
        keyboard->board = board;
        for (char c = 'A'; c <= 'Z'; ++c) {
            auto* key = kbObj->CreateChild(std::string("Key_") + c);
            key->AddComponent<Image>();
            auto* b = key->AddComponent<Button>();
            auto* label = key->CreateChild("Label")->AddComponent<RichText>();
            label->text = std::string(1, c);
            label->color = Color::Black();  // dark on the white key, as the game's keys start
            keyboard->letterButtons.emplace_back(b);
        }
        parts.keyboard = keyboard;
        board->SetParts(std::move(parts));
    }

    Button* Key(char c) const { return keyboard->letterButtons[c - 'a'].get(); }
    Image* KeyImage(char c) const { return Key(c)->gameObject()->GetComponent<Image>(); }
    Button* Submit() const { return board->submitButton->GetComponent<Button>(); }
    /// The letters of the fail panel's tiles ("." where a tile is empty).
    std::string FailTiles() const {
        std::string out;
        for (auto& t : board->parts().failTiles->children()) {
            if (!t->IsAlive()) continue;
            const std::string& text = t->GetComponentInChildren<RichText>()->text;
            out += text.empty() ? "." : text;
        }
        return out;
    }
    Row* RowAt(int i) const { return board->View().rows[i].get(); }

    WordBoard* board = nullptr;
    DailyMode* mode = nullptr;
    Keyboard* keyboard = nullptr;
};

/// An engine with a scratch resource folder of small word lists and the daily board scene loaded.
class DailyBoardTest : public BoardTestBase {
protected:
    DailyBoardTest() : BoardTestBase("glimra_board_") {}

    void WriteLists() override {
        WriteList("official_glimra_common", "crane\nslate\n");
        WriteList("official_glimra_all",
                  "crane\nslate\nabbey\nbobby\nsheet\neerie\nbrick\nlemon\nmelon\nstone\ncivic\nfudge\n");
        WriteList("fourletter", "moon\nbird\ncake\n");
        WriteList("five_letter_word", "crane\nslate\nbrick\n");
        WriteList("six_letter_word", "planet\nbridge\n");
        WriteList("seven_letter_word", "kitchen\nblanket\n");
        WriteList("fourletter_all", "moon\nbird\ncake\nmoan\n");
    }
    Button* KeyButton(char c) const override { return scene.Key(c); }

    void SetUp() override {
        BoardTestBase::SetUp();
        engine->dates().SetToday(Date{2025, 3, 14});
    }

    /// Picks day `day` of 2025 as the calendar does (the stored length and day of the year, and the pick of the
    /// word, its length and that date) and loads the board scene with it; after this the board has started.
    void Open(const std::string& word, int length, int day = 73) {
        engine->prefs().SetInt("Glimra", length);
        engine->prefs().SetInt("ActiveYearDay", day);
        OpenAsIs(DailyPick{GetDateFromDayOfYear(day, 2025), length, word});
    }
    /// Loads the board scene with `pick`, or opened by name (no day picked) without one.
    void OpenAsIs(std::any pick = {}) {
        lastPick = pick;
        engine->RegisterScene("DailyGame", [this](GameObject* root) { scene.Build(root); });
        engine->LoadScene("DailyGame", std::move(pick));
        engine->Frame();  // swaps the scene in and wakes it
        engine->Frame();  // Start
    }

    /// Types a guess on screen and submits it; returns after the submission frame.
    void Guess(const std::string& letters) {
        Type(letters);
        scene.keyboard->HandleEnter();
        engine->Frame();
    }
    void GuessAndReveal(const std::string& letters) {
        Guess(letters);
        Frames(70);
    }

    BoardScene scene;
    /// The pick the board scene was last opened with: a reopen of the same day passes it again.
    std::any lastPick;
};

}  // namespace glimra::testing_support
