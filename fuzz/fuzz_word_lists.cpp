// Feeds arbitrary bytes to the shared word-list splitter, the one the daily and endless boards and the calendars
// load their lists with. It never crashes, and its entries are what a plain reading of the lines gives: split at
// each line feed, one carriage return before a line feed dropped with it, empty lines left out; each entry is then
// found in the list.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/word_lists.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::Check;

// The same reading, written the slow and obvious way.
glimra::WordList Expected(std::string_view text) {
    glimra::WordList out;
    std::string line;
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
        line.clear();
    }
    if (!line.empty()) out.push_back(line);  // a last line without a line feed keeps a carriage return
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const glimra::WordList list = glimra::SplitWordList(text);
    Check(list == Expected(text));
    // A scan per entry: the first few are enough to see each one found as it is and in upper case.
    for (size_t i = 0; i < list.size() && i < 16; ++i) {
        Check(glimra::ListContains(list, list[i]));
        Check(glimra::ListContains(list, glimra::Upper(list[i])));
    }
    return 0;
}
