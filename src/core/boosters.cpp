// Coins and the two boosters, shared by every board.
#include <algorithm>
#include <cstdlib>

#include "core/word_board.h"
#include "core/word_lists.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace glimra {

namespace {
constexpr int kRevealPrice = 70;
constexpr int kRemovePrice = 50;
constexpr int kFirstRunCoins = 100;

// The value a label shows, as the booster decisions read it.
int Shown(const Ref<Text>& label) {
    const Text* t = label.get();
    return t ? std::atoi(t->text.c_str()) : 0;
}
}  // namespace

void WordBoard::GrantFirstRunCoins() {
    PrefStore& prefs = engine().prefs();
    if (prefs.GetInt("FixedCoins") == 0) {
        prefs.SetInt("TotalCoins", kFirstRunCoins);
        prefs.SetInt("FixedCoins", 1);
    }
    UpdateCoins();
}

void WordBoard::UpdateCoins() {
    if (Text* t = UserMoney.get()) t->text = std::to_string(engine().prefs().GetInt("TotalCoins"));
}

void WordBoard::RefreshLabels() {
    PrefStore& prefs = engine().prefs();
    UpdateCoins();
    if (Text* t = Booster.get()) t->text = std::to_string(prefs.GetInt("Boster"));
    if (Text* t = Boom.get()) t->text = std::to_string(prefs.GetInt("Boom"));
}

// ---- reveal a letter ----

void WordBoard::searchLetter() {
    // A booster after the game ended, or during a reveal, would write into a finished row: it does nothing.
    if (!BoostersAllowed()) return;
    // Nothing left to reveal in this row: nothing to pay for.
    if (!isAllLetterRevealed() && PayForReveal()) ShowRandomLetter();
    if (isAllLetterRevealed()) {
        if (logsBoosterSteps) engine().log().Info("All letters have been revealed!");
        if (Button* b = showLetter.get()) b->interactable = false;
    }
}

bool WordBoard::PayForReveal() {
    PrefStore& prefs = engine().prefs();
    const int shownCoins = Shown(UserMoney);
    const int shownBoosters = Shown(Booster);
    if (shownCoins >= kRevealPrice) {
        const int stored = prefs.GetInt("TotalCoins");
        if (stored < kRevealPrice) return false;
        prefs.SetInt("TotalCoins", stored - kRevealPrice);
        prefs.Save();
        return true;
    }
    if (shownBoosters <= 0) return false;
    prefs.SetInt("Boster", shownBoosters - 1);
    prefs.Save();
    if (Text* t = Booster.get()) t->text = std::to_string(shownBoosters - 1);
    return true;
}

void WordBoard::ShowRandomLetter() {
    if (isAllLetterRevealed() || word.empty()) return;
    const std::string w = Lower(word);
    Random& rng = engine().random();
    int p;
    do {
        p = rng.Range(0, static_cast<int>(w.size()));
    } while (std::find(revealedIndices.begin(), revealedIndices.end(), p) != revealedIndices.end());
    revealedIndices.push_back(p);
    PlaceRandomLetterInTile(w[p], p);
    if (logsBoosterSteps) engine().log().Info(std::string("Revealed Letter is: ") + w[p]);
}

void WordBoard::PlaceRandomLetterInTile(char randomLetter, int position) {
    Row* row = ActiveRow();
    Tile* tile = row ? row->TileAt(position) : nullptr;
    if (!tile) return;
    row->RevealLetter(randomLetter, position);
    // Shown as found from the start: it is the word's letter in its place, and the row's scoring agrees.
    UpdateTileState(tile, correctState);
    if (row->IsRevealed(columnIndex)) {
        columnIndex = FreePositionFrom(*row, columnIndex);
        if (Tile* next = row->TileAt(columnIndex)) next->SetState(availableForInputState);
    }
    if (logsBoosterSteps)
        engine().log().Info(std::string("Letter ") + randomLetter + " placed at position: " + std::to_string(position));
    OnLetterRevealed(randomLetter, position);
}

