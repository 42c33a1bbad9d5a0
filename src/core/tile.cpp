/*
 * Keeps a tile's letter and look in step with the images and label that draw them, and lets a row
 * reach its tiles by position. Row::Awake collects the tiles; the row's writes then go through
 * TileAt, which gives null for a bad index, and on to Tile::SetLetter, which also clears the
 * revealed flag.
 */
#include "core/tile.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace glimra {

void Tile::Awake() {
    fill = gameObject()->GetComponent<Image>();
    text = gameObject()->GetComponentInChildren<Text>(true);
    if (!fill || !text) engine().log().Error("Tile missing required components on " + gameObject()->name);
}

void Tile::SetLetter(char newLetter) {
    letter = newLetter;
    revealed = false;
    if (Text* t = text.get()) t->text = newLetter ? std::string(1, newLetter) : std::string();
}

void Tile::SetState(StateRef newState) {
    state = std::move(newState);
    // A null look is stored, but the images and label keep what they last showed.
    if (!state) return;
    if (Image* f = fill.get()) {
        if (state->sprite) {
            f->sprite = state->sprite;
            f->color = Color::White();
            f->SetEnabled(true);
        } else {
            f->SetEnabled(false);
        }
    }
    if (Text* t = text.get()) t->color = state->textColor;
    // The ring's image is added once and reused; a later look without a border only disables it.
    if (state->border && !borderImage) {
        borderImage = gameObject()->AddComponent<Image>();
        borderImage->raycastTarget = false;
    }
    if (Image* b = borderImage.get()) {
        b->sprite = state->border;
        b->SetEnabled(state->border != nullptr);
    }
}

void Tile::DumpFields(nlohmann::json& out) const {
    out["letter"] = letter ? std::string(1, letter) : std::string();
    out["state"] = state ? state->name : std::string();
}

void Row::Awake() {
    tiles.clear();
    for (Tile* t : gameObject()->GetComponentsInChildren<Tile>()) tiles.emplace_back(t);
    manuallyFilledLettersCount = 0;
}

std::string Row::word() const {
    std::string w;
    w.reserve(tiles.size());
    // Empty tiles keep their place as a 0 character, so c, empty, t gives three characters, not
    // "ct".
    for (auto& t : tiles) w.push_back(t ? t->letter : '\0');
    return w;
}

Tile* Row::TileAt(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return tiles[index].get();
}

void Row::TypeLetter(char letter, int index) {
    Tile* t = TileAt(index);
    if (!t) return;
    // Counted before SetLetter overwrites the old letter; retyping over a filled tile adds
    // nothing.
    if (t->letter == 0) ++manuallyFilledLettersCount;
    t->SetLetter(letter);
}

void Row::RevealLetter(char letter, int index) {
    Tile* t = TileAt(index);
    if (!t) return;
    t->SetLetter(letter);
    // Must follow SetLetter, which resets the flag.
    t->revealed = letter != 0;
}

bool Row::IsRevealed(int index) const {
    const Tile* t = TileAt(index);
    return t && t->revealed;
}

int Row::LetterCount() const {
    int n = 0;
    for (auto& t : tiles) n += t && t->letter != 0;
    return n;
}

bool Row::IsFull() const {
    // A row without tiles counts as full.
    for (auto& t : tiles)
        if (!t || t->letter == 0) return false;
    return true;
}

void Row::DumpFields(nlohmann::json& out) const {
    std::string shown;
    for (auto& t : tiles) shown.push_back(t && t->letter ? t->letter : '.');
    out["word"] = shown;
    out["manuallyFilledLettersCount"] = manuallyFilledLettersCount;
}

}  // namespace glimra
