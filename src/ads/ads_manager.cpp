/*
 * Runs the game's ads from the consent question to the reload after each ad. The SDK's answer
 * leads through OnSdkReady, with or without a popup, to ShowPopUp, which passes the consent on,
 * registers the listeners and starts the first loads. From then on the SDK's events drive the
 * work: a failed load or a closed full-screen ad starts a delayed reload, and views hidden for the
 * ad return after it closes. The formats share isAdShowing, which blocks app-open ads, and
 * lastTime, from which MayShowAppOpen counts. Without a network the same methods run but reach no
 * SDK.
 */
#include "ads/ads_manager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "ads/consent_popup.h"
#include "platform/application.h"
#include "platform/attribution.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/settings.h"

namespace glimra {

// While true, an SDK answer is handled as if consent applied, whatever state the configuration
// reports.
bool AdsManager::inDevelopmentEditor = false;

namespace {

constexpr double kInterstitialDelay = 0.5;  // from hiding the banner to showing the interstitial
constexpr double kAppOpenDelay = 0.3;       // from hiding the banner to showing the app-open ad
constexpr double kBannerBackDelay = 0.3;    // after a full-screen ad, before banner and MREC come back
constexpr double kAdShowingHold = 5;        // isAdShowing stays on this long after a close
constexpr double kFullscreenReload = 1.5;   // interstitial and rewarded reloads
constexpr double kAppOpenReload = 1.0;
// Seconds that must have passed since lastTime; exactly 7 is still too soon.
constexpr double kAppOpenThreshold = 7;
// OnAppOpenDismissed takes appOpenTimeDelay off this to find how far back it sets lastTime.
constexpr double kAppOpenShiftBase = 60;

constexpr int kAdTypeAny = 1;
constexpr int kAdTypeMRec = 3;

double Now() { return engine().time().time; }
Log& AdLog() { return engine().log(); }

// A handler that calls `fn` on the service for as long as it lives.
template <class... Args>
std::function<void(const Args&...)> Handler(AdsManager* service, void (AdsManager::*fn)(const Args&...)) {
    // Holds a Ref and not the bare pointer because OnDestroy removes no listener from the SDK, so
    // an event can still arrive after the service is gone.
    return [ref = Ref<AdsManager>(service), fn](const Args&... args) {
        if (AdsManager* m = ref.get()) (m->*fn)(args...);
    };
}

// Runs a continuation held in a field; a copy, because the continuation may replace the field while it runs.
void RunIfSet(const std::function<void()>& callback) {
    // The field keeps its callback after the run, so the same one runs again at the next event
    // unless it has been replaced.
    if (!callback) return;
    auto copy = callback;
    copy();
}

// Both parameters must be taken by value: the coroutine outlives the call that started it, and a
// reference to the caller's lambda would dangle by the time the wait ends.
Routine WaitThen(double seconds, std::function<void()> then) {
    co_await WaitForSeconds{seconds};
    then();
}

}  // namespace

// ---- lifecycle ----

void AdsManager::Awake() {
    // Only one instance may be the service. A further one removes its whole game object and leaves
    // before it reads the ad units.
    if (!engine().ClaimService(this)) {
        Destroy(gameObject());
        return;
    }
    const Settings& settings = engine().settings();
    interstitialAdUnitId = settings.GetString("adUnitInterstitial");
    rewardedAdUnitId = settings.GetString("adUnitRewarded");
    bannerAdUnitId = settings.GetString("adUnitBanner");
    appOpenAdUnitId = settings.GetString("adUnitAppOpen");
    mrecAdUnitId = settings.GetString("adUnitMrec");
}

void AdsManager::Start() {
    if (AdSdk* sdk = Network()) {
        // The consent step hears the answer first and moves the start-up on; the second listener only says so.
        sdk->AddInitialisedListener(Handler(this, &AdsManager::OnSdkReady));
        sdk->AddInitialisedListener([ref = Ref<AdsManager>(this)](const SdkConfiguration&) {
            if (ref) AdLog().Info("MAX SDK Initialized");
        });
        // The listeners are added before Initialise so that an answer given during that call is
        // heard as well, and the key has to be in place by then too.
        sdk->SetSdkKey(engine().settings().GetString("adSdkKey"));
        sdk->Initialise();
    }
    engine().app().SetSleepTimeout(-1);
}

void AdsManager::OnDestroy() {
    // A duplicate that Awake turned away is destroyed as well and must not clear the entry of the
    // instance that holds the service.
    if (AdsService() == this) engine().SetService<AdsManager>(nullptr);
}

AdsManager* AdsService() { return engine().Service<AdsManager>(); }

// Null also when the engine has an SDK but withNetwork is off, so one null test covers both cases.
// The callers' own state still moves on then: ShowBanner, for one, updates banner_ with no SDK
// behind it.
AdSdk* AdsManager::Network() const { return withNetwork ? engine().adSdk() : nullptr; }

int AdsManager::StoredConsent() const { return engine().prefs().GetInt(kGdprAcceptedKey, 0); }
// Writes the value without saving it; OnSdkReady and GDPRPopupAccepted call Save themselves
// afterwards.
void AdsManager::StoredConsent(int value) { engine().prefs().SetInt(kGdprAcceptedKey, value); }

// ---- consent ----

void AdsManager::OnSdkReady(const SdkConfiguration& configuration) {
    sdkConfiguration = configuration;
    const ConsentDialogState state = configuration.consentDialogState;
    // A player who must be asked and has not answered yet gets the popup, and ShowPopUp waits for
    // the answer. An earlier answer, a popup that could not be made, a region where consent does
    // not apply and an unknown state all go on to ShowPopUp at once.
    if (state == ConsentDialogState::Applies || inDevelopmentEditor) {
        AdLog().Info("CountryCode" + configuration.countryCode);
        AdLog().Info("FS Max show gdpr dialog");
        AdLog().Info("its a gdpr zone");
        if (ReadAdConsent(engine().prefs()) == AdConsent::Unanswered) {
            // If the popup then cannot be made, ShowPopUp below still moves the stage on to Live,
            // so the pending stage does not stick.
            stage_ = Stage::ConsentPending;
            if (GameObject* popup = engine().Instantiate(kConsentPopupTemplate, engine().sceneRoot())) {
                if (auto* consent = popup->GetComponent<ConsentPopup>()) {
                    consent->onAgreed = [self = Ref<AdsManager>(this)] {
                        if (AdsManager* service = self.get()) service->GDPRPopupAccepted();
                    };
                    consent->onDeclined = [self = Ref<AdsManager>(this)] {
                        if (AdsManager* service = self.get()) service->GDPRPopupDeclined();
                    };
                }
                // Game time stands still until the player agrees; the popup runs on clicks alone.
                engine().time().timeScale = 0;
                // No listener for an ad format has been added and no ad view created yet; one of
                // the two callbacks above goes on with ShowPopUp.
                return;
            }
            // Without its popup the question cannot be asked: the game goes on with ads but without a consent.
            AdLog().Error("The consent popup could not be created; ads start without the player's consent");
        }
    } else if (state == ConsentDialogState::DoesNotApply) {
        AdLog().Info("FS Max gdpr concent does not apply, Loading next scene");
        // A choice the player made in the settings stays theirs.
        if (ReadAdConsent(engine().prefs()) == AdConsent::Unanswered) StoredConsent(1);
        engine().prefs().Save();
    } else {
        // Nothing is stored here, so a player who has not answered is still asked at a later start
        // whose answer says that consent applies.
        AdLog().Info("GDPR Consent dialog state is unknown, but will check later , Loading next scene");
    }
    ShowPopUp();
}

void AdsManager::GDPRPopupAccepted() {
    // Undoes the stop that OnSdkReady set; without this the game would stay frozen after the
    // popup.
    engine().time().timeScale = 1;
    // Has to be stored before ShowPopUp, which reads the answer back to tell the SDK.
    StoredConsent(1);
    engine().prefs().Save();
    ShowPopUp();
}

void AdsManager::GDPRPopupDeclined() {
    engine().time().timeScale = 1;
    // A refusal is stored as an answer of its own, distinct from no answer, so it does not lead to
    // the question being asked again.
    WriteAdConsent(engine().prefs(), AdConsent::NotPersonalised);
    engine().prefs().Save();
    AdLog().Info("GDPR declined, the game runs with ads that are not personalised");
    ShowPopUp();
}

// Builds the consent part of a load or show, read afresh so that a choice changed in the settings
// counts from the next request. It also tells the SDK, but only when the answer differs from the
// one passed last: after a passed true, a stored refusal sends false once and the requests after
// it send nothing. Until ShowPopUp has filled consentPassed_, the SDK hears nothing from here.
AdRequest AdsManager::Request() {
    const bool personalised = ReadAdConsent(engine().prefs()) == AdConsent::Personalised;
    if (AdSdk* sdk = Network(); sdk && consentPassed_ && *consentPassed_ != personalised) {
        sdk->SetHasUserConsent(personalised);
        consentPassed_ = personalised;
    }
    return AdRequest{personalised};
}

// Shows nothing itself: it sets up the ad formats, once per service. The stage turns Live before
// the first step, so a second SDK answer or another popup click ends in the warning and adds no
// second set of listeners.
void AdsManager::ShowPopUp() {
    if (stage_ == Stage::Live) {
        AdLog().Warning("The ad formats are set up already; a second set-up is skipped");
        return;
    }
    stage_ = Stage::Live;
    if (AdSdk* sdk = Network()) {
        // Consent is reported only when it was given or is not needed (both store 1); a declined one, or an unknown
        // answer with nothing stored, is no consent.
        consentPassed_ = ReadAdConsent(engine().prefs()) == AdConsent::Personalised;
        sdk->SetHasUserConsent(*consentPassed_);
        sdk->SetDoNotSell(false);
    }
    // The consent has to be passed on before this point, because the steps below create views and
    // request ads under it.
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeAppOpenAds();
    InitializeBannerAds();
    InitializePaidEvents();
    InitializeClickedEvents();
    InitializeMRecAds();
    // The first app-open ad is asked for at once. The delayed load that InitializeAppOpenAds has
    // queued then asks again only if none is ready by that time.
    LoadAppOpen();
    AdLog().Info("StatLoading");
}

// ---- format set-ups ----

void AdsManager::InitializeInterstitialAds() {
    if (AdSdk* sdk = Network()) {
        AdListener l;
        l.loaded = Handler(this, &AdsManager::OnInterstitialLoadedEvent);
        l.loadFailed = Handler(this, &AdsManager::OnInterstitialLoadFailedEvent);
        l.displayFailed = Handler(this, &AdsManager::OnInterstitialDisplayFailedEvent);
        l.hidden = Handler(this, &AdsManager::OnInterstitialHiddenEvent);
        l.displayed = Handler(this, &AdsManager::OnInterstitialDisplayedEvent);
        sdk->AddAdListener(AdFormat::Interstitial, std::move(l));
    }
    // The wait is started without an SDK too; LoadInterstitial then finds none and does nothing.
    LoadInterstitialLater(interstitialAdUnitId);
}

void AdsManager::InitializeRewardedAds() {
    if (AdSdk* sdk = Network()) {
        AdListener l;
        l.loaded = Handler(this, &AdsManager::OnRewardedLoadedEvent);
        l.loadFailed = Handler(this, &AdsManager::OnRewardedLoadFailedEvent);
        l.displayFailed = Handler(this, &AdsManager::OnRewardedDisplayFailedEvent);
        l.displayed = Handler(this, &AdsManager::OnRewardedDisplayedEvent);
        l.hidden = Handler(this, &AdsManager::OnRewardedHiddenEvent);
        l.receivedReward = Handler(this, &AdsManager::OnRewardedReceivedRewardEvent);
        sdk->AddAdListener(AdFormat::Rewarded, std::move(l));
    }
    LoadRewardedLater(rewardedAdUnitId);
}

void AdsManager::InitializeAppOpenAds() {
    if (AdSdk* sdk = Network()) {
        AdListener l;
        l.loaded = Handler(this, &AdsManager::OnAppOpenLoadedEvent);
        l.loadFailed = Handler(this, &AdsManager::OnAppOpenLoadFailedEvent);
        l.displayFailed = Handler(this, &AdsManager::OnAppOpenDisplayFailedEvent);
        l.hidden = Handler(this, &AdsManager::OnAppOpenDismissedEvent);
        l.displayed = Handler(this, &AdsManager::OnAppOpenDisplayedEvent);
        sdk->AddAdListener(AdFormat::AppOpen, std::move(l));
    }
    LoadAppOpenLater(appOpenAdUnitId);
}

void AdsManager::InitializeBannerAds() {
    AdSdk* sdk = Network();
    if (!sdk) return;
    // Creating the view does not count as showing it, so banner_ is left alone until ShowBanner is
    // called.
    sdk->CreateAdView(AdFormat::Banner, bannerAdUnitId, AdViewPosition::BottomCenter, Request());
    sdk->SetAdViewBackgroundColor(AdFormat::Banner, bannerAdUnitId, Color(0, 0, 0, 1));
}

void AdsManager::InitializePaidEvents() {
    AdLog().Info("InitializePaidEvents");
    AdSdk* sdk = Network();
    if (!sdk) return;
    // These listeners come on top of those from the format set-ups, so AddAdListener has to keep
    // several for one format.
    for (AdFormat f :
         {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::MRec}) {
        AdListener l;
        l.revenuePaid = Handler(this, &AdsManager::OnAdRevenuePaidEvent);
        sdk->AddAdListener(f, std::move(l));
    }
}

void AdsManager::InitializeClickedEvents() {
    AdSdk* sdk = Network();
    if (!sdk) return;
    for (AdFormat f :
         {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::MRec}) {
        AdListener l;
        l.clicked = Handler(this, &AdsManager::OnAdClickedEvent);
        sdk->AddAdListener(f, std::move(l));
    }
}

void AdsManager::InitializeMRecAds() {
    AdSdk* sdk = Network();
    if (!sdk) return;
    AdListener l;
    l.loaded = Handler(this, &AdsManager::OnMRecAdLoadedEvent);
    l.loadFailed = Handler(this, &AdsManager::OnMRecAdFailedEvent);
    l.revenuePaid = Handler(this, &AdsManager::OnMRecAdRevenuePaidEvent);
    // The listener goes in before CreateAdView so that the result of a load started by that call
    // is heard.
    sdk->AddAdListener(AdFormat::MRec, std::move(l));
    sdk->CreateAdView(AdFormat::MRec, mrecAdUnitId, AdViewPosition::Centered, Request());
}

// ---- loads ----

void AdsManager::LoadInterstitial(const std::string& adUnit) {
    AdSdk* sdk = Network();
    // An ad that is ready is kept. The chain of delayed reloads then ends here and starts again
    // when that ad closes or fails to display.
    if (sdk && !sdk->IsAdReady(AdFormat::Interstitial, adUnit)) sdk->LoadAd(AdFormat::Interstitial, adUnit, Request());
}

void AdsManager::LoadRewardedAd(const std::string& adUnit) {
    AdLog().Info("Rewarded ad requesting to load " + adUnit);
    AdSdk* sdk = Network();
    if (sdk && !sdk->IsAdReady(AdFormat::Rewarded, adUnit)) sdk->LoadAd(AdFormat::Rewarded, adUnit, Request());
}

void AdsManager::LoadAppOpen() {
    AdSdk* sdk = Network();
    if (sdk && !sdk->IsAdReady(AdFormat::AppOpen, appOpenAdUnitId))
        sdk->LoadAd(AdFormat::AppOpen, appOpenAdUnitId, Request());
}

void AdsManager::LoadInterstitialLater(const std::string& adUnit) {
    AdLog().Info("Interstitial ad requesting to load  " + adUnit);
    // The lambda holds a bare this, so the routine must not outlive the service. A failed load
    // comes back here through its event, which makes a steady retry without a limit: after a
    // failure at 10 s the next load is asked for at 11.5 s.
    StartCoroutine(WaitThen(kFullscreenReload, [this, adUnit] { LoadInterstitial(adUnit); }));
}

void AdsManager::LoadRewardedLater(const std::string& adUnit) {
    StartCoroutine(WaitThen(kFullscreenReload, [this, adUnit] { LoadRewardedAd(adUnit); }));
}

// The unit passed in only goes to the log; LoadAppOpen reads appOpenAdUnitId, which is also what
// the callers here pass.
void AdsManager::LoadAppOpenLater(const std::string& adUnit) {
    AdLog().Info("ApOpen ad requesting to load  " + adUnit);
    StartCoroutine(WaitThen(kAppOpenReload, [this] { LoadAppOpen(); }));
}

// ---- banner and MREC ----

void AdsManager::ShowBanner() {
    if (AdSdk* sdk = Network()) sdk->ShowAdView(AdFormat::Banner, bannerAdUnitId, Request());
    banner_ = AfterShow(banner_);
    AdLog().Error("Banner Showing -----");
}

void AdsManager::HideBanner() {
    if (AdSdk* sdk = Network()) sdk->HideAdView(AdFormat::Banner, bannerAdUnitId);
    AdLog().Info("<color=green>Banner Hiding -----</color>");
    banner_ = AfterHide(banner_);
}

// Each view is handled by itself, and only one that is on screen gets the mark, so a view that was
// not up before the ad does not appear after it. The displayed events call this again to catch a
// view shown between the request and the ad.
void AdsManager::HideBannersAds() {
    // A view stays due back until ShowHiddenBannersNow brings it back: a screen's own hide in between does not cancel
    // that.
    if (OnScreen(banner_)) {
        HideBanner();
        // HideBanner has just written banner_ itself, so a mark set before that call would be
        // overwritten.
        banner_ = ViewState::HiddenForFullscreen;
    }
    if (OnScreen(mrec_)) {
        HideMRec();
        mrec_ = ViewState::HiddenForFullscreen;
    }
}

void AdsManager::ShowHiddenBannersLater() {
    // The view states are read when the time is up and not now, so what a screen shows or hides
    // during these 0.3 seconds counts.
    Invoke("ShowDely", kBannerBackDelay, [this] { ShowHiddenBannersNow(); });
}

void AdsManager::ShowHiddenBannersNow() {
    // A banner that a screen showed meanwhile is asked for once more; the MREC's own request skips that.
    if (DueBack(banner_)) {
        ShowBanner();
        // Set outright, whatever AfterShow made of the state, so that the banner is no longer due
        // and a second delayed run does not ask for it again.
        banner_ = ViewState::Showing;
    }
    if (DueBack(mrec_)) {
        ShowMRec();
        mrec_ = ViewState::Showing;
    }
}

void AdsManager::ShowMRec() {
    if (OnScreen(mrec_)) return;
    if (AdSdk* sdk = Network()) sdk->ShowAdView(AdFormat::MRec, mrecAdUnitId, Request());
    mrec_ = AfterShow(mrec_);
}

void AdsManager::HideMRec() {
    if (!OnScreen(mrec_)) return;
    if (AdSdk* sdk = Network()) sdk->HideAdView(AdFormat::MRec, mrecAdUnitId);
    mrec_ = AfterHide(mrec_);
}

// ---- interstitial ----

void AdsManager::ShowInterstitialWithoutConditions(const std::string& placement) {
    AdLog().Info("Showing...Inter " + placement);
    AdSdk* sdk = Network();
    if (sdk && sdk->IsAdReady(AdFormat::Interstitial, interstitialAdUnitId)) {
        HideBannersAds();
        // The views are hidden first and have half a second to go before the ad comes up. The
        // continuation does not run on this path yet; it follows when the ad closes or fails to
        // display.
        Invoke("ShowingINter", kInterstitialDelay, [this] { ShowDueInterstitial(); });
        return;
    }
    // Nothing is loaded here: the reload routine keeps one ad coming.
    RunIfSet(interstitialContinuation);
}

void AdsManager::ShowDueInterstitial() {
    // The SDK is looked up again after the delay, but whether the ad is ready was settled before
    // it and is not asked a second time.
    if (AdSdk* sdk = Network()) sdk->ShowAd(AdFormat::Interstitial, interstitialAdUnitId);
}

// Ends the hold after a close; until then ShowAppOpenAdIfReady turns requests away.
void AdsManager::DelayInterstitialShow() { isAdShowing = false; }

void AdsManager::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    isAdShowing = true;
    engine().audio().SetPaused(true);
    // Set here and again on closing, so the wait in MayShowAppOpen counts from the close: for an
    // ad shown at 100 s and closed at 130 s, it says yes only after 137 s.
    lastTime = Now();
    HideBannersAds();
    AdLog().Info("_Interstitial Ads Is Displayed: ");
}

