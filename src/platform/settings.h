#pragma once
// Settings that do not belong to a scene (ad keys and units, the privacy page, store links): a flat JSON object of
// strings and numbers shipped with the game, overridable key by key by a file in the user's data folder.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace glimra {

class Log;

class Settings {
public:
    /// Settings without any key.
    Settings() = default;

    /// Reads the shipped `resourcePath`, then lets `overridePath` replace or add keys one by one. A missing override
    /// file is normal; a missing shipped file, a malformed file or a value that is neither string nor number is
    /// skipped with a warning. Secret values never reach `log`.
    static Settings Load(const std::string& resourcePath, const std::string& overridePath, Log* log);

    /// The string under `key`, or `def` when it is absent or a number.
    std::string GetString(std::string_view key, std::string_view def = "") const;
    /// The number under `key`, or `def` when it is absent or a string.
    double GetNumber(std::string_view key, double def = 0) const;
    bool Has(std::string_view key) const;

    /// Every key with its value for the log, in key order ("key=value, ..."); secret values show as "<hidden>".
    std::string Describe() const;

private:
    std::map<std::string, std::variant<std::string, double>, std::less<>> values_;
};

}  // namespace glimra
