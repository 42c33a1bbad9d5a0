#pragma once
// What a word means: its part of speech, a short definition and, for an inflected form, the word it comes from.

#include <optional>
#include <string>
#include <string_view>

namespace glimra {

struct WordMeaning {
    std::string partOfSpeech, definition, baseForm;
};

/// The meaning of `word` (lower case a to z), or nothing when the game knows none.
std::optional<WordMeaning> FindMeaning(std::string_view word);

/// The meaning as one line for a panel.
std::string MeaningLine(const WordMeaning& meaning);

}  // namespace glimra
