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

}  // namespace glimra
