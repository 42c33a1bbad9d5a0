#pragma once
// Plain-text helpers for resources such as word lists.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimra {

/// The lines of `text`, split at "\n" with one trailing "\r" removed from each; blank lines stay as empty strings,
/// other whitespace is kept, and a final newline does not add an empty last line.
std::vector<std::string> SplitLines(std::string_view text);

/// `text` for a terminal: printable ASCII as it is, every other byte as "\\xNN" (lower-case hex), so an escape
/// sequence cannot restyle the terminal and a NUL cannot cut a line short.
std::string PrintableAscii(std::string_view text);

/// The whole content of the file at `path`, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace glimra
