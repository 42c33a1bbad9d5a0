/*
 * Works on a copy of the word in which each credited letter is blanked, so that no later letter
 * can claim it again.
 */
#include "core/scoring.h"

#include <string>

namespace glimra {

std::vector<Mark> ScoreGuess(std::string_view guess, std::string_view word) {
    const size_t n = guess.size();
    std::vector<Mark> marks(n, Mark::Incorrect);
    std::vector<bool> exact(n, false);
    std::string rest(word);
    for (size_t i = 0; i < n; ++i) {
        if (i < word.size() && guess[i] == word[i]) {
            marks[i] = Mark::Correct;
            exact[i] = true;
            rest[i] = ' ';
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (exact[i]) continue;
        size_t j = rest.find(guess[i]);
        // A guessed space would otherwise find a blanked position and count as a letter of the
        // word.
        if (guess[i] != ' ' && guess[i] != '\0' && j != std::string::npos) {
            rest[j] = ' ';
            marks[i] = Mark::WrongSpot;
        }
    }
    return marks;
}

}  // namespace glimra
