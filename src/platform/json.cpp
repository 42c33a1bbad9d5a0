/*
 * Turns JSON text into values and back without throwing on bad data: unusable text becomes
 * nullopt, with the reason sent to the log if there is one. RunCatching does the like for a
 * caller's own work, handing the exception's message to a callback.
 */
#include "platform/json.h"

#include <fmt/core.h>

#include "platform/log.h"

namespace glimra {

void WarnJson(Log* log, std::string_view what, std::string_view reason) {
    if (log) log->Warning(fmt::format("Cannot read {}: {}", what, reason));
}

// Never inlined, so that its name, which the web build's link lists, stays its own.
__attribute__((noinline)) bool RunCatching(const std::function<void()>& work,
                                           const std::function<void(const char* reason)>& failed) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        // The message belongs to the exception, so `failed` must copy it to keep it.
        failed(e.what());
        return false;
    }
}

std::optional<nlohmann::json> ParseJson(std::string_view text, Log* log, std::string_view what) {
    // Empty text gives nullopt without a warning.
    if (text.empty()) return std::nullopt;
    if (text.size() > kMaxJsonText) {
        WarnJson(log, what, fmt::format("{} bytes is over the limit of {}", text.size(), kMaxJsonText));
        return std::nullopt;
    }
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t watchDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        if (depth > kMaxJsonDepth) tooDeep = true;
        // False would merely drop this value and parse on, so the depth is only noted here.
        return true;
    };
    // The non-throwing parse: a malformed text comes back as a discarded value.
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), watchDepth, false);
    // Comes first, so text both too deep and malformed is reported as too deep.
    if (tooDeep) {
        WarnJson(log, what, fmt::format("nested deeper than {} levels", kMaxJsonDepth));
        return std::nullopt;
    }
    if (value.is_discarded()) {
        WarnJson(log, what, "not valid JSON");
        return std::nullopt;
    }
    return value;
}

std::string DumpJson(const nlohmann::json& value, int indent) {
    // Invalid UTF-8 becomes U+FFFD; the default handler would throw.
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace glimra
