#pragma once
// The ad service: the one object that talks to the ad-mediation SDK. It lives for the whole run on the persistent
// root; a second copy removes itself when created and starts nothing. Screens never include this header: they ask
// through the free functions of ads/ads.h. It is here for the program that creates the service and for the tests; the
// consent popup it puts up knows nothing of it and reports the player's agreement through a callback.
//
// Start-up: before its first frame it hands the SDK its key and starts it. When the SDK answers, the consent
// step runs (the consent popup where consent applies and was never given, with game time stopped until the
// player agrees); then the consent flags go to the SDK and the five formats are set up, each keeping one ad
// loaded. Until then no ad is ever ready and every operation behaves as it does for "not ready".
//
// Every delay here is a timer or routine on game time; none of them advance while the time scale is 0.
// Nothing caps or spaces ads: a screen asks, and an ad is shown whenever one is ready.

#include <functional>
#include <optional>
#include <string>

#include "core/ad_consent.h"
#include "platform/ad_sdk.h"
#include "platform/engine.h"

namespace glimra {

/// A read-only yes/no view of a state held elsewhere. It reads the state each time, so it never disagrees with
/// it; it lives as long as the object that holds both.
template <class State>
class StateFlag {
public:
    StateFlag(const State& state, bool (*holds)(State)) : state_(state), holds_(holds) {}
    StateFlag(const StateFlag&) = delete;
    StateFlag& operator=(const StateFlag&) = delete;

    operator bool() const { return holds_(state_); }

private:
    const State& state_;
    bool (*holds_)(State);
};

class AdsManager : public Behaviour {
    // The service's state: one value per ad format and one for its start-up. Declared ahead of the flags that
    // read them.

    /// Where the banner or the medium rectangle stands.
    enum class ViewState {
        Hidden,
        Showing,
        /// Hidden for a full-screen ad; shown again 0.3 s after that ad closes.
        HiddenForFullscreen,
        /// Shown by a screen while it was hidden for a full-screen ad. The close still asks for it again, even
        /// when a screen has hidden it in between.
        ShowingDueBack,
    };
    /// Where an interstitial, a rewarded or an app-open ad stands. Only the app-open ad is Showing while it is
    /// up; for the other two the shared `isAdShowing` says so, and it outlasts their close by 5 s.
    enum class FullscreenState { NotLoaded, Loaded, Showing };
    /// Where the start-up stands.
    enum class Stage {
        Starting,        ///< until the SDK's ready answer
        ConsentPending,  ///< the consent popup is up and game time stands still
        Live,            ///< the formats are set up, once per run
    };

    Stage stage_ = Stage::Starting;
    ViewState banner_ = ViewState::Hidden;
    ViewState mrec_ = ViewState::Hidden;
    FullscreenState interstitial_ = FullscreenState::NotLoaded;
    FullscreenState rewarded_ = FullscreenState::NotLoaded;
    FullscreenState appOpen_ = FullscreenState::NotLoaded;

    static bool OnScreen(ViewState s) { return s == ViewState::Showing || s == ViewState::ShowingDueBack; }
    static bool DueBack(ViewState s) { return s == ViewState::HiddenForFullscreen || s == ViewState::ShowingDueBack; }
    // A screen's show or hide keeps whether the view is due back after a full-screen ad.
    static ViewState AfterShow(ViewState s) { return DueBack(s) ? ViewState::ShowingDueBack : ViewState::Showing; }
    static ViewState AfterHide(ViewState s) { return DueBack(s) ? ViewState::HiddenForFullscreen : ViewState::Hidden; }
    // An ad that shows has loaded: the SDK makes an ad ready only by loading it, and tells the service so.
    static bool HasAd(FullscreenState s) { return s != FullscreenState::NotLoaded; }
    static bool IsUp(FullscreenState s) { return s == FullscreenState::Showing; }
    static bool HasAnswered(Stage s) { return s != Stage::Starting; }
    static bool AsksConsent(Stage s) { return s == Stage::ConsentPending; }

public:
    /// False when no ad network runs (the players' web page): the SDK is never started or asked, so no ad view,
    /// full-screen ad or consent popup ever shows, and a rewarded request grants its reward at once. Set before
    /// the service starts.
    bool withNetwork = true;