void AdsManager::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
    lastTime = Now();
    engine().audio().SetPaused(false);
    // The timer of an earlier close has to go first: with closes at 10 s and 13 s the flag falls
    // at 18 s, not at 15 s.
    CancelInvoke("DelayInterstitialShow");
    Invoke("DelayInterstitialShow", kAdShowingHold, [this] { DelayInterstitialShow(); });
    // Marked as gone before the continuation runs, so code in it that looks at the state does not
    // find this ad still loaded.
    interstitial_ = FullscreenState::NotLoaded;
    RunIfSet(interstitialContinuation);
    AdLog().Info("_Interstitial dismissed ");
    ShowHiddenBannersLater();
    LoadInterstitialLater(interstitialAdUnitId);
}

void AdsManager::OnInterstitialDisplayFailedEvent(const std::string&, const AdError& error, const AdInfo&) {
    AdLog().Warning("_Interstitial failed to display with error code: " + error.description);
    RunIfSet(interstitialContinuation);
    LoadInterstitialLater(interstitialAdUnitId);
}

void AdsManager::OnInterstitialLoadFailedEvent(const std::string&, const AdError& error) {
    AdLog().Warning("_Interstitial failed to load with error code: " + error.description);
    LoadInterstitialLater(interstitialAdUnitId);
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    AdLog().Info("Interstitial loaded ");
    interstitial_ = FullscreenState::Loaded;
}

