#pragma once
// The meaning of an answer, for the win panels: its part of speech and a one-line definition, read from the
// shipped resource "meanings" (tools/make_meanings.py builds it). A line of that resource is
//     word<TAB>part of speech<TAB>definition[<TAB>base form]
// with lines cut as in the word lists (LF, CR LF or a lone CR); a line that starts with '#' and a blank line are
// skipped. The part of speech is one of noun, verb, adjective, adverb, pronoun, determiner, preposition and
// conjunction. A line that breaks these rules is skipped with a warning and the rest are still read.

#include <optional>
#include <string>
#include <string_view>

namespace glimra {

struct WordMeaning {
    std::string partOfSpeech;  // "noun", "verb", "adjective", "adverb" (or "pronoun", "determiner", ...)
    std::string definition;    // one line, plain ASCII/UTF-8, no trailing period needed
    std::string baseForm;      // empty, or the base word whose meaning this is ("crane" for "cranes")
};

/// The meaning of `word` (any case) from the shipped meanings resource, read once a run (like the word lists:
/// cached until the resources change); nullopt when it has none.
std::optional<WordMeaning> FindMeaning(std::string_view word);

/// "noun: a large long-necked wading bird" or, with a base form, "noun (form of crane): ..." -- one line for a label.
std::string MeaningLine(const WordMeaning& meaning);

}  // namespace glimra