    /// True when the game runs in the development editor (--editor): the consent popup is asked for whatever
    /// the SDK answers. Set before the service starts.
    static bool inDevelopmentEditor;

    // Ad units, filled from the settings ("adUnitInterstitial", "adUnitRewarded", "adUnitBanner",
    // "adUnitAppOpen", "adUnitMrec") when the service wakes.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string appOpenAdUnitId;
    std::string mrecAdUnitId;

    // The service's state under the flag names of the game's rules, read-only.

    /// The banner has been asked to show and not hidden since.
    const StateFlag<ViewState> isBannerShowing{banner_, OnScreen};
    /// The medium-rectangle view shows.
    const StateFlag<ViewState> isMRecShowing{mrec_, OnScreen};
    /// The banner was hidden for a full-screen ad and is to come back after it.
    const StateFlag<ViewState> isBannerLastShowing{banner_, DueBack};
    /// The same for the medium rectangle.
    const StateFlag<ViewState> isMRECLastShowing{mrec_, DueBack};
    /// An interstitial has loaded and not been closed since.
    const StateFlag<FullscreenState> isInterstitialLoaded{interstitial_, HasAd};
    /// A rewarded ad has loaded and not been used or failed since.
    const StateFlag<FullscreenState> isRewardedLoaded{rewarded_, HasAd};
    /// An app-open ad has loaded and not been closed since.
    const StateFlag<FullscreenState> isAppOpenLoaded{appOpen_, HasAd};
    /// An app-open ad is on screen.
    const StateFlag<FullscreenState> isAppOpenShowing{appOpen_, IsUp};
    /// The SDK has said it is ready.
    const StateFlag<Stage> isSdkInitialized{stage_, HasAnswered};
    /// The consent popup is up and not yet agreed to.
    const StateFlag<Stage> isAskingConsent{stage_, AsksConsent};

    /// A full-screen ad shows, or one closed less than 5 s of game time ago; it only holds app-open ads back.
    /// Shared by the interstitial and the rewarded ad, and cleared by one timer that each close restarts, so it
    /// is a state of its own rather than a reading of theirs.
    bool isAdShowing = false;
    /// Game time (s) of the last interstitial display or close, shifted by app-open closes.
    double lastTime = 0;
    /// Game time (s) of the last granted reward.
    double rewardedShownTime = 0;
    /// The SDK's ready answer; empty until it came.
    std::optional<SdkConfiguration> sdkConfiguration;
    /// Seconds of app-open spacing.
    double appOpenTimeDelay = 30;

    /// Continuation of the last app-open request.
    std::function<void()> appOpenContinuation;
    /// Optional continuation of interstitial requests.
    std::function<void()> interstitialContinuation;
    /// Reward of the last rewarded request; kept after use.
    std::function<void()> pendingReward;
    /// Called when a rewarded ad was asked for and none could be shown (none was ready, or the one asked for
    /// failed to display), so the game can tell the player; set by the program when it creates the services
    /// (empty: nothing is said).
    std::function<void()> onRewardedNotReady;

    /// The stored consent answer ("gdpr_accepted", 0 when absent; see AdConsent).
    int StoredConsent() const;
    /// Stores the consent answer without saving the store.
    void StoredConsent(int value);

    /// Ends the consent step after the player agreed (the consent popup's agreement runs it): game time runs again, the
    /// answer is stored and saved, and the formats are set up.
    void GDPRPopupAccepted();
    /// Ends the consent step after the player declined (the consent popup's play button runs it): game time runs
    /// again, the answer is stored and saved, and the formats are set up; every ad asked for from then on is one
    /// that is not personalised.
    void GDPRPopupDeclined();

    // ---- what the screens ask for (through ads/ads.h) ----

