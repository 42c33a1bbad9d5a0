#pragma once
// Reading and writing plain records as JSON text. Nothing here throws.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace glimra {

class Log;

/// Texts longer than this are rejected before parsing.
inline constexpr size_t kMaxJsonText = 64 * 1024;
/// Arrays and objects nested deeper than this are rejected: writing such a value out again would recurse too deep.
inline constexpr int kMaxJsonDepth = 64;

/// Parses `text`; empty when it is too long or too deep (warning), malformed (warning) or empty.
/// `what` names the text in the warning ("saved attempt daily_20250314_5").
std::optional<nlohmann::json> ParseJson(std::string_view text, Log* log, std::string_view what);

/// Writes `value` as compact JSON text; odd bytes in strings are replaced, never thrown on.
std::string DumpJson(const nlohmann::json& value, int indent = -1);

/// Reads a plain record with a `from_json` overload; empty when the text or its shape is wrong (warning).
template <class T>
std::optional<T> ReadRecord(std::string_view text, Log* log, std::string_view what);

/// Writes a plain record with a `to_json` overload.
template <class T>
std::string WriteRecord(const T& record) {
    return DumpJson(nlohmann::json(record));
}

/// Logs the warning "Cannot read <what>: <reason>" (nothing when `log` is null).
void WarnJson(Log* log, std::string_view what, std::string_view reason);

/// Runs `work` and returns true; when it throws a std::exception, hands the exception's text to `failed` and
/// returns false. The web build catches exceptions in this function alone (cmake/web.cmake): what `work` held
/// when it threw is left to the browser's memory there, not destroyed.
bool RunCatching(const std::function<void()>& work, const std::function<void(const char* reason)>& failed);

template <class T>
std::optional<T> ReadRecord(std::string_view text, Log* log, std::string_view what) {
    auto j = ParseJson(text, log, what);
    if (!j) return std::nullopt;
    std::optional<T> record;
    // A value of the wrong type or shape is thrown on by the JSON library.
    const bool read =
        RunCatching([&] { record = j->template get<T>(); }, [&](const char* reason) { WarnJson(log, what, reason); });
    if (!read) return std::nullopt;
    return record;
}

}  // namespace glimra
