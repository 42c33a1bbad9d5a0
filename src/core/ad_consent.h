#pragma once
// The player's answer to the question the ad service asks at first launch: may ads be chosen from their data? The
// answer is stored; the ad service reads it for every ad it asks for, and the settings panel lets the player
// change it.

#include <cstdint>

#include "platform/prefs.h"

namespace glimra {

/// The preference key of the answer (integer, see AdConsent; 0 when absent).
inline constexpr const char* kGdprAcceptedKey = "gdpr_accepted";

enum class AdConsent : int32_t {
    Unanswered = 0,
    /// The player agreed to personalised ads, or no consent is needed where they play.
    Personalised = 1,
    /// The player declined: the game plays on with ads that are not personalised.
    NotPersonalised = 2,
};

/// The stored answer; anything else reads as unanswered.
inline AdConsent ReadAdConsent(const PrefStore& prefs) {
    const int32_t v = prefs.GetInt(kGdprAcceptedKey, 0);
    return v == 1 ? AdConsent::Personalised : v == 2 ? AdConsent::NotPersonalised : AdConsent::Unanswered;
}

/// Stores `answer` without saving the store.
inline void WriteAdConsent(PrefStore& prefs, AdConsent answer) {
    prefs.SetInt(kGdprAcceptedKey, static_cast<int32_t>(answer));
}

}  // namespace glimra
