#pragma once
// The ad-mediation SDK as the game's ad service sees it: a key and a start-up, a ready answer with the
// consent situation, consent flags, full-screen ads (interstitial, rewarded, app-open) and two ad views
// (banner, medium rectangle). Every event reaches its listeners on the main thread, from inside a call of
// the backend's own (a frame update, or a test telling the fake to fire), never from another thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace glimra {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, MRec };

/// Interstitial, rewarded and app-open ads cover the screen; banner and MREC are views over the game.
constexpr bool IsFullscreen(AdFormat format) { return format != AdFormat::Banner && format != AdFormat::MRec; }

/// The views' sizes in canvas units (the canvas is 1080 across): the banner spans the width at the bottom, the
/// medium rectangle (300 x 250 points on a phone 360 points wide) shows centred. Screens leave room for both.
inline constexpr Vec2 kBannerCanvasSize{1080, 160};
inline constexpr Vec2 kMRecCanvasSize{900, 750};

/// "Interstitial", "Rewarded", "AppOpen", "Banner" or "MRec".
constexpr std::string_view AdFormatName(AdFormat format) {
    constexpr std::string_view names[] = {"Interstitial", "Rewarded", "AppOpen", "Banner", "MRec"};
    return names[static_cast<int>(format)];
}

/// Whether the player must be asked for consent, as the SDK's ready answer tells it.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

/// The SDK's ready answer.
struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
    std::string countryCode;  ///< the player's country, two upper-case letters ("DE"); empty when not known
    bool operator==(const SdkConfiguration&) const = default;
};

/// What the SDK tells about one ad (its ad unit comes beside it in every event).
struct AdInfo {
    std::string networkName;  ///< the ad network that served it
    double revenue = 0;       ///< what this impression earned, US dollars (not thousands)
    std::string description;  ///< printable summary for log lines
    bool operator==(const AdInfo&) const = default;
};

enum class AdErrorCode { Unspecified, NoFill, NetworkError, Timeout, NotReady, AlreadyShowing };

/// The code's own name ("NoFill"), for log lines.
constexpr std::string_view AdErrorCodeName(AdErrorCode code) {
    constexpr std::string_view names[] = {"Unspecified", "NoFill",   "NetworkError",
                                          "Timeout",     "NotReady", "AlreadyShowing"};
    return names[static_cast<int>(code)];
}

/// Why a load or a display failed.
struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string description;  ///< printable text for log lines
    bool operator==(const AdError&) const = default;
};

/// What a rewarded ad grants; the game rewards by its own rules and reads neither field.
struct AdReward {
    std::string label;
    int32_t amount = 0;
    bool operator==(const AdReward&) const = default;
};

/// What every ad request carries besides its unit.
struct AdRequest {
    /// True when the ad may be chosen from the player's data (they agreed to it); false asks for an ad that is not
    /// personalised.
    bool personalised = false;
    bool operator==(const AdRequest&) const = default;
};

/// Where an ad view sits on the screen.
enum class AdViewPosition { BottomCenter, Centered };

/// Handlers for the events of one format; empty members are not called. `adUnitId` names the unit.
/// Views (Banner, MRec) send only loaded, load failed, clicked and revenue paid.
struct AdListener {
    std::function<void(const std::string& adUnitId, const AdInfo&)> loaded;
    std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> displayed;
    std::function<void(const std::string& adUnitId, const AdError&, const AdInfo&)> displayFailed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> clicked;
    /// The full-screen ad was closed.
    std::function<void(const std::string& adUnitId, const AdInfo&)> hidden;
    /// An impression earned money; comes for views too.
    std::function<void(const std::string& adUnitId, const AdInfo&)> revenuePaid;
    /// Rewarded ads only: the player watched long enough; may come before or after `hidden`.
    std::function<void(const std::string& adUnitId, const AdReward&, const AdInfo&)> receivedReward;
};

/// One per process, owned by the engine; every call is made on the main thread.
class AdSdk {
public:
    virtual ~AdSdk() = default;

    /// Adds a handler of the ready answer; handlers run in the order they were added, once per answer.
    virtual void AddInitialisedListener(std::function<void(const SdkConfiguration&)> onInitialised) = 0;
    /// Adds handlers for one format's events; listeners of a format run in the order they were added.
    virtual void AddAdListener(AdFormat format, AdListener listener) = 0;

    /// Gives the SDK its key; a secret that is never logged.
    virtual void SetSdkKey(std::string_view key) = 0;
    /// Starts the SDK; the ready answer comes later as an initialised event.
    virtual void Initialise() = 0;
    /// Whether the player agreed to personalised ads.
    virtual void SetHasUserConsent(bool consent) = 0;
    /// Whether the player asked that their data not be sold.
    virtual void SetDoNotSell(bool doNotSell) = 0;

    /// True when an ad of that full-screen format is loaded for the unit and can be shown now.
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) = 0;
    /// Asks for an ad of that full-screen format for the unit; answered by a loaded or load-failed event.
    virtual void LoadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request) = 0;
    /// Shows the unit's loaded full-screen ad; answered by displayed (then hidden) or display-failed events.
    virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

    /// Creates the view (Banner or MRec) of the unit, hidden; it loads and refreshes by itself.
    virtual void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position,
                              const AdRequest& request) = 0;
    /// Sets the colour behind the view's ad.
    virtual void SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, Color color) = 0;
    /// Shows the view over the game, across scene changes; does nothing for a view never created. The ads it loads
    /// from now on follow `request`.
    virtual void ShowAdView(AdFormat format, const std::string& adUnitId, const AdRequest& request) = 0;
    /// Hides the view; does nothing for a view never created.
    virtual void HideAdView(AdFormat format, const std::string& adUnitId) = 0;
};

}  // namespace glimra
