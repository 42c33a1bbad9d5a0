#include "daily/daily_challenge_data.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core/record.h"
#include "core/revealed_positions.h"

namespace glimra {

namespace {
// A daily word has four to seven letters, and every row the board writes is a whole guess.
constexpr size_t kShortestRow = 4;
constexpr size_t kLongestRow = 7;

nlohmann::json Letters(const std::vector<char>& letters) {
    nlohmann::json arr = nlohmann::json::array();
    // A bare char would be stored as a number, 's' as 115, so each letter becomes a one-character
    // string.
    for (char c : letters) arr.push_back(std::string(1, c));
    return arr;
}

std::vector<char> ReadLetters(const nlohmann::json& arr) {
    if (!arr.is_array()) throw std::runtime_error("letters are not a list");
    std::vector<char> out;
    for (const auto& item : arr) {
        if (!item.is_string()) throw std::runtime_error("a letter is not text");
        const std::string& s = item.get_ref<const std::string&>();
        // The size counts bytes, so an accented UTF-8 letter is refused along with "", "ab" and
        // "Q".
        if (s.size() != 1 || s[0] < 'a' || s[0] > 'z') throw std::runtime_error("not a letter: " + s);
        out.push_back(s[0]);
    }
    return out;
}
}  // namespace

void to_json(nlohmann::json& j, const DataRow& row) { j = nlohmann::json{{"allCharactes", Letters(row.letters)}}; }

void from_json(const nlohmann::json& j, DataRow& row) {
    if (!j.is_object() || !j.contains("allCharactes")) throw std::runtime_error("a row without letters");
    row.letters = ReadLetters(j.at("allCharactes"));
    const size_t n = row.letters.size();
    if (n < kShortestRow || n > kLongestRow) throw std::runtime_error("a row of " + std::to_string(n) + " letters");
}

void to_json(nlohmann::json& j, const DailyChallengeData& data) {
    // Member order is part of the stored form: removed letters first, then the rows.
    j = nlohmann::json::object();  // keys in sorted order, which is that order
    j["allRemovedLetters"] = Letters(data.allRemovedLetters);
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& r : data.allRows) rows.push_back(r);
    j["allRows"] = rows;
    // Only a hard game says so: every other save keeps the form older builds wrote.
    if (data.hardMode) j["hardMode"] = true;
    if (!data.typedLetters.empty()) j["typedLetters"] = Letters(data.typedLetters);
    if (!data.revealedPositions.empty()) j["revealedPositions"] = data.revealedPositions;
}

void from_json(const nlohmann::json& j, DailyChallengeData& data) {
    if (!j.is_object()) throw std::runtime_error("not an object");
    data.allRemovedLetters =
        j.contains("allRemovedLetters") ? ReadLetters(j.at("allRemovedLetters")) : std::vector<char>{};
    data.allRows.clear();
    if (j.contains("allRows")) {
        const auto& rows = j.at("allRows");
        if (!rows.is_array()) throw std::runtime_error("rows are not a list");
        // Replayed, a grid full of rows is a lost day: more than the grid holds is no save of the board's.
        if (rows.size() > static_cast<size_t>(kDailyRows))
            throw std::runtime_error(std::to_string(rows.size()) + " rows, more than the grid's " +
                                     std::to_string(kDailyRows));
        for (const auto& r : rows) data.allRows.push_back(r.get<DataRow>());
    }
    data.hardMode = false;
    if (j.contains("hardMode")) {
        if (!j.at("hardMode").is_boolean()) throw std::runtime_error("hard mode is not true or false");
        data.hardMode = j.at("hardMode").get<bool>();
    }
    data.typedLetters = j.contains("typedLetters") ? ReadLetters(j.at("typedLetters")) : std::vector<char>{};
    if (data.typedLetters.size() > kLongestRow)
        throw std::runtime_error(std::to_string(data.typedLetters.size()) + " typed letters, more than a row holds");
    data.revealedPositions = j.contains("revealedPositions")
                                 ? ReadRevealedPositions(j.at("revealedPositions"), kLongestRow, "a row")
                                 : std::vector<int>{};
}

}  // namespace glimra
