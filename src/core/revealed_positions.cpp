/*
 * Turns a saved JSON list into row positions by checking each entry before keeping it, so the
 * caller gets either the complete list in its saved order or an exception, with no partial result.
 */
#include "core/revealed_positions.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace glimra {

std::vector<int> ReadRevealedPositions(const nlohmann::json& list, size_t length, const char* where) {
    if (!list.is_array()) throw std::runtime_error("revealed positions are not a list");
    std::vector<int> positions;
    for (const auto& p : list) {
        if (!p.is_number_integer()) throw std::runtime_error("a revealed position is not a whole number");
        // Read as a long long so the range test sees a large saved number before it is narrowed to
        // int.
        const long long at = p.get<long long>();
        if (at < 0 || at >= static_cast<long long>(length))
            throw std::runtime_error("revealed position " + std::to_string(at) + " is outside " + where);
        const int position = static_cast<int>(at);
        if (std::find(positions.begin(), positions.end(), position) != positions.end())
            throw std::runtime_error("revealed position " + std::to_string(at) + " twice");
        positions.push_back(position);
    }
    return positions;
}

}  // namespace glimra
