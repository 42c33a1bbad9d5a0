#pragma once
// Hard mode: each guess keeps to what the rows before it showed. A letter marked in the right place stays in that
// place, and a letter marked in a wrong place is used again; a letter marked not in the word may come back.

#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace glimra {

/// "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th", "21st" for `n` of 1 or more.
std::string Ordinal(int n);

/// Why `guess` breaks hard mode after the scored `rows` (in the order played), as the player is told it
/// ("3rd letter must be R", "Guess must contain A"); empty when it keeps to them. Right places are checked
/// first, left to right, then the letters to use again, in the order they were first marked. A letter marked in
/// wrong places must appear as many times as one row marked it (right or wrong place) at the most.
std::string HardModeRefusal(const std::vector<PlayedRow>& rows, std::string_view guess);

}  // namespace glimra
