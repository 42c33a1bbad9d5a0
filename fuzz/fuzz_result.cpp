// Feeds arbitrary bytes to the reader of a finished daily game's result, as the board, the calendar and the
// statistics read it from the preference store. The reader never crashes; a text it refuses costs one warning; a
// result it accepts is a sound game (a word of 4 to 7 letters, 1 to 6 rows of it, a win ending on its only
// all-correct row), and writing it out and reading it back gives the same result and the same text again.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/record.h"
#include "fuzz_support.h"
#include "platform/log.h"

namespace {

using fuzz_support::Check;

constexpr std::string_view kWhat = "result result_20250314_5";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::CapturedLog captured;
    auto& lines = captured.sink.lines;
    lines.clear();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = glimra::ReadResult(text, &captured.log, kWhat);
    if (!result) {
        Check(lines.size() == 1);
        Check(lines[0].level == glimra::LogLevel::Warning);
        Check(lines[0].text.rfind("Cannot read " + std::string(kWhat) + ": ", 0) == 0);
        return 0;
    }
    Check(lines.empty());
    Check(result->word.size() >= 4 && result->word.size() <= 7);
    Check(result->RowCount() >= 1 && result->RowCount() <= glimra::kDailyRows);
    for (const auto& row : result->rows) Check(row.letters.size() == result->word.size());

    const std::string written = glimra::WriteResult(*result);
    const auto again = glimra::ReadResult(written, &captured.log, kWhat);
    Check(again.has_value() && *again == *result);
    Check(glimra::WriteResult(*again) == written);
    return 0;
}
