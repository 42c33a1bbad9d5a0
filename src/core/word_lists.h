#pragma once
// Word lists: plain-text resources, one word per line.

#include <string>
#include <string_view>
#include <vector>

namespace glimra {

using WordList = std::vector<std::string>;

/// Splits a list's text at every line feed and every carriage-return-plus-line-feed pair and drops empty
/// entries. Entries are not trimmed: a stray space or carriage return stays and never matches a guess.
WordList SplitWordList(std::string_view text);

/// Loads resource `name` into `list`; a resource that does not exist leaves `list` as it was.
/// Returns whether it existed.
bool LoadWordList(const std::string& name, WordList& list);

/// True when some entry equals `word` as a whole, ignoring the case of a to z. A linear scan.
bool ListContains(const WordList& list, std::string_view word);

/// `text` lower-cased (a to z only) and trimmed of surrounding white space.
std::string LowerTrimmed(std::string_view text);
/// `text` lower-cased (a to z only).
std::string Lower(std::string_view text);
/// `text` upper-cased (a to z only).
std::string Upper(std::string_view text);

}  // namespace glimra