// ---- rewarded ----

void AdsManager::ShowRewardedAd(std::function<void()> reward) {
    // Replaces the callback of an earlier request, so a reward that was not earned by now can no
    // longer run.
    pendingReward = std::move(reward);
    if (!withNetwork) {
        // Nothing to watch: what only asked for a video goes on.
        AdLog().Info("No ad network: the reward is granted at once");
        RunIfSet(pendingReward);
        return;
    }
    AdSdk* sdk = Network();
    if (!sdk || !sdk->IsAdReady(AdFormat::Rewarded, rewardedAdUnitId)) {
        // Not ready: nothing is hidden or flagged, so the screen stays as it was; no load is asked here (the
        // reload routine keeps one coming) and the reward never runs.
        AdLog().Info("New Rewarded Not Ready ");
        if (onRewardedNotReady) onRewardedNotReady();
        return;
    }
    // Remembered so that an ad that then fails to display gives back what this request took away.
    rewardedRequest_ = RewardedRequest{OnScreen(banner_), OnScreen(mrec_), isAdShowing};
    // Has to follow the snapshot above, because it changes the view states that the snapshot
    // reads.
    HideBannersAds();
    // Raised with the request and not only on display, so that no app-open request is accepted in
    // between.
    isAdShowing = true;
    sdk->ShowAd(AdFormat::Rewarded, rewardedAdUnitId);
}

