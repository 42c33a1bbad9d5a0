#pragma once
// Letter tiles and rows of tiles: they store and show a letter and a look; boards drive them.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {

class Tile : public Behaviour {
public:
    /// One look of a tile. Looks are told apart by identity: two looks with equal content are still two.
    struct State {
        std::string name;                      ///< the board field it is configured as ("correctState"), for dumps
        std::shared_ptr<Sprite> sprite;        ///< background of a tile in this look; none hides the background
        Color keyBoardColor = Color::White();  ///< colour a key takes when a tile of this look is scored
        Color textColor = Color::White();
        /// A ring drawn over the background (an outline sprite), so that the look reads without its colour;
        /// none draws nothing.
        std::shared_ptr<Sprite> border;
    };
    using StateRef = std::shared_ptr<const State>;

    /// The current look; written only through SetState.
    StateRef state;
    /// The letter shown, lower case; 0 means none.
    char letter = 0;
    /// True while the letter shown was placed by the reveal-a-letter booster: typing and erasing pass over it.
    /// Any other write of a letter (typing, clearing, a replay) ends it.
    bool revealed = false;
    Ref<Image> fill;
    Ref<Text> text;
    /// The second image of the tile's object that draws the look's border; made the first time a look has one.
    Ref<Image> borderImage;

    /// Stores the letter and shows it (0 shows an empty label); the tile is no longer revealed.
    void SetLetter(char newLetter);
    /// Stores the look: with a sprite the fill shows it in opaque white, without one the fill is hidden;
    /// the label takes the look's text colour and the look's border shows over the fill. No animation.
    void SetState(StateRef newState);

    const char* TypeName() const override { return "Tile"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
};

class Row : public Behaviour {
public:
    /// The row's tiles, left to right (collected when the row wakes; a board may shorten it).
    std::vector<Ref<Tile>> tiles;
    /// Letters typed into empty tiles since the row was created.
    int manuallyFilledLettersCount = 0;

    /// The letters of every tile in order, one character per tile (0 where a tile has none).
    std::string word() const;
    /// Writes a typed letter; counts it when the tile was empty. Out-of-range indices are ignored.
    void TypeLetter(char letter, int index);
    /// Writes a revealed letter, locked against typing and erasing, without counting it. Out-of-range indices are
    /// ignored.
    void RevealLetter(char letter, int index);
    /// True when the tile at `index` holds a revealed letter.
    bool IsRevealed(int index) const;
    /// True when every tile holds a letter, typed or revealed.
    bool IsFull() const;
    /// The number of tiles holding a letter, typed or revealed.
    int LetterCount() const;
    Tile* TileAt(int index) const;
    int size() const { return static_cast<int>(tiles.size()); }

    const char* TypeName() const override { return "Row"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
};

}  // namespace glimra
