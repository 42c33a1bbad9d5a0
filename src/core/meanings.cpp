#include "core/meanings.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/word_lists.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace glimra {

namespace {

constexpr const char* kResource = "meanings";

constexpr std::array<std::string_view, 8> kPartsOfSpeech = {
    "noun", "verb", "adjective", "adverb", "pronoun", "determiner", "preposition", "conjunction",
};

// Calls `fn` with every line of `text` and its number (1-based), cut as the word lists are.
template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
    size_t start = 0;
    size_t number = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        ++number;
        if (end == std::string_view::npos) {
            fn(text.substr(start), number);
            return;
        }
        fn(text.substr(start, end - start), number);
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
}

bool IsLetters(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Splits `line` at its tabs.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    out.push_back(line.substr(start));
    return out;
}

// The meaning on `line`, or why it has none.
struct ParsedLine {
    std::string word;
    WordMeaning meaning;
    std::string fault;
};

ParsedLine ParseLine(std::string_view line) {
    ParsedLine out;
    for (char c : line)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) {
            out.fault = fmt::format("byte 0x{:02X} is a control character", static_cast<unsigned char>(c));
            return out;
        }
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 3 || fields.size() > 4) {
        out.fault = fmt::format("{} fields separated by tabs where 3 or 4 are expected", fields.size());
        return out;
    }
    if (!IsLetters(fields[0])) {
        out.fault = "the word is not letters a to z";
        return out;
    }
    const std::string_view pos = fields[1];
    bool known = false;
    for (std::string_view p : kPartsOfSpeech) known = known || p == pos;
    if (!known) {
        out.fault = "the part of speech is not one of";
        for (std::string_view p : kPartsOfSpeech) out.fault += fmt::format(" {}", p);
        return out;
    }
    const std::string_view definition = Trimmed(fields[2]);
    if (definition.empty()) {
        out.fault = "the definition is empty";
        return out;
    }
    const std::string_view base = fields.size() == 4 ? fields[3] : std::string_view{};
    if (!base.empty() && !IsLetters(base)) {
        out.fault = "the base form is not letters a to z";
        return out;
    }
    out.word = Lower(fields[0]);
    out.meaning = WordMeaning{std::string(pos), std::string(definition), Lower(base)};
    return out;
}

using MeaningMap = std::map<std::string, WordMeaning, std::less<>>;

MeaningMap ReadMeanings(std::string_view text, Log& log) {
    MeaningMap out;
    int dropCount = 0;
    ForEachLine(text, [&](std::string_view line, size_t number) {
        if (line.empty() || line.front() == '#') return;
        ParsedLine parsed = ParseLine(line);
        if (parsed.fault.empty() && out.count(parsed.word)) parsed.fault = "the word has a meaning on an earlier line";
        if (parsed.fault.empty()) {
            out.emplace(std::move(parsed.word), std::move(parsed.meaning));
            return;
        }
        if (++dropCount <= kToldDroppedEntries)
            log.Warning(fmt::format("Meanings, line {}: skipped, {}", number, parsed.fault));
    });
    if (dropCount > kToldDroppedEntries)
        log.Warning(fmt::format("Meanings: {} more lines skipped", dropCount - kToldDroppedEntries));
    return out;
}

// The meanings of the resources now in use, read at the first look-up: a win asks for one word, and the file
// is read once a run however many games are won.
struct MeaningCache {
    uint64_t serial = 0;
    bool read = false;
    MeaningMap meanings;
};

}  // namespace

std::optional<WordMeaning> FindMeaning(std::string_view word) {
    static MeaningCache cache;
    const Resources& resources = engine().resources();
    if (!cache.read || cache.serial != resources.serial()) {
        cache = MeaningCache{resources.serial(), true, {}};
        if (auto text = resources.LoadText(kResource))
            cache.meanings = ReadMeanings(*text, engine().log());
        else
            engine().log().Warning(fmt::format("Resource {} not found: no word meanings are shown", kResource));
    }
    const auto it = cache.meanings.find(LowerTrimmed(word));
    if (it == cache.meanings.end()) return std::nullopt;
    return it->second;
}

std::string MeaningLine(const WordMeaning& meaning) {
    if (meaning.baseForm.empty()) return meaning.partOfSpeech + ": " + meaning.definition;
    return fmt::format("{} (form of {}): {}", meaning.partOfSpeech, meaning.baseForm, meaning.definition);
}

}  // namespace glimra