void AdsManager::OnRewardedDisplayedEvent(const std::string&, const AdInfo&) {
    // The ad came up, so there is nothing left to give back. Left in place, the snapshot could be
    // applied by the failure of some later ad.
    rewardedRequest_.reset();
    isAdShowing = true;
    engine().audio().SetPaused(true);
    AdLog().Info("Rewarded ad displayed");
    HideBannersAds();
}

void AdsManager::OnRewardedReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
    AdLog().Info("Rewarded ad received reward ");
    rewarded_ = FullscreenState::NotLoaded;
    rewardedShownTime = Now();
    // The reward hangs on this event alone and not on the close, so a video closed before it was
    // earned grants nothing. The close leaves pendingReward in place, so the two events may come
    // in either order.
    RunIfSet(pendingReward);
}

// Leaves lastTime alone, unlike the interstitial's close: after a rewarded ad only the five
// seconds of isAdShowing hold an app-open ad back, and MayShowAppOpen does not count from it.
void AdsManager::OnRewardedHiddenEvent(const std::string&, const AdInfo&) {
    engine().audio().SetPaused(false);
    AdLog().Info("Rewarded ad dismissed");
    rewarded_ = FullscreenState::NotLoaded;
    ShowHiddenBannersLater();
    LoadRewardedLater(rewardedAdUnitId);
    // The timer's name is shared with the interstitial, so the latest close of either format
    // decides when the flag falls.
    CancelInvoke("DelayInterstitialShow");
    Invoke("DelayInterstitialShow", kAdShowingHold, [this] { DelayInterstitialShow(); });
}

