#include "core/meanings.h"

namespace glimra {

// No meanings ship yet: every word reads as one the game knows nothing of.
std::optional<WordMeaning> FindMeaning(std::string_view word) {
    (void)word;
    return std::nullopt;
}

std::string MeaningLine(const WordMeaning& meaning) {
    std::string line =
        meaning.partOfSpeech.empty() ? meaning.definition : meaning.partOfSpeech + ": " + meaning.definition;
    if (!meaning.baseForm.empty()) line += " (from " + meaning.baseForm + ")";
    return line;
}

}  // namespace glimra
