#pragma once
// Scoring a guess against the hidden word, crediting each letter of the word at most once.

#include <string_view>
#include <vector>

namespace glimra {

enum class Mark { Correct, WrongSpot, Incorrect };

/// One mark per letter of `guess`. Exact matches are credited first; then, left to right, each other letter
/// takes the leftmost uncredited copy of itself in `word` (wrong spot) or is incorrect. A letter position
/// beyond the end of `word` never matches exactly.
std::vector<Mark> ScoreGuess(std::string_view guess, std::string_view word);

/// How strongly a mark says "this letter is in the word": correct 3, wrong spot 2, incorrect 1.
constexpr int MarkRank(Mark m) { return m == Mark::Correct ? 3 : m == Mark::WrongSpot ? 2 : 1; }

}  // namespace glimra
