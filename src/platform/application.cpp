#include "platform/application.h"

#include <cctype>

namespace glimra {

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"https://", "http://"}) {
        if (url.size() < scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (same) {
            rest = url.substr(scheme.size());
            break;
        }
    }
    // A host must follow; no address has a space or a control character in it.
    if (rest.empty() || rest.front() == '/') return false;
    for (const char c : url) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7f) return false;
    }
    return true;
}

}  // namespace glimra
