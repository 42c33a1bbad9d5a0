#pragma once
// The saved unfinished daily attempt: the letters removed by the booster and every submitted row.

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

    /// Appends a row holding a copy of the letters.
    void AddRow(const std::vector<char>& allRowCharacters) { allRows.push_back({allRowCharacters}); }
    void AddRemoveLetter(char letter) { allRemovedLetters.push_back(letter); }
};

// Stored as {"allRemovedLetters": ["q", ...], "allRows": [{"allCharactes": ["s", "l", ...]}, ...]}, each letter
// a one-letter string a to z, with "hardMode": true after them for a game in hard mode (absent: not). Reading
// refuses any other shape, and what no board writes: more rows than the daily grid's, or a row of fewer than four
// or more than seven letters (it throws; ReadRecord turns that into a warning).
void to_json(nlohmann::json& j, const DataRow& row);
void from_json(const nlohmann::json& j, DataRow& row);
void to_json(nlohmann::json& j, const DailyChallengeData& data);
void from_json(const nlohmann::json& j, DailyChallengeData& data);

}  // namespace glimra
