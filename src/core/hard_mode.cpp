/*
 * Tests a guess against the rows already scored and words the first rule it breaks. One pass
 * gathers the letters fixed in place, a second the letters owed and how many of each; places are
 * tested first, so their message wins. Letters are compared as they stand and only the message is
 * put in upper case, so rows and guess must share one case.
 */
#include "core/hard_mode.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace glimra {

namespace {
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string Ordinal(int n) {
    const int lastTwo = n % 100;
    const char* suffix = "th";
    // Numbers ending in 11, 12 or 13 keep "th": 112 gives 112th, while 122 gives 122nd.
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return fmt::format("{}{}", n, suffix);
}

std::string HardModeRefusal(const std::vector<PlayedRow>& rows, std::string_view guess) {
    // Right places: each must hold its letter again.
    std::map<size_t, char> placed;
    for (const PlayedRow& row : rows)
        for (size_t i = 0; i < row.marks.size() && i < row.letters.size(); ++i)
            if (row.marks[i] == Mark::Correct) placed[i] = row.letters[i];
    // The map is ordered by position, so the leftmost broken place is reported; a guess too short
    // to reach a place breaks it too.
    for (const auto& [at, letter] : placed)
        if (at >= guess.size() || guess[at] != letter)
            return fmt::format("{} letter must be {}", Ordinal(static_cast<int>(at) + 1), Upper(letter));

    // Letters shown to be in the word: a guess holds each at least as often as a single row proved it there
    // (a row with two marked e's proves two of them).
    std::vector<char> order;
    std::map<char, int> needed;
    for (const PlayedRow& row : rows) {
        std::map<char, int> proved;
        for (size_t i = 0; i < row.marks.size() && i < row.letters.size(); ++i)
            if (row.marks[i] != Mark::Incorrect) ++proved[row.letters[i]];
        for (size_t i = 0; i < row.marks.size() && i < row.letters.size(); ++i) {
            const char c = row.letters[i];
            // Only a wrong-spot mark queues a letter here; one marked only in right places is
            // already held by the place check.
            if (row.marks[i] == Mark::WrongSpot && std::find(order.begin(), order.end(), c) == order.end())
                order.push_back(c);
        }
        for (const auto& [c, count] : proved) needed[c] = std::max(needed[c], count);
    }
    for (char c : order) {
        const int want = needed[c];
        const auto have = static_cast<int>(std::count(guess.begin(), guess.end(), c));
        if (have >= want) continue;
        if (want == 1) return fmt::format("Guess must contain {}", Upper(c));
        return fmt::format("Guess must contain {} {}", want, fmt::format("{}s", Upper(c)));
    }
    return {};
}

}  // namespace glimra
