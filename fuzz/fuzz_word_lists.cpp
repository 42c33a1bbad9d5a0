// Feeds arbitrary bytes to the word-list readers every board and calendar loads its lists with. They never crash;
// the plain splitter gives what a slow, obvious reading of the lines gives (cut at a line feed, a carriage return
// and line feed pair, or a lone carriage return; empty lines left out), each entry is then found in the list; and
// the checked reader keeps only words of the length, holds a place for every line when asked to, and warns about
// no more than a handful of dropped lines and one closing count.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/word_lists.h"
#include "fuzz_support.h"
#include "platform/log.h"

namespace {

using fuzz_support::Check;

// Every line of `text`, blank ones too, written the slow and obvious way.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out.push_back(line);
        line.clear();
    }
    if (!line.empty()) out.push_back(line);  // a last line without its end
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(text);

    glimra::WordList expected;
    for (const std::string& l : lines)
        if (!l.empty()) expected.push_back(l);
    const glimra::WordList list = glimra::SplitWordList(text);
    Check(list == expected);
    // A scan per entry: the first few are enough to see each one found as it is and in upper case.
    for (size_t i = 0; i < list.size() && i < 16; ++i) {
        Check(glimra::ListContains(list, list[i]));
        Check(glimra::ListContains(list, glimra::Upper(list[i])));
    }

    // The checked reader, at the length the first line suggests (so real words turn up), both ways.
    const size_t length = lines.empty() || lines[0].empty() ? 5 : lines[0].size() % 9;
    auto capture = std::make_unique<glimra::CaptureSink>();
    glimra::CaptureSink* told = capture.get();
    glimra::Log log(std::move(capture));
    const glimra::WordList kept = glimra::ReadWordList(text, "fuzz", length, log);
    const glimra::WordList placed = glimra::ReadWordList(text, "fuzz", length, log, glimra::DroppedEntry::KeptEmpty);
    Check(placed.size() == lines.size());
    size_t words = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool word = glimra::IsListWord(lines[i], length);
        Check(placed[i] == (word ? lines[i] : std::string()));
        if (word) Check(words < kept.size() && kept[words++] == lines[i]);
    }
    Check(words == kept.size());
    Check(told->lines.size() <= 2 * (glimra::kToldDroppedEntries + 1));
    return 0;
}
