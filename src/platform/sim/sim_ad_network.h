#pragma once
// A simulated ad network for the desktop game: it stands in for the ad-mediation SDK, answers after a short
// start-up, loads ads after a delay with a fill rate, and draws its ads as objects under "AdNetwork" on the
// persistent root, above everything: the banner at the bottom centre, the medium rectangle centred, and
// full-screen test ads with a countdown and a close button named "AdCloseButton".
//
// Every wait of the network runs on unscaled time, so an ad shown while the game is paused still counts down.
// Events are delivered from the network's own frame update on the main thread, in the order a real SDK sends
// them: loaded or load failed; displayed, revenue paid, (reward received,) hidden; or display failed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ad_sdk.h"

namespace glimra {

class Engine;
class Settings;

/// How the network answers load requests.
enum class SimAdFill {
    Off,          ///< the network never answers the start-up (as with no connection): no consent step, no ads
    Rate,         ///< loads fill at `SimAdOptions::fillRate`
    AlwaysFill,   ///< every load fills
    NoFill,       ///< every load fails with NoFill; views stay empty
    FailDisplay,  ///< loads fill, but every full-screen ad fails to display
};

struct SimAdOptions {
    SimAdFill fill = SimAdFill::Rate;
    ConsentDialogState consent = ConsentDialogState::Applies;
    std::string countryCode = "DE";
    double fillRate = 1;             ///< 0..1, share of loads that fill in the Rate mode
    double startSeconds = 0.5;       ///< unscaled seconds from Initialise to the ready answer
    double loadSeconds = 1;          ///< unscaled seconds from a load request to its answer
    double interstitialSeconds = 5;  ///< countdown shown on interstitial and app-open ads
    double rewardedSeconds = 10;     ///< how long a rewarded ad must be watched to earn its reward
    double viewRefreshSeconds = 30;  ///< a shown view loads a new ad (and earns again) this often
    unsigned seed = 1;               ///< seeds the fill draws, which never touch the game's random source
};

/// The options the settings give: "simAdFillRate", "simAdLoadSeconds", "simConsentCountry",
/// "simAdStartSeconds", "simInterstitialSeconds", "simRewardedSeconds", "simAdRefreshSeconds"; absent keys
/// keep the defaults above.
SimAdOptions SimAdOptionsFromSettings(const Settings& settings);

/// "off", "always-fill", "no-fill" or "fail-display"; empty for anything else.
std::optional<SimAdFill> ParseSimAdFill(std::string_view text);
/// "applies", "not-applies" or "unknown"; empty for anything else.
std::optional<ConsentDialogState> ParseSimConsent(std::string_view text);

/// Shows the simulated network's ads (`sdk`, when it is one) in the game's dark look or its light one, those on
/// screen at once; any other SDK is left alone.
void SetSimAdsDark(AdSdk* sdk, bool dark);

/// A network that draws into `engine`'s persistent root; `engine` must outlive it. Its objects go with it.
std::unique_ptr<AdSdk> MakeSimAdNetwork(Engine& engine, SimAdOptions options);

}  // namespace glimra