bool WordBoard::isAllLetterRevealed() const { return revealedIndices.size() >= word.size(); }

// ---- remove three letters ----

void WordBoard::NotInword() {
    if (!BoostersAllowed()) return;
    PrefStore& prefs = engine().prefs();
    const int shownCoins = Shown(UserMoney);
    const int stored = prefs.GetInt("TotalCoins");
    // A removal that removes nothing is not paid for.
    if (shownCoins > kRemovePrice) {
        if (!RemoveRandomLetters()) return;
        prefs.SetInt("TotalCoins", stored - kRemovePrice);
        prefs.Save();
        return;
    }
    const int owned = prefs.GetInt("Boom");
    if (owned <= 0) return;
    if (!RemoveRandomLetters()) return;
    prefs.SetInt("Boom", owned - 1);
    prefs.Save();
    if (Text* t = Boom.get()) t->text = std::to_string(owned - 1);
}

namespace {
std::string Joined(const std::vector<char>& letters) {
    std::string out;
    for (char c : letters) {
        if (!out.empty()) out += ", ";
        out += c;
    }
    return out;
}
}  // namespace

void WordBoard::CompareLetters(const std::string& inputWord) {
    remainingLettersInInspector.clear();
    const std::string lower = Lower(inputWord);
    for (char c : alphabet)
        if (lower.find(c) == std::string::npos) remainingLettersInInspector.push_back(c);
    if (logsBoosterSteps)
        engine().log().Info("Letters not present in the input word: " + Joined(remainingLettersInInspector));
}

namespace {
// The advanced label of a key, when it has text: boosters only read and paint those keys.
RichText* AdvancedLabel(const Button* key) {
    auto* r = key->gameObject()->GetComponentInChildren<RichText>(true);
    return r && !r->text.empty() ? r : nullptr;
}
}  // namespace

void WordBoard::CollectButtonLetters() {
    buttonLetters.clear();
    std::string joined;
    for (auto& k : LetterButtons()) {
        const Button* b = k.get();
        RichText* label = b ? AdvancedLabel(b) : nullptr;
        if (!label) {
            if (b && logsBoosterSteps)
                engine().log().Warning("Button " + b->gameObject()->name + " has no RichText label with a letter: skipped");
            continue;
        }
        buttonLetters.emplace_back(1, label->text[0]);
        if (!joined.empty()) joined += ", ";
        joined += buttonLetters.back();
    }
    engine().log().Info("Collected Button Letters: " + joined);
}

bool WordBoard::RemoveRandomLetters() {
    if (remainingLettersInInspector.size() < 3) {
        engine().log().Warning("Not enough letters to remove 3 random letters.");
        return false;
    }
    Random& rng = engine().random();
    for (int n = 0; n < 3; ++n) {
        const int i = rng.Range(0, static_cast<int>(remainingLettersInInspector.size()));
        const char letter = remainingLettersInInspector[i];
        removedLettersInspector.push_back(letter);
        OnLetterRemoved(letter);
        remainingLettersInInspector.erase(remainingLettersInInspector.begin() + i);
    }
    if (logsBoosterSteps) {
        engine().log().Info("Removed Letters: " + Joined(removedLettersInspector));
        engine().log().Info("Updated Remaining Letters: " + Joined(remainingLettersInInspector));
    }
    UpdateButtonColors();
    return true;
}

void WordBoard::UpdateButtonColors() {
    for (auto& k : LetterButtons()) {
        Button* b = k.get();
        RichText* label = b ? AdvancedLabel(b) : nullptr;
        if (!label) continue;
        const char c = Lower(std::string(1, label->text[0]))[0];
        if (std::find(removedLettersInspector.begin(), removedLettersInspector.end(), c) ==
            removedLettersInspector.end())
            continue;
        if (auto* img = b->gameObject()->GetComponent<Image>()) {
            KillTweensOf(img);
            img->color = Color::Black();
        }
        KillTweensOf(label);
        label->color = Color::White();
        if (logsBoosterSteps) engine().log().Info(std::string("Changed colors for letter: ") + c);
    }
}

}  // namespace glimra
