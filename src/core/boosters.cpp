// Coins and the two boosters, shared by every board.
#include <algorithm>
#include <charconv>

#include "core/board_mode.h"
#include "core/economy.h"
#include "core/word_board.h"
#include "core/word_lists.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace glimra {

namespace {
constexpr const char* kNotEnoughCoins = "Not enough coins";
constexpr const char* kNothingToRemove = "No more letters to remove";

// The value a label shows, as the booster decisions read it; a label that shows no number reads as 0.
int LabelNumber(const Ref<Text>& label) {
    const Text* t = label.get();
    if (!t) return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(t->text.data(), t->text.data() + t->text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}
}  // namespace

void WordBoard::GrantFirstRunCoins() {
    GrantFirstRun(engine().prefs(), FirstRunGrant::Coins);
    UpdateCoins();
}

void WordBoard::UpdateCoins() {
    if (Text* t = coinsLabel.get()) t->text = std::to_string(StoredCoins(engine().prefs()));
}

void WordBoard::RefreshLabels() {
    PrefStore& prefs = engine().prefs();
    UpdateCoins();
    if (Text* t = revealBoosterLabel.get()) t->text = std::to_string(prefs.GetInt(kRevealBoosterKey));
    if (Text* t = removeBoosterLabel.get()) t->text = std::to_string(prefs.GetInt(kRemoveBoosterKey));
}

void WordBoard::Notice(const std::string& text) {
    if (onNotice) onNotice(text);
}

// ---- reveal a letter ----

void WordBoard::RevealLetter() {
    // A booster after the game ended, or during a reveal, would write into a finished row: it does nothing.
    if (!BoostersAllowed()) return;
    // Nothing left to reveal in this row: nothing to pay for, and nothing to tell.
    if (!AllLettersRevealed()) {
        if (PayForReveal()) {
            ShowRandomLetter();
            // The letter paid for is on disk with its payment: a board that keeps it has just written it.
            engine().prefs().Save();
        } else
            Notice(kNotEnoughCoins);
    }
    if (AllLettersRevealed()) {
        if (definition_.rules.logsBoosterSteps) engine().log().Info("All letters have been revealed!");
        if (Button* b = showLetter.get()) b->interactable = false;
    }
}

bool WordBoard::PayForReveal() {
    PrefStore& prefs = engine().prefs();
    const int price = definition_.rules.revealPrice;
    if (definition_.rules.revealPayment == RevealPayment::StoredFirst) {
        engine().log().Info("Search Letter Boster Function In");
        const int owned = prefs.GetInt(kRevealBoosterKey);
        if (LabelNumber(coinsLabel) < price && owned <= 0) return false;
        engine().log().Info("Search Letter Boster Function IF Statement Check");
        // A reveal is paid once: with a booster the player owns (bought to be used), otherwise with coins.
        if (owned > 0) {
            AddToStored(prefs, kRevealBoosterKey, -1);
            prefs.Save();
            return true;
        }
        if (StoredCoins(prefs) < price) return false;
        AddToStored(prefs, kCoinsKey, -price);
        prefs.Save();
        return true;
    }
    // An owned booster first: it was bought to be used. Then coins. The labels are what the player saw, the store
    // what there is (another screen may have spent it since): a payment needs both, so nothing ever goes below zero.
    if (LabelNumber(revealBoosterLabel) > 0 && prefs.GetInt(kRevealBoosterKey) > 0) {
        const int left = AddToStored(prefs, kRevealBoosterKey, -1);
        prefs.Save();
        if (Text* t = revealBoosterLabel.get()) t->text = std::to_string(left);
        return true;
    }
    if (LabelNumber(coinsLabel) < price || StoredCoins(prefs) < price) return false;
    AddToStored(prefs, kCoinsKey, -price);
    prefs.Save();
    return true;
}

void WordBoard::ShowRandomLetter() {
    if (AllLettersRevealed() || word.empty()) return;
    const std::string w = Lower(word);
    Random& rng = engine().random();
    int p;
    do {
        p = rng.Range(0, static_cast<int>(w.size()));
    } while (std::find(revealedIndices.begin(), revealedIndices.end(), p) != revealedIndices.end());
    revealedIndices.push_back(p);
    PlaceRandomLetterInTile(w[p], p);
    if (definition_.rules.logsBoosterSteps) engine().log().Info(std::string("Revealed Letter is: ") + w[p]);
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
    if (definition_.rules.logsBoosterSteps)
        engine().log().Info(std::string("Letter ") + randomLetter + " placed at position: " + std::to_string(position));
    mode_->OnLetterRevealed(randomLetter, position);
}

bool WordBoard::AllLettersRevealed() const { return revealedIndices.size() >= word.size(); }

// ---- remove three letters ----

void WordBoard::RemoveLetters() {
    if (!BoostersAllowed()) return;
    // A removal that could remove nothing is not paid for: the player is told there is nothing left.
    if (LettersToRemove().empty()) {
        engine().log().Warning("Not enough letters to remove 3 random letters.");
        Notice(kNothingToRemove);
        return;
    }
    PrefStore& prefs = engine().prefs();
    // An owned booster first; else coins, the shown and the stored balance both allowing it, as for a reveal.
    const int price = definition_.rules.removePrice;
    const bool withCoins = prefs.GetInt(kRemoveBoosterKey) <= 0;
    if (withCoins && (LabelNumber(coinsLabel) <= price || StoredCoins(prefs) <= price)) {
        Notice(kNotEnoughCoins);
        return;
    }
    if (!RemoveRandomLetters()) return;
    if (withCoins) {
        AddToStored(prefs, kCoinsKey, -price);
    } else {
        const int left = AddToStored(prefs, kRemoveBoosterKey, -1);
        if (Text* t = removeBoosterLabel.get()) t->text = std::to_string(left);
    }
    prefs.Save();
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
    removableLetters.clear();
    const std::string lower = Lower(inputWord);
    for (char c : alphabet)
        if (lower.find(c) == std::string::npos) removableLetters.push_back(c);
    if (definition_.rules.logsBoosterSteps)
        engine().log().Info("Letters not present in the input word: " + Joined(removableLetters));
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
            if (b && definition_.rules.logsBoosterSteps)
                engine().log().Warning("Button " + b->gameObject()->name +
                                       " has no RichText label with a letter: skipped");
            continue;
        }
        buttonLetters.emplace_back(1, label->text[0]);
        if (!joined.empty()) joined += ", ";
        joined += buttonLetters.back();
    }
    engine().log().Info("Collected Button Letters: " + joined);
}

