#pragma once
// The positions of a row's revealed letters as a saved game keeps them: a list of whole numbers, each inside the
// row and none twice. The daily attempt and the endless and level boards' kept games read them alike.

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace glimra {

/// The positions `list` holds, each in 0..length-1 and none twice; throws std::runtime_error naming the fault
/// otherwise ("revealed position 9 is outside `where`").
std::vector<int> ReadRevealedPositions(const nlohmann::json& list, size_t length, const char* where);

}  // namespace glimra
