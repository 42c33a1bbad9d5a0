#pragma once
// Word lists: plain-text resources, one word per line. Every board and calendar reads them the same way: the
// lines are cut at a line feed, a carriage return plus line feed or a lone carriage return, and a line that is
// not a word of the list's length is dropped with a warning.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glimra {

class Log;

using WordList = std::vector<std::string>;

/// Splits a list's text into its entries: a line ends at a line feed, at a carriage return plus line feed, or at
/// a carriage return not followed by a line feed; empty entries are dropped. Entries are neither trimmed nor
/// checked: a stray space stays and never matches a guess.
WordList SplitWordList(std::string_view text);

/// What the checked reader leaves where it drops an entry.
enum class DroppedEntry {
    /// Nothing: a list of accepted guesses or of hidden words, where only what is in it counts.
    Removed,
    /// An empty string: a per-day list, where line k is the word of day k, so later lines keep their days.
    KeptEmpty,
};

/// True when `entry` is exactly `length` lower-case letters a to z (an empty entry never is).
bool IsListWord(std::string_view entry, size_t length);

/// At most this many dropped entries of one list get a warning line of their own; the rest are counted in one
/// closing line, so a binary file cannot flood the log.
inline constexpr int kToldDroppedEntries = 5;

/// The entries of list `name` from its text, in file order. Lines are cut as by SplitWordList, but every line
/// counts, a blank one too: a line that is not `length` lower-case letters a to z is dropped with a warning to
/// `log` naming the list, the line (1-based) and the reason, and with `dropped` KeptEmpty it leaves an empty
/// string in its place.
WordList ReadWordList(std::string_view text, std::string_view name, size_t length, Log& log,
                      DroppedEntry dropped = DroppedEntry::Removed);

/// Loads resource `name` into `list` through ReadWordList, warning in the engine's log; a resource that does not
/// exist leaves `list` as it was. Returns whether it existed.
bool LoadWordList(const std::string& name, size_t length, WordList& list, DroppedEntry dropped = DroppedEntry::Removed);

/// The word of day `dayOfYear` (1 is 1 January) of a per-day list read with KeptEmpty: its line `dayOfYear`. A day
/// past the end of the list, before its start, or whose line was dropped takes the middle line (size / 2), or, when
/// that one was dropped too, the first word after it (going round to the start). nullptr when the list holds no
/// word at all. The pointer lives as long as the list is not changed.
const std::string* WordOfDay(const WordList& perDay, int dayOfYear);

/// The per-day list `name` (one line a day of the year) of words of `length` letters, read as the calendars read
/// it: a dropped line keeps its place as an empty entry. Logs "File NAME not found in Resources folder." (and is
/// empty) when there is none, "The word file NAME does not contain exactly 365 words." when it has another number
/// of lines, else "Loaded NAME with N words.".
WordList LoadDayList(const std::string& name, size_t length);

/// How many entries hold a word: all but the empty places of the dropped lines of a per-day list.
size_t CountWords(const WordList& list);

/// True when `a` and `b` are the same text, ignoring the case of a to z.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
/// True when some entry equals `word` as a whole, ignoring the case of a to z. A linear scan.
bool ListContains(const WordList& list, std::string_view word);

/// `text` lower-cased (a to z only) and trimmed of surrounding white space.
std::string LowerTrimmed(std::string_view text);
/// `text` lower-cased (a to z only).
std::string Lower(std::string_view text);
/// `text` upper-cased (a to z only).
std::string Upper(std::string_view text);

}  // namespace glimra