void AdsManager::OnRewardedDisplayFailedEvent(const std::string&, const AdError& error, const AdInfo&) {
    AdLog().Warning("Rewarded ad failed to display with error code: " + error.description);
    rewarded_ = FullscreenState::NotLoaded;
    LoadRewardedLater(rewardedAdUnitId);
    // Nothing came up: the banner and MREC the request hid come back at once and the full-screen flag is what
    // it was. Views hidden by another full-screen ad stay hidden until that one closes.
    if (const std::optional<RewardedRequest> before = std::exchange(rewardedRequest_, std::nullopt)) {
        // If the banner was up, the MREC was not and the flag was down, only the banner returns
        // here and isAdShowing goes back to false.
        if (before->bannerShowing) {
            ShowBanner();
            banner_ = ViewState::Showing;
        }
        if (before->mrecShowing) {
            ShowMRec();
            mrec_ = ViewState::Showing;
        }
        isAdShowing = before->adShowing;
        // The player asked for a video and saw none: the same word as when none was ready.
        if (onRewardedNotReady) onRewardedNotReady();
    }
}

void AdsManager::OnRewardedLoadFailedEvent(const std::string&, const AdError& error) {
    AdLog().Warning("Rewarded ad failed to load with error code: " + error.description);
    rewarded_ = FullscreenState::NotLoaded;
    LoadRewardedLater(rewardedAdUnitId);
}

