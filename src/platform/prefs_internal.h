#pragma once
// What the store's backends share and the game never sees.

#include <memory>

#include "platform/prefs.h"

namespace glimra {

/// A memory store standing in for a file that cannot be used: it keeps every value and reports `trouble`.
std::unique_ptr<PrefStore> MakeStandInPrefStore(PrefTrouble trouble);

/// Notes on a store made by MakeMemoryPrefStore that its file held `key` unreadable (see HeldUnreadable).
void MarkUnreadable(PrefStore& memoryStore, std::string_view key);

}  // namespace glimra
