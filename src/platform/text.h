#pragma once
// Plain-text helpers for resources such as word lists.

#include <string>
#include <string_view>
#include <vector>

namespace glimra {

/// The lines of `text`, split at "\n" with one trailing "\r" removed from each; blank lines stay as empty strings,
/// other whitespace is kept, and a final newline does not add an empty last line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace glimra
