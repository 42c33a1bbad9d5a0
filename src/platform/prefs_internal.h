#pragma once
// What the store's backends share and the game never sees.

#include <memory>

#include "platform/prefs.h"

namespace glimra {

/// A memory store standing in for a file that cannot be used: it keeps every value and reports `trouble`.
std::unique_ptr<PrefStore> MakeStandInPrefStore(PrefTrouble trouble);

}  // namespace glimra