    /// Shows the banner at the bottom centre (every call asks the SDK again).
    void ShowBanner();
    /// Hides the banner.
    void HideBanner();
    /// Hides banner and MREC, remembering which showed so they come back after a full-screen ad.
    void HideBannersAds();
    /// Shows the MREC centred; a second request while it shows changes nothing.
    void ShowMRec();
    /// Hides the MREC; nothing when it is hidden.
    void HideMRec();
    /// Shows an interstitial 0.5 s later when one is ready (the banner hides at once), otherwise runs
    /// interstitialContinuation; `placement` is only written to the log.
    void ShowInterstitialWithoutConditions(const std::string& placement);
    /// Shows a rewarded ad when one is ready, hiding banner and MREC while it is up; `reward` runs on each reward
    /// the SDK reports, never otherwise. When none is ready, or the ad fails to display, the banner, the MREC and
    /// isAdShowing are left (or put back) as they were before the request.
    void ShowRewardedAd(std::function<void()> reward);
    /// Shows an app-open ad 0.3 s later when one is ready and no full-screen ad is up or closed within 5 s.
    void ShowAppOpenAdIfReady(std::function<void()> continuation);
    /// True when more than 7 s of game time passed since lastTime.
    bool MayShowAppOpen();

    const char* TypeName() const override { return "AdsManager"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// The SDK to ask; nullptr when none runs or the service runs without a network.
    AdSdk* Network() const;

    // ---- consent and set-up ----

    void OnSdkReady(const SdkConfiguration& configuration);
    /// What an ad request carries now: personalised only while the stored answer says so. A changed answer (the
    /// settings panel's switch) is passed to the SDK's consent flag before the request that first follows it.
    AdRequest Request();
    /// Passes the consent flags to the SDK and sets up every format, once per run; the consent step calls it.
    void ShowPopUp();
    /// Format set-ups: each attaches its handlers to the SDK's events and starts its first load.
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeAppOpenAds();
    void InitializeBannerAds();
    void InitializePaidEvents();
    void InitializeClickedEvents();
    void InitializeMRecAds();

    // ---- loads ----

    /// Ask for an ad of `adUnit` (the app-open one: of AppOpenAdUnitId) unless one is ready.
    void LoadInterstitial(const std::string& adUnit);
    void LoadRewardedAd(const std::string& adUnit);
    void LoadAppOpen();
    /// Delayed loads: wait 1.5 s (interstitial, rewarded) or 1.0 s (app-open) of game time, then load. Each
    /// start is a run of its own; runs may overlap and end with the service.
    void LoadInterstitialLater(const std::string& adUnit);
    void LoadRewardedLater(const std::string& adUnit);
    void LoadAppOpenLater(const std::string& adUnit);

    // ---- around full-screen ads ----

    /// Brings back, 0.3 s of game time later, what HideBannersAds hid.
    void ShowHiddenBannersLater();
    /// Bookkeeping of an app-open close: the spacing shift of lastTime.
    void OnAppOpenDismissed();

    // ---- timer targets ----

    void ShowDueInterstitial();
    void ShowDueAppOpen();
    void ShowHiddenBannersNow();
    void DelayInterstitialShow();

    // ---- SDK event handlers ----

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnInterstitialDisplayFailedEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedDisplayFailedEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    void OnRewardedDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward, const AdInfo& info);
    void OnAppOpenLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnAppOpenLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnAppOpenDisplayFailedEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnAppOpenDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnMRecAdFailedEvent(const std::string& adUnitId, const AdError& error);
    /// MREC revenue: an impression report with ad type 3 (the shared handler reports it with 1 as well).
    void OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    /// Revenue of every format: an impression report with ad type 1.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);
    /// Clicks of every format: a click report with ad type 1.
    void OnAdClickedEvent(const std::string& adUnitId, const AdInfo& info);

    void ReportImpression(const std::string& adUnitId, const AdInfo& info, int adType);

    // What a rewarded request found before it hid the views: kept until the ad displays or fails to.
    struct RewardedRequest {
        bool bannerShowing = false;
        bool mrecShowing = false;
        bool adShowing = false;
    };
    std::optional<RewardedRequest> rewardedRequest_;
    // The consent flag last passed to the SDK; empty before the set-up passed one.
    std::optional<bool> consentPassed_;
};

/// The live engine's ad service: the first AdsManager that woke on it and still lives; nullptr when none runs.
AdsManager* AdsService();

}  // namespace glimra