void AdsManager::OnRewardedLoadedEvent(const std::string&, const AdInfo&) {
    AdLog().Info("Rewarded ad loaded ");
    rewarded_ = FullscreenState::Loaded;
}

// ---- app-open ----

void AdsManager::ShowAppOpenAdIfReady(std::function<void()> continuation) {
    // Stored even when the next line turns the request away. It is not run here in that case, so a
    // caller cannot count on going on at once.
    appOpenContinuation = std::move(continuation);
    if (appOpen_ == FullscreenState::Showing || isAdShowing) return;
    AdSdk* sdk = Network();
    if (sdk && sdk->IsAdReady(AdFormat::AppOpen, appOpenAdUnitId)) {
        HideBannersAds();
        Invoke("ShowingAppOpen", kAppOpenDelay, [this] { ShowDueAppOpen(); });
        AdLog().Info("ShowingAppOpen");
        return;
    }
    AdLog().Info("Loading appopen");
    // With no ad ready the caller goes on straight away, and the load that follows serves a later
    // request. It needs no test of its own, as the one above has just found nothing ready.
    RunIfSet(appOpenContinuation);
    if (sdk) sdk->LoadAd(AdFormat::AppOpen, appOpenAdUnitId, Request());
}

void AdsManager::ShowDueAppOpen() {
    if (AdSdk* sdk = Network()) sdk->ShowAd(AdFormat::AppOpen, appOpenAdUnitId);
}

