#include "core/word_lists.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <tuple>

#include "platform/engine.h"
#include "platform/log.h"

namespace glimra {

namespace {

// Calls `fn` with every line of `text`. A final line end starts no further line, so "crane\n" is one line and
// "crane\n\n" two, the second blank.
template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, end - start));
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
}

bool IsPrintableAscii(char c) { return c >= 0x20 && c < 0x7f; }

// A character for a log line: itself when printable, its byte value otherwise (a binary file, a UTF-8 letter).
std::string Printable(char c) {
    if (IsPrintableAscii(c)) return fmt::format("'{}'", c);
    return fmt::format("byte 0x{:02X}", static_cast<unsigned char>(c));
}

// Why `entry` is not a word of `length` letters; the first fault found is the one told.
std::string DropReason(std::string_view entry, size_t length) {
    if (entry.empty()) return "the line is empty";
    for (size_t i = 0; i < entry.size(); ++i)
        if (entry[i] < 'a' || entry[i] > 'z')
            return fmt::format("{} at column {} is not a lower-case letter a to z", Printable(entry[i]), i + 1);
    return fmt::format("{} letters where {} are expected", entry.size(), length);
}

// The entry itself, quoted, when it is short and plain enough to read in a log line; empty otherwise.
std::string Quoted(std::string_view entry) {
    constexpr size_t kLongestShown = 24;
    if (entry.empty() || entry.size() > kLongestShown) return {};
    for (char c : entry)
        if (!IsPrintableAscii(c)) return {};
    return fmt::format(" (\"{}\")", entry);
}

}  // namespace

WordList SplitWordList(std::string_view text) {
    WordList out;
    ForEachLine(text, [&out](std::string_view line) {
        if (!line.empty()) out.emplace_back(line);
    });
    return out;
}

bool IsListWord(std::string_view entry, size_t length) {
    if (entry.empty() || entry.size() != length) return false;
    for (char c : entry)
        if (c < 'a' || c > 'z') return false;
    return true;
}

WordList ReadWordList(std::string_view text, std::string_view name, size_t length, Log& log, DroppedEntry dropped) {
    WordList out;
    size_t line = 0;
    int dropCount = 0;
    ForEachLine(text, [&](std::string_view entry) {
        ++line;
        if (IsListWord(entry, length)) {
            out.emplace_back(entry);
            return;
        }
        if (dropped == DroppedEntry::KeptEmpty) out.emplace_back();
        if (++dropCount <= kToldDroppedEntries)
            log.Warning(fmt::format("Word list {}, line {}{}: dropped, {}", name, line, Quoted(entry),
                                    DropReason(entry, length)));
    });
    if (dropCount > kToldDroppedEntries)
        log.Warning(fmt::format("Word list {}: {} more entries dropped", name, dropCount - kToldDroppedEntries));
    return out;
}

namespace {

// Lists read from the resources now in use, so each is read and checked once a run however often a board or
// screen asks (the endless board at every word, the daily board at every visit). Only the current resources'
// lists are kept.
struct ListCache {
    uint64_t serial = 0;
    std::map<std::tuple<std::string, size_t, DroppedEntry>, std::optional<WordList>> lists;
};

}  // namespace

bool LoadWordList(const std::string& name, size_t length, WordList& list, DroppedEntry dropped) {
    static ListCache cache;
    const Resources& resources = engine().resources();
    if (cache.serial != resources.serial()) cache = ListCache{resources.serial(), {}};
    auto [it, added] = cache.lists.try_emplace({name, length, dropped});
    if (added) {
        if (auto text = resources.LoadText(name))
            it->second = ReadWordList(*text, name, length, engine().log(), dropped);
    }
    if (!it->second) return false;
    list = *it->second;
    return true;
}

const std::string* WordOfDay(const WordList& perDay, int dayOfYear) {
    if (perDay.empty()) return nullptr;
    if (dayOfYear >= 1 && static_cast<size_t>(dayOfYear) <= perDay.size()) {
        const std::string& own = perDay[static_cast<size_t>(dayOfYear) - 1];
        if (!own.empty()) return &own;
    }
    // The middle word stands in for any day without one of its own, as it does for day 366 of a 365-word list.
    const size_t middle = perDay.size() / 2;
    for (size_t k = 0; k < perDay.size(); ++k) {
        const std::string& entry = perDay[(middle + k) % perDay.size()];
        if (!entry.empty()) return &entry;
    }
    return nullptr;
}

size_t CountWords(const WordList& list) {
    size_t n = 0;
    for (const std::string& entry : list) n += entry.empty() ? 0 : 1;
    return n;
}

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }
}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool ListContains(const WordList& list, std::string_view word) {
    for (const std::string& entry : list)
        if (EqualsIgnoringCase(entry, word)) return true;
    return false;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    return out;
}

std::string LowerTrimmed(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    return Lower(text.substr(b, e - b));
}

WordList LoadDayList(const std::string& name, size_t length) {
    const std::optional<std::string> text = engine().resources().LoadText(name);
    if (!text) {
        engine().log().Error("File " + name + " not found in Resources folder.");
        return {};
    }
    // A dropped line keeps its place (an empty entry), so every other day keeps its word.
    WordList words = ReadWordList(*text, name, length, engine().log(), DroppedEntry::KeptEmpty);
    if (words.size() != 365)
        engine().log().Error("The word file " + name + " does not contain exactly 365 words.");
    else
        engine().log().Info(fmt::format("Loaded {0} with {1} words.", name, CountWords(words)));
    return words;
}

}  // namespace glimra
