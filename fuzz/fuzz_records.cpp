// Feeds arbitrary bytes to the readers of stored and shipped text: the JSON parser, the record reader and the line
// splitter. None may crash, and what they accept must survive being written out and read back.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/text.h"

namespace {

// A small record shaped like a saved daily attempt.
struct Row {
    std::vector<char> letters;
    bool operator==(const Row&) const = default;
};
struct Attempt {
    std::vector<char> removed;
    std::vector<Row> rows;
    bool operator==(const Attempt&) const = default;
};
void to_json(nlohmann::json& j, const Row& r) { j = nlohmann::json{{"letters", r.letters}}; }
void from_json(const nlohmann::json& j, Row& r) { j.at("letters").get_to(r.letters); }
void to_json(nlohmann::json& j, const Attempt& a) { j = nlohmann::json{{"removed", a.removed}, {"rows", a.rows}}; }
void from_json(const nlohmann::json& j, Attempt& a) {
    j.at("removed").get_to(a.removed);
    j.at("rows").get_to(a.rows);
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void FuzzJson(std::string_view text) {
    if (const auto value = glimra::ParseJson(text, nullptr, "fuzz input")) {
        const std::string dumped = glimra::DumpJson(*value);
        const auto again = glimra::ParseJson(dumped, nullptr, "fuzz output");
        // A text over the limit may come from an input under it (escapes grow); everything else must read back.
        Check(again ? *again == *value : dumped.size() > glimra::kMaxJsonText);
    }
    if (const auto attempt = glimra::ReadRecord<Attempt>(text, nullptr, "fuzz record")) {
        Check(glimra::ReadRecord<Attempt>(glimra::WriteRecord(*attempt), nullptr, "fuzz record") == attempt);
    }
}

void FuzzLines(std::string_view text) {
    const std::vector<std::string> lines = glimra::SplitLines(text);
    // Walk the text again: each line, then at most one "\r", then "\n" or the end.
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        Check(line.find('\n') == std::string::npos);
        Check(text.substr(at, line.size()) == line);
        at += line.size();
        if (at < text.size() && text[at] == '\r' && (at + 1 == text.size() || text[at + 1] == '\n')) ++at;
        Check(at == text.size() ? i + 1 == lines.size() : text[at] == '\n');
        ++at;
    }
    Check(at >= text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzJson(text);
    FuzzLines(text);
    return 0;
}