// Only gives an answer: ShowAppOpenAdIfReady does not ask it, so a caller that wants the pause
// kept has to ask first.
bool AdsManager::MayShowAppOpen() {
    const double since = Now() - lastTime;
    AdLog().Info(fmt::format("IsAllowToShowAppOpen {}", since));
    return since > kAppOpenThreshold;
}

void AdsManager::OnAppOpenDismissed() {
    // OnAppOpenDismissedEvent has already set NotLoaded, so this changes nothing when the call
    // comes from there.
    if (appOpen_ == FullscreenState::Showing) appOpen_ = FullscreenState::Loaded;
    const double now = Now();
    // A lastTime within the delay is left as it is; an older one is moved closer to now. With a
    // delay of 55, for instance, it lands 5 s back and MayShowAppOpen refuses for 2 more seconds;
    // with a delay of 40 it lands 20 s back and the answer is yes at once.
    if (now - lastTime > appOpenTimeDelay) lastTime = now - (kAppOpenShiftBase - appOpenTimeDelay);
}

// The continuation runs on display and again on dismissal, so it has to bear being run twice for
// one ad.
void AdsManager::OnAppOpenDisplayedEvent(const std::string&, const AdInfo&) {
    // Audio plays on under an app-open ad.
    RunIfSet(appOpenContinuation);
    appOpen_ = FullscreenState::Showing;
    HideBannersAds();
}

