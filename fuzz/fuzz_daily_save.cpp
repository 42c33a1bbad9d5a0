// Feeds arbitrary bytes to the reader of the saved daily attempt, as the daily board reads it from the preference
// store. The reader never crashes; a text it refuses costs one warning; a record it accepts holds only letters a to
// z, and writing it out and reading it back gives the same record and the same text again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "daily/daily_challenge_data.h"
#include "fuzz_support.h"
#include "platform/json.h"

namespace {

using fuzz_support::Check;
using glimra::DailyChallengeData;

constexpr std::string_view kWhat = "saved attempt daily_20250314_5";

bool AllLetters(const std::vector<char>& letters) {
    for (char c : letters)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool Same(const DailyChallengeData& a, const DailyChallengeData& b) {
    if (a.allRemovedLetters != b.allRemovedLetters || a.allRows.size() != b.allRows.size()) return false;
    if (a.hardMode != b.hardMode || a.typedLetters != b.typedLetters) return false;
    for (size_t i = 0; i < a.allRows.size(); ++i)
        if (a.allRows[i].letters != b.allRows[i].letters) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::CapturedLog captured;
    auto& lines = captured.sink.lines;
    lines.clear();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = glimra::ReadRecord<DailyChallengeData>(text, &captured.log, kWhat);
    if (!record) {
        // An empty text is simply no save; anything else refused says why, once, naming the save.
        Check(text.empty() ? lines.empty() : lines.size() == 1);
        if (!lines.empty()) {
            Check(lines[0].level == glimra::LogLevel::Warning);
            Check(lines[0].text.rfind("Cannot read " + std::string(kWhat) + ": ", 0) == 0);
        }
        return 0;
    }
    Check(lines.empty());
    Check(AllLetters(record->allRemovedLetters));
    for (const auto& row : record->allRows) Check(AllLetters(row.letters));
    Check(AllLetters(record->typedLetters));

    const std::string written = glimra::WriteRecord(*record);
    const auto again = glimra::ReadRecord<DailyChallengeData>(written, &captured.log, kWhat);
    // Writing spells out both lists, so a text just under the size limit may come back just over it.
    if (!again) {
        Check(written.size() > glimra::kMaxJsonText);
        return 0;
    }
    Check(Same(*again, *record));
    Check(glimra::WriteRecord(*again) == written);
    return 0;
}
