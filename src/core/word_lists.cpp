#include "core/word_lists.h"

#include "platform/engine.h"

namespace glimra {

WordList SplitWordList(std::string_view text) {
    WordList out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        size_t len = end - start;
        // Only a carriage return right before a line feed ends the line with it.
        if (lf != std::string_view::npos && len > 0 && text[end - 1] == '\r') --len;
        if (len > 0) out.emplace_back(text.substr(start, len));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return out;
}

bool LoadWordList(const std::string& name, WordList& list) {
    auto text = engine().resources().LoadText(name);
    if (!text) return false;
    list = SplitWordList(*text);
    return true;
}

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }
}  // namespace

bool ListContains(const WordList& list, std::string_view word) {
    for (const std::string& entry : list) {
        if (entry.size() != word.size()) continue;
        bool same = true;
        for (size_t i = 0; i < word.size() && same; ++i) same = LowerAscii(entry[i]) == LowerAscii(word[i]);
        if (same) return true;
    }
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

}  // namespace glimra