std::vector<char> WordBoard::LettersToRemove() const {
    std::vector<char> out;
    for (char c : removableLetters) {
        // A key the scoring already marked as not in the word tells the player nothing new when it turns black.
        const auto mark = keyMarks_.find(c);
        if (mark != keyMarks_.end() && mark->second && mark->second == incorrectState) continue;
        out.push_back(c);
    }
    return out;
}

bool WordBoard::RemoveRandomLetters() {
    std::vector<char> candidates = LettersToRemove();
    if (candidates.size() < 3) engine().log().Warning("Not enough letters to remove 3 random letters.");
    if (candidates.empty()) return false;
    Random& rng = engine().random();
    for (int n = 0; n < 3 && !candidates.empty(); ++n) {
        const int i = rng.Range(0, static_cast<int>(candidates.size()));
        const char letter = candidates[i];
        candidates.erase(candidates.begin() + i);
        removedLetters.push_back(letter);
        mode_->OnLetterRemoved(letter);
        std::erase(removableLetters, letter);
    }
    if (definition_.rules.logsBoosterSteps) {
        engine().log().Info("Removed Letters: " + Joined(removedLetters));
        engine().log().Info("Updated Remaining Letters: " + Joined(removableLetters));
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
        if (std::find(removedLetters.begin(), removedLetters.end(), c) == removedLetters.end()) continue;
        if (auto* img = b->gameObject()->GetComponent<Image>()) {
            KillTweensOf(img);
            img->color = Color::Black();
        }
        KillTweensOf(label);
        label->color = LabelColorOn(KeyFill(b));
        if (definition_.rules.logsBoosterSteps) engine().log().Info(std::string("Changed colors for letter: ") + c);
    }
}

}  // namespace glimra