void AdsManager::OnAppOpenDismissedEvent(const std::string&, const AdInfo& info) {
    RunIfSet(appOpenContinuation);
    appOpen_ = FullscreenState::NotLoaded;
    ShowHiddenBannersLater();
    AdLog().Info("AppOpenDismissed " + info.description);
    OnAppOpenDismissed();
    LoadAppOpenLater(appOpenAdUnitId);
}

void AdsManager::OnAppOpenDisplayFailedEvent(const std::string&, const AdError& error, const AdInfo& info) {
    AdLog().Warning("_AppOpen failed to display with error code: " + error.description + "  " + info.description);
    RunIfSet(appOpenContinuation);
    LoadAppOpenLater(appOpenAdUnitId);
}

void AdsManager::OnAppOpenLoadFailedEvent(const std::string& adUnitId, const AdError& error) {
    AdLog().Warning("ApOpen failed to load with error code: " + error.description + " " + adUnitId);
    LoadAppOpenLater(appOpenAdUnitId);
}

void AdsManager::OnAppOpenLoadedEvent(const std::string&, const AdInfo& info) {
    AdLog().Info("ApOpen loaded with adInfo" + info.description);
    // A load heard while one shows leaves it showing.
    if (appOpen_ == FullscreenState::NotLoaded) appOpen_ = FullscreenState::Loaded;
}

// ---- MREC ----

void AdsManager::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) { AdLog().Info("MRec ad loaded"); }

void AdsManager::OnMRecAdFailedEvent(const std::string&, const AdError& error) {
    // The view is not reloaded from here.
    AdLog().Warning(std::string("MRec ad failed to load with error code: ") + std::string(AdErrorCodeName(error.code)));
}

// ---- revenue and clicks ----

void AdsManager::ReportImpression(const std::string& adUnitId, const AdInfo& info, int adType) {
    Attribution* attribution = engine().attribution();
    // Attribution is optional; without it the revenue goes unreported and the ads run on as
    // before.
    if (!attribution) return;
    AdImpression impression;
    impression.adNetwork = info.networkName;
    impression.mediationPlatform = "MAX";
    impression.adUnitId = adUnitId;
    impression.adType = adType;
    // Scaled by a thousand: a revenue of 0.0125 is passed on as 12.5.
    impression.value = info.revenue * 1000;
    impression.currency = "USD";
    impression.rendered = true;
    attribution->ReportAdImpression(impression);
}

void AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    AdLog().Info("OnAdRevenuePaidEvent");
    ReportImpression(adUnitId, info, kAdTypeAny);
}

void AdsManager::OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    AdLog().Info("OnAdRevenuePaidEvent");
    ReportImpression(adUnitId, info, kAdTypeMRec);
}

void AdsManager::OnAdClickedEvent(const std::string& adUnitId, const AdInfo& info) {
    Attribution* attribution = engine().attribution();
    if (!attribution) return;
    AdClick click;
    click.adNetwork = info.networkName;
    // One handler serves all five formats, so a click on the MREC carries the general type as
    // well.
    click.adType = kAdTypeAny;
    click.adUnitId = adUnitId;
    click.mediationPlatform = "MAX";
    attribution->ReportAdClick(click);
}

// Some keys differ from the member names: _isAdLoaded holds isRewardedLoaded, and gdprChecking
// holds isAskingConsent. Whatever reads the dump goes by the keys, so renaming a member must leave
// them as they are. The bool() casts make sure that plain true or false values go into the JSON.
void AdsManager::DumpFields(nlohmann::json& out) const {
    out["isBannerShowing"] = bool(isBannerShowing);
    out["isMRecShowing"] = bool(isMRecShowing);
    out["_isSdkInitialized"] = bool(isSdkInitialized);
    out["gdprChecking"] = bool(isAskingConsent);
    out["isAdShowing"] = isAdShowing;
    out["isInterstitialLoaded"] = bool(isInterstitialLoaded);
    out["_isAdLoaded"] = bool(isRewardedLoaded);
    out["isApOpenLoaded"] = bool(isAppOpenLoaded);
    out["isAppOpenShowing"] = bool(isAppOpenShowing);
    out["lastTime"] = lastTime;
    out["rVShownTime"] = rewardedShownTime;
}

}  // namespace glimra
