/*
 * Merges up to two JSON files into one map sorted by key and answers typed lookups from it. Load
 * fills a fresh object, the shipped file first and the override second, so for a key in both the
 * later value stands. The getters only read that map and fall back to the caller's default.
 * Describe turns it into one line with the secret values masked.
 */
#include "platform/settings.h"
#include "platform/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/json.h"
#include "platform/log.h"

namespace glimra {

namespace {

// Keys whose values are never written to the log, whatever goes wrong.
constexpr std::array<std::string_view, 1> kSecretKeys = {"adSdkKey"};

bool IsSecret(std::string_view key) {
    return std::find(kSecretKeys.begin(), kSecretKeys.end(), key) != kSecretKeys.end();
}

}  // namespace

Settings Settings::Load(const std::string& resourcePath, const std::string& overridePath, Log* log) {
    Settings settings;
    const auto merge = [&](const std::string& path, bool required) {
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be checked counts as missing.
        if (!std::filesystem::exists(path, ec)) {
            if (required && log) log->Warning(fmt::format("Settings file {} is missing", path));
            return;
        }
        const std::string what = "settings file " + path;
        const auto text = ReadTextFile(path);
        if (!text) {
            WarnJson(log, what, "the file cannot be read");
            return;
        }
        const auto json = ParseJson(*text, log, what);
        if (!json) return;
        if (!json->is_object()) {
            WarnJson(log, what, "not a JSON object");
            return;
        }
        // A value replaces the earlier one together with its type: if the shipped file has 5 and
        // the override has "7", the key now holds a string and GetNumber gives its default. A null
        // or nested value leaves the shipped one in place. The warning names the key only, as the
        // value may be secret.
        for (const auto& [key, value] : json->items()) {
            if (value.is_string())
                settings.values_[key] = value.get<std::string>();
            else if (value.is_number())
                settings.values_[key] = value.get<double>();
            else
                WarnJson(log, what, fmt::format("the value of {} is neither a string nor a number; ignored", key));
        }
    };
    merge(resourcePath, true);
    merge(overridePath, false);
    return settings;
}

std::string Settings::GetString(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    const auto* s = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return s ? *s : std::string(def);
}

double Settings::GetNumber(std::string_view key, double def) const {
    const auto it = values_.find(key);
    const auto* d = it == values_.end() ? nullptr : std::get_if<double>(&it->second);
    return d ? *d : def;
}

bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Settings::Describe() const {
    std::string out;
    for (const auto& [key, value] : values_) {
        if (!out.empty()) out += ", ";
        out += key;
        out += '=';
        if (IsSecret(key))
            out += "<hidden>";
        else if (const auto* s = std::get_if<std::string>(&value))
            out += DumpJson(*s);
        else
            out += fmt::format("{}", std::get<double>(value));
    }
    return out;
}

}  // namespace glimra
