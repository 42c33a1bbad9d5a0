#pragma once
// The saved unfinished daily attempt: the letters removed by the booster, every submitted row, and the letters typed
// and revealed so far into the row being entered.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace glimra {

struct DataRow {
    /// The row's letters in tile order, lower case.
    std::vector<char> letters;
};

struct DailyChallengeData {
    std::vector<char> allRemovedLetters;
    std::vector<DataRow> allRows;
    /// The game is played in hard mode (fixed by its first row).
    bool hardMode = false;
    /// The letters typed into the row being entered and not submitted yet, in tile order, lower case.
    std::vector<char> typedLetters;
    /// The positions of the row being entered whose letter the reveal booster showed (paid for), in the order
    /// they were revealed.
    std::vector<int> revealedPositions;

    /// Appends a row holding a copy of the letters.
    void AddRow(const std::vector<char>& allRowCharacters) { allRows.push_back({allRowCharacters}); }
    void AddRemoveLetter(char letter) { allRemovedLetters.push_back(letter); }
};

// Stored as {"allRemovedLetters": ["q", ...], "allRows": [{"allCharactes": ["s", "l", ...]}, ...]}, each letter
// a one-letter string a to z, with "hardMode": true after them for a game in hard mode (absent: not), and last
// "typedLetters": ["c", "r"] while the row being entered holds typed letters (absent: none), then
// "revealedPositions": [3, 0] while it holds revealed ones (absent: none). Reading refuses any other shape, and what
// no board writes: more rows than the daily grid's, a row of fewer than four or more than seven letters, more than
// seven typed letters, or a revealed position outside a row of seven or given twice (it throws; ReadRecord turns
// that into a warning).
void to_json(nlohmann::json& j, const DataRow& row);
void from_json(const nlohmann::json& j, DataRow& row);
void to_json(nlohmann::json& j, const DailyChallengeData& data);
void from_json(const nlohmann::json& j, DailyChallengeData& data);

}  // namespace glimra
