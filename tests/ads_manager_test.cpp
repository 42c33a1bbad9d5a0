// The ad service on the scripted fake SDK and the deterministic clock: start-up, consent, every format.
#include "ads/ads_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "ad_sdk_fake.h"
#include "ads/ads.h"
#include "ads/analytics_startup.h"
#include "ads/consent_popup.h"
#include "board_fixture.h"
#include "core/scene_names.h"
#include "platform/application.h"
#include "platform/attribution_fake.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "platform/widgets.h"

using namespace glimra;

namespace {

// The ids differ from each other, so a call made with another format's id does not match the
// recorded call text the tests count.
const std::string kInter = "i0000000000000001";
const std::string kRewarded = "r0000000000000002";
const std::string kBanner = "b0000000000000003";
const std::string kAppOpen = "a0000000000000004";
const std::string kMRec = "m0000000000000005";

// The engine owns the fakes; the fixture keeps plain pointers to them to raise SDK events and read
// what was recorded. Most tests create the service, let the fake answer, then step frames and
// compare calls, flags and log lines.
class AdsTest : public testing::Test {
protected:
    void SetUp() override {
        // The flag is static and outlives a test, so it is reset before and after each one; the
        // consent table switches it on for some rows.
        AdsManager::inDevelopmentEditor = false;
        engine = std::make_unique<Engine>();
        // The process id keeps test processes that run side by side from writing to the same file.
        settingsPath =
            std::filesystem::path(testing::TempDir()) / ("ads_manager_settings_" + std::to_string(getpid()) + ".json");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when Settings::Load reads it below.
        std::ofstream(settingsPath) << R"({"adSdkKey": "key-not-for-logs", "adUnitInterstitial": ")" << kInter
                                    << R"(", "adUnitRewarded": ")" << kRewarded << R"(", "adUnitBanner": ")" << kBanner
                                    << R"(", "adUnitAppOpen": ")" << kAppOpen << R"(", "adUnitMrec": ")" << kMRec
                                    << R"(", "privacyPolicyUrl": "https://example.invalid/privacy"})";
        engine->SetSettings(std::make_unique<Settings>(Settings::Load(settingsPath.string(), "", nullptr)));
        auto owned = std::make_unique<AdSdkFake>();
        // The pointer is taken before ownership moves to the engine. It is valid as long as that
        // engine lives.
        sdk = owned.get();
        engine->SetAdSdk(std::move(owned));
        auto reports = std::make_unique<AttributionFake>();
        attribution = reports.get();
        engine->SetAttribution(std::move(reports));
        // The consent popup is built from these templates. They have to be registered before the
        // SDK's answer arrives, or the service finds no popup to show.
        RegisterAdTemplates(*engine);
    }
    void TearDown() override {
        // From here on the sdk and attribution pointers are stale until SetUp runs again.
        engine.reset();
        AdsManager::inDevelopmentEditor = false;
        // Every run writes the file afresh; none is left behind in the temp folder.
        std::error_code ignored;
        // The overload with an error code does not throw. A test that calls TearDown itself comes
        // through here a second time, when the file is already gone.
        std::filesystem::remove(settingsPath, ignored);
    }

    // A service object on the persistent root, through its first frame (its start-up).
    AdsManager* Create() {
        // The service hangs on the persistent root and not in a scene, so it lives on when a scene
        // is left, as the late-reward test checks.
        GameObject* obj = engine->persistentRoot()->CreateChild("AdsManager");
        auto* m = obj->AddComponent<AdsManager>();
        engine->Awaken(obj);
        engine->RunFrames(1);
        return m;
    }
    // A service that has heard the SDK's answer `state`: live, or asking for consent where the answer calls for it.
    AdsManager* CreateAnswered(ConsentDialogState state = ConsentDialogState::DoesNotApply) {
        // The answer is handled inside this call: on return the service has either set up its
        // formats or put up the popup, with no further frame needed.
        AdsManager* m = Create();
        sdk->FinishInitialisation(state, "DE");
        return m;
    }

    // A frame is 1/60 s of game time, so 30 frames are 0.5 s and 240 are 4 s. The timing tests
    // step to just before a delay and then just past it.
    void Frames(int n) { engine->RunFrames(n); }
    // This is game time: it stands still while timeScale is 0, however many frames run.
    double Now() const { return engine->time().time; }
    int Count(const std::string& call) const { return sdk->Count(call); }
    // The whole line has to match, spaces included; some of the service's messages have two spaces
    // before the ad unit id or one at the end.
    bool Logged(const std::string& text) const {
        const auto& lines = engine->logCapture()->lines;
        return std::any_of(lines.begin(), lines.end(), [&](const CaptureSink::Line& l) { return l.text == text; });
    }
    // The SDK calls that change something (ready queries left out), from `from` on.
    std::vector<std::string> Actions(size_t from = 0) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this drops the calls
        // whose text begins with IsAdReady. A test notes the number of calls so far and passes it
        // in to see only what came later.
        for (size_t i = from; i < sdk->calls.size(); ++i)
            if (sdk->calls[i].rfind("IsAdReady", 0) != 0) out.push_back(sdk->calls[i]);
        return out;
    }
    // The popup is looked for in the current scene. Once the privacy page is open it is on the
    // persistent root, and that test searches there itself.
    GameObject* Popup() const { return engine->sceneRoot()->Find("GDPRCanvasSmart"); }
    // A button on a hidden panel fails the check, since a player could not press it. The ASSERT
    // macros leave only this helper: after a failure the calling test still runs on.
    void Press(const std::string& path) {
        GameObject* popup = Popup();
        ASSERT_NE(popup, nullptr);
        GameObject* button = popup->Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        button->GetComponent<Button>()->onClick.Invoke();
    }
    FakeApplication& App() { return static_cast<FakeApplication&>(engine->app()); }

    std::filesystem::path settingsPath;
    std::unique_ptr<Engine> engine;
    AdSdkFake* sdk = nullptr;
    AttributionFake* attribution = nullptr;
};

// ---- start-up and consent ----

using AdsStartup = AdsTest;

// Both listeners are added before the SDK is started, so its answer cannot come before someone
// listens. The exact list also rules out any ad call during start-up.
TEST_F(AdsStartup, SubscribesTwiceGivesTheKeyStartsAndKeepsTheScreenOn) {
    AdsManager* ads = Create();
    EXPECT_EQ(Actions(), (std::vector<std::string>{"AddInitialisedListener", "AddInitialisedListener", "SetSdkKey",
                                                   "Initialise"}));
    EXPECT_EQ(sdk->sdkKey, "key-not-for-logs");
    EXPECT_EQ(App().sleepTimeout, -1);
    EXPECT_EQ(ads->interstitialAdUnitId, kInter);
    EXPECT_EQ(ads->mrecAdUnitId, kMRec);
    // The key in the settings file is a text that can be searched for, and no log line may contain
    // it.
    for (const auto& l : engine->logCapture()->lines) {
        EXPECT_EQ(l.text.find("key-not-for-logs"), std::string::npos) << l.text;
    }
    // Ten seconds are far past the 1 s and 1.5 s of the first loads, so a timer that had started
    // without the answer would show here.
    Frames(600);
    EXPECT_EQ(Count("LoadAd(AppOpen, " + kAppOpen + ")"), 0) << "nothing loads before the SDK answers";
    EXPECT_FALSE(ads->isSdkInitialized);
}

TEST_F(AdsStartup, ASecondServiceRemovesItselfAndStartsNothing) {
    AdsManager* first = Create();
    GameObject* again = engine->persistentRoot()->CreateChild("AdsManager");
    // A Ref turns false when its object is destroyed, so the test can ask after the second service
    // once it has removed itself; a plain pointer would dangle.
    Ref<AdsManager> second = again->AddComponent<AdsManager>();
    engine->Awaken(again);
    Frames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsService(), first);
    EXPECT_EQ(Count("Initialise"), 1);
    // Both are the first service's subscriptions. One more would mean that the second service had
    // subscribed before it removed itself, and the SDK's answer would then be handled again.
    EXPECT_EQ(Count("AddInitialisedListener"), 2);
    sdk->FinishInitialisation(ConsentDialogState::DoesNotApply, "US");
    // Its own set-up, the revenue family and the click family: one listener each, not two.
    EXPECT_EQ(Count("AddAdListener(Interstitial)"), 3);
    EXPECT_EQ(Count("CreateAdView(Banner, " + kBanner + ", BottomCenter)"), 1);
}

TEST_F(AdsStartup, FirstLaunchInAConsentRegionAsksAndStopsTheGameUntilAgreed) {
    AdsManager* ads = Create();
    // Marks the end of the start-up calls, so the lists below hold only what the answer and the
    // agree button cause.
    const size_t before = sdk->calls.size();
    sdk->FinishInitialisation(ConsentDialogState::Applies, "DE");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(ads->isAskingConsent);
    EXPECT_TRUE(ads->isSdkInitialized);
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_TRUE(Logged("CountryCodeDE"));
    EXPECT_TRUE(Logged("FS Max show gdpr dialog"));
    EXPECT_TRUE(Logged("its a gdpr zone"));
    EXPECT_TRUE(Logged("MAX SDK Initialized"));
    // Time is compared over 600 frames, ten seconds at normal speed. With timeScale at 0 not even
    // one frame's worth may pass.
    const double stoppedAt = Now();
    Frames(600);
    EXPECT_EQ(Now(), stoppedAt) << "game time, and with it the splash count, stands still";
    EXPECT_TRUE(Actions(before).empty()) << "no ad and no consent flag before the agree button";
    EXPECT_FALSE(engine->prefs().HasKey(kGdprAcceptedKey));
    EXPECT_TRUE(Popup()->Find("agreeTermsPanel")->activeSelf());
    EXPECT_FALSE(Popup()->Find("dontAgreeTermsPanel")->activeSelf());
    EXPECT_FALSE(Popup()->Find("dontAgreeAndroid")->activeSelf());

    // The press does all its work within the click: the answer is stored and saved, time runs
    // again and the formats are set up, before another frame runs.
    Press("agreeTermsPanel/AgreeToTermsPressed");
    EXPECT_EQ(engine->prefs().GetInt(kGdprAcceptedKey), 1);
    EXPECT_FALSE(engine->prefs().Dirty()) << "the answer is saved at once";
    EXPECT_EQ(engine->time().timeScale, 1);
    EXPECT_FALSE(ads->isAskingConsent);
    EXPECT_TRUE(Logged("GDPR accepted, lets run game"));
    // The order matters at the top: both consent flags reach the SDK before any listener, view or
    // load, so no request goes out without them. The medium rectangle's own listener and view come
    // near the end, after the two runs of five listeners for revenue and clicks.
    EXPECT_EQ(Actions(before), (std::vector<std::string>{
                                   "SetHasUserConsent(true)",
                                   "SetDoNotSell(false)",
                                   "AddAdListener(Interstitial)",
                                   "AddAdListener(Rewarded)",
                                   "AddAdListener(AppOpen)",
                                   "CreateAdView(Banner, " + kBanner + ", BottomCenter)",
                                   "SetAdViewBackgroundColor(Banner, " + kBanner + ", 0 0 0 1)",
                                   "AddAdListener(Interstitial)",
                                   "AddAdListener(Rewarded)",
                                   "AddAdListener(AppOpen)",
                                   "AddAdListener(Banner)",
                                   "AddAdListener(MRec)",
                                   "AddAdListener(Interstitial)",
                                   "AddAdListener(Rewarded)",
                                   "AddAdListener(AppOpen)",
                                   "AddAdListener(Banner)",
                                   "AddAdListener(MRec)",
                                   "AddAdListener(MRec)",
                                   "CreateAdView(MRec, " + kMRec + ", Centered)",
                                   "LoadAd(AppOpen, " + kAppOpen + ")",
                               }));
    EXPECT_TRUE(Logged("StatLoading"));
    // The popup goes away with the next frame, not within the press.
    Frames(1);
    EXPECT_EQ(Popup(), nullptr) << "the popup removes itself";
}

TEST_F(AdsStartup, SecondLaunchInAConsentRegionSetsUpAtOnce) {
    // The stored answer has to be there before the SDK replies, because the service decides in
    // that moment whether to ask.
    engine->prefs().SetInt(kGdprAcceptedKey, 1);
    AdsManager* ads = CreateAnswered(ConsentDialogState::Applies);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(ads->isAskingConsent);
    EXPECT_EQ(engine->time().timeScale, 1);
    EXPECT_EQ(sdk->hasUserConsent, true);
    EXPECT_EQ(Count("CreateAdView(Banner, " + kBanner + ", BottomCenter)"), 1);
    EXPECT_TRUE(Logged("its a gdpr zone"));
}

TEST_F(AdsStartup, DeclineOnlySwapsPanelsAndALaterAgreeIsAFirstAgree) {
    AdsManager* ads = CreateAnswered(ConsentDialogState::Applies);
    Frames(1);  // the popup's first frame, when the player first sees it
    Press("agreeTermsPanel/DontAgreeToTermsPressed");
    // Declining here only changes the panel. Nothing is stored, no flag goes to the SDK and the
    // game stays stopped until the player picks one of the choices that end the question.
    EXPECT_FALSE(Popup()->Find("agreeTermsPanel")->activeSelf());
    EXPECT_TRUE(Popup()->Find("dontAgreeAndroid")->activeSelf());
    Frames(120);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_FALSE(engine->prefs().HasKey(kGdprAcceptedKey));
    // The fake's flag is optional: empty means that the SDK was told nothing, which is different
    // from being told false.
    EXPECT_FALSE(sdk->hasUserConsent.has_value());
    // Back to the text, decline again, then agree from the decline panel.
    Press("dontAgreeAndroid/BackToTermsPressed");
    EXPECT_TRUE(Popup()->Find("agreeTermsPanel")->activeSelf());
    EXPECT_FALSE(Popup()->Find("dontAgreeAndroid")->activeSelf());
    Press("agreeTermsPanel/DontAgreeToTermsPressed");
    Press("dontAgreeAndroid/AgreeToTermsPressed");
    EXPECT_EQ(engine->prefs().GetInt(kGdprAcceptedKey), 1);
    EXPECT_EQ(engine->time().timeScale, 1);
    EXPECT_FALSE(ads->isAskingConsent);
    EXPECT_EQ(sdk->hasUserConsent, true);
    // One load shows that the set-up ran once, although the player went back and forth between the
    // panels first.
    EXPECT_EQ(Count("LoadAd(AppOpen, " + kAppOpen + ")"), 1);
}

// Every request the service made carried `personalised`; at least one was made.
void ExpectEveryRequest(const AdSdkFake& sdk, bool personalised, size_t from = 0) {
    // Without this check an empty list would pass the loop below unseen. With a start index, only
    // requests made after that point are judged and at least one new one is required.
    ASSERT_GT(sdk.requests.size(), from) << "ads were asked for";
    for (size_t i = from; i < sdk.requests.size(); ++i)
        EXPECT_EQ(sdk.requests[i].request.personalised, personalised) << sdk.requests[i].call;
}

// The decline panel has a second way out besides agreeing: it stores 2 where agreeing stores 1,
// tells the SDK that consent is false, and sets up the same formats.
TEST_F(AdsStartup, DecliningPlaysOnWithAdsThatAreNotPersonalised) {
    AdsManager* ads = CreateAnswered(ConsentDialogState::Applies);
    Frames(1);
    Press("agreeTermsPanel/DontAgreeToTermsPressed");
    Press("dontAgreeAndroid/PlayWithoutPersonalisedAdsPressed");
    EXPECT_EQ(engine->prefs().GetInt(kGdprAcceptedKey), 2) << "the choice is stored";
    EXPECT_FALSE(engine->prefs().Dirty()) << "and saved at once";
    EXPECT_EQ(engine->time().timeScale, 1) << "the game goes on";
    EXPECT_FALSE(ads->isAskingConsent);
    EXPECT_EQ(sdk->hasUserConsent, false);
    Frames(1);
    EXPECT_EQ(Popup(), nullptr) << "the popup removes itself";
    // The formats are set up and keep loading, every request without the player's data.
    EXPECT_EQ(Count("CreateAdView(Banner, " + kBanner + ", BottomCenter)"), 1);
    // Two seconds take the run past the first loads at 1.5 s, so requests for full-screen ads are
    // in the list as well as those for the two views.
    Frames(120);
    EXPECT_GE(Count("LoadAd(Rewarded, " + kRewarded + ")"), 1);
    ads->ShowBanner();
    ads->ShowMRec();
    ExpectEveryRequest(*sdk, false);
}

TEST_F(AdsStartup, AStoredAnswerIsNotAskedAgainAndDecidesEveryRequest) {
    struct Case {
        const char* name;
        int stored;
        ConsentDialogState state;
        bool personalised;
        int storedAfter;
    };
    // A stored answer wins over the region: with 2 stored, a reply of DoesNotApply still gives
    // requests that are not personalised. With nothing stored, DoesNotApply stores 1, while
    // Unknown stores nothing and counts as no consent.
    const Case cases[] = {
        {"agreed in a consent region", 1, ConsentDialogState::Applies, true, 1},
        {"declined in a consent region", 2, ConsentDialogState::Applies, false, 2},
        {"declined where no consent is needed: the choice stays", 2, ConsentDialogState::DoesNotApply, false, 2},
        {"nothing stored where no consent is needed", 0, ConsentDialogState::DoesNotApply, true, 1},
        {"nothing stored and the answer unknown", 0, ConsentDialogState::Unknown, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh engine, since stored answers and the service would carry over
        // from the row before.
        TearDown();
        SetUp();
        // A 0 in the table means that the key is not written at all, not that a 0 is stored.
        if (c.stored) engine->prefs().SetInt(kGdprAcceptedKey, c.stored);
        AdsManager* ads = CreateAnswered(c.state);
        EXPECT_EQ(Popup(), nullptr);
        EXPECT_EQ(engine->prefs().GetInt(kGdprAcceptedKey), c.storedAfter);
        EXPECT_EQ(sdk->hasUserConsent, c.personalised);
        Frames(120);
        ads->ShowBanner();
        ExpectEveryRequest(*sdk, c.personalised);
    }
}

TEST_F(AdsStartup, AChangedChoiceReachesTheNextRequestAndTheConsentFlag) {
    // Starting from 1, the loop below goes to 2 and back to 1, so each round really changes the
    // answer.
    engine->prefs().SetInt(kGdprAcceptedKey, 1);
    AdsManager* ads = CreateAnswered(ConsentDialogState::Applies);
    ads->ShowBanner();
    ExpectEveryRequest(*sdk, true);
    // The settings panel's switch stores the other answer; the service reads it at the next request.
    for (const int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        engine->prefs().SetInt(kGdprAcceptedKey, answer);
        // Both lists are marked before the request, so the checks see only this round. The consent
        // flag has to be the first new action: if it came after the banner's request, that request
        // would go out under the old answer.
        const size_t from = sdk->requests.size();
        const size_t callsFrom = sdk->calls.size();
        ads->ShowBanner();
        ExpectEveryRequest(*sdk, answer == 1, from);
        EXPECT_EQ(sdk->hasUserConsent, answer == 1);
        const std::vector<std::string> actions = Actions(callsFrom);
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ(actions.front(), answer == 1 ? "SetHasUserConsent(true)" : "SetHasUserConsent(false)")
            << "the flag changes before the request";
    }
}

TEST_F(AdsStartup, PrivacyLinkOpensTheGamesOwnPageAndThePopupWaits) {
    engine->RegisterScene(kPrivacySceneName, [](GameObject* root) { root->CreateChild("PrivacyMarker"); });
    AdsManager* ads = CreateAnswered(ConsentDialogState::Applies);
    Press("agreeTermsPanel/OpenPrivacyLink");
    Frames(2);
    EXPECT_EQ(engine->activeScene(), kPrivacySceneName);
    EXPECT_TRUE(App().openedUrls.empty()) << "no page outside the game";
    // The popup was created in the scene and would go with it. It has moved to the persistent root
    // and is switched off there, while the question stays open and the game stopped.
    GameObject* popup = engine->persistentRoot()->Find("GDPRCanvasSmart");
    ASSERT_NE(popup, nullptr) << "the popup outlives the screen it was shown over";
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(ads->isAskingConsent);
    EXPECT_EQ(engine->time().timeScale, 0);
}

// What each answer of the SDK leads to, on a first launch.
struct ConsentAnswerCase {
    const char* name;
    ConsentDialogState state;
    // Goes into AdsManager::inDevelopmentEditor. With it set, answers that otherwise need no popup
    // ask all the same.
    bool editor;
    bool popup;
    // Whether an answer is stored right after the SDK's reply, before the player has pressed
    // anything.
    bool stored;
    const char* logLine;
};
class AdsStartupConsent : public AdsTest, public ::testing::WithParamInterface<ConsentAnswerCase> {};

TEST_P(AdsStartupConsent, EachAnswerOnAFirstLaunch) {
    const ConsentAnswerCase& c = GetParam();
    // Set before the service is created, since the reply that depends on it is handled inside
    // CreateAnswered. TearDown resets it for the next test.
    AdsManager::inDevelopmentEditor = c.editor;
    CreateAnswered(c.state);
    EXPECT_EQ(Popup() != nullptr, c.popup);
    EXPECT_EQ(engine->prefs().HasKey(kGdprAcceptedKey), c.stored);
    if (c.stored) {
        EXPECT_FALSE(engine->prefs().Dirty()) << "saved at once";
    }
    EXPECT_TRUE(Logged(c.logLine));
    // The banner's view is created during the set-up of the formats, so it serves as the sign
    // whether that set-up ran or is waiting for the popup.
    EXPECT_EQ(Count("CreateAdView(Banner, " + kBanner + ", BottomCenter)"), c.popup ? 0 : 1);
    if (!c.popup) {
        // Consent is reported only when it was given or does not apply; an unknown answer is no consent.
        EXPECT_EQ(sdk->hasUserConsent, c.state == ConsentDialogState::DoesNotApply);
        EXPECT_EQ(sdk->doNotSell, false);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AdsStartup, AdsStartupConsent,
    ::testing::Values(
        ConsentAnswerCase{"DoesNotApply", ConsentDialogState::DoesNotApply, false, false, true,
                          "FS Max gdpr concent does not apply, Loading next scene"},
        ConsentAnswerCase{"Unknown", ConsentDialogState::Unknown, false, false, false,
                          "GDPR Consent dialog state is unknown, but will check later , Loading next scene"},
        ConsentAnswerCase{"Applies", ConsentDialogState::Applies, false, true, false, "its a gdpr zone"},
        // the development editor asks
        ConsentAnswerCase{"DoesNotApplyInTheEditor", ConsentDialogState::DoesNotApply, true, true, false,
                          "its a gdpr zone"},
        ConsentAnswerCase{"UnknownInTheEditor", ConsentDialogState::Unknown, true, true, false, "its a gdpr zone"}),
    testing_support::CaseName<ConsentAnswerCase>);

// With no popup there is no button that could start time again, so the service must not leave the
// game stopped. It logs an error and goes on as if consent had been refused.
TEST_F(AdsStartup, WithoutItsPopupTheGameGoesOnWithoutConsent) {
    TearDown();  // a fresh engine without the popup's template
    // This engine gets neither a settings file nor an attribution fake. The attribution pointer
    // still belongs to the engine that is gone and must not be used in this test.
    engine = std::make_unique<Engine>();
    auto owned = std::make_unique<AdSdkFake>();
    sdk = owned.get();
    engine->SetAdSdk(std::move(owned));
    AdsManager* ads = CreateAnswered(ConsentDialogState::Applies);
    EXPECT_EQ(engine->time().timeScale, 1);
    EXPECT_FALSE(ads->isAskingConsent);
    EXPECT_EQ(sdk->hasUserConsent, false);
    EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Error, "consent popup"));
    // The gap in the expected text is the empty ad unit id: this engine has no settings to take
    // one from.
    EXPECT_EQ(Count("CreateAdView(MRec, , Centered)"), 1);
}

struct FirstLoadsCase {
    const char* name;
    // Whether the SDK already has an interstitial when its first load falls due.
    bool interstitialReady;
};
class AdsStartupFirstLoads : public AdsTest, public ::testing::WithParamInterface<FirstLoadsCase> {};

// The frames add up from the SDK's answer: 58 are 0.97 s and 61 are 1.02 s around the second
// app-open load, 88 are 1.47 s and 91 are 1.52 s around the interstitial and rewarded loads.
TEST_P(AdsStartupFirstLoads, ComeAtOneAndAtOneAndAHalfSeconds) {
    const FirstLoadsCase& c = GetParam();
    CreateAnswered();
    // Marked ready after the answer but before 1.5 s, because the service looks at readiness only
    // when the load falls due.
    if (c.interstitialReady) sdk->SetReady(AdFormat::Interstitial, kInter, true);
    EXPECT_EQ(Count("LoadAd(AppOpen, " + kAppOpen + ")"), 1) << "the first app-open load is asked at once";
    Frames(58);
    EXPECT_EQ(Count("LoadAd(AppOpen, " + kAppOpen + ")"), 1);
    Frames(3);
    EXPECT_EQ(Count("LoadAd(AppOpen, " + kAppOpen + ")"), 2);
    Frames(27);  // 1.47 s
    EXPECT_EQ(Count("LoadAd(Interstitial, " + kInter + ")"), 0);
    EXPECT_EQ(Count("LoadAd(Rewarded, " + kRewarded + ")"), 0);
    Frames(3);
    EXPECT_EQ(Count("LoadAd(Interstitial, " + kInter + ")"), c.interstitialReady ? 0 : 1);
    EXPECT_EQ(Count("LoadAd(Rewarded, " + kRewarded + ")"), 1);
    EXPECT_TRUE(Logged("Rewarded ad requesting to load " + kRewarded));
    // Expected in both rows: the line is logged even when an interstitial is ready and the load
    // itself is left out.
    EXPECT_TRUE(Logged("Interstitial ad requesting to load  " + kInter));
    EXPECT_TRUE(Logged("ApOpen ad requesting to load  " + kAppOpen));
    Frames(600);
    EXPECT_EQ(Count("LoadAd(AppOpen, " + kAppOpen + ")"), 2) << "no reload without a close or a failure";
}

INSTANTIATE_TEST_SUITE_P(AdsStartup, AdsStartupFirstLoads,
                         ::testing::Values(FirstLoadsCase{"NoInterstitialReady", false},
                                           FirstLoadsCase{"AnInterstitialReady", true}),
                         testing_support::CaseName<FirstLoadsCase>);

// The two formats wait differently: 62 frames, 1.03 s, bring the app-open retry but not the
// interstitial's, which has come after 92 frames, 1.53 s.
TEST_F(AdsStartup, LoadFailuresRetryAfterTheirDelay) {
    CreateAnswered();
    Frames(100);
    const int inter = Count("LoadAd(Interstitial, " + kInter + ")");
    const int appOpen = Count("LoadAd(AppOpen, " + kAppOpen + ")");
    sdk->LoadFails(AdFormat::Interstitial, kInter, {AdErrorCode::NoFill, "no fill"});
    sdk->LoadFails(AdFormat::AppOpen, kAppOpen, {AdErrorCode::NoFill, "no fill"});
    EXPECT_TRUE(Logged("_Interstitial failed to load with error code: no fill"));
    EXPECT_TRUE(Logged("ApOpen failed to load with error code: no fill " + kAppOpen));
    Frames(62);
    EXPECT_EQ(Count("LoadAd(AppOpen, " + kAppOpen + ")"), appOpen + 1);
    EXPECT_EQ(Count("LoadAd(Interstitial, " + kInter + ")"), inter);
    Frames(30);
    EXPECT_EQ(Count("LoadAd(Interstitial, " + kInter + ")"), inter + 1);
}

// ---- formats ----

class AdsFormats : public AdsTest {
protected:
    // After 100 frames, 1.67 s, the first loads have been asked for. The tests below count loads
    // from here and see only those they cause.
    void SetUp() override {
        AdsTest::SetUp();
        ads = CreateAnswered();
        Frames(100);  // past the start-up loads
    }
    AdsManager* ads = nullptr;
};

// Follows one interstitial from request to the end of its after-effects. Request, display and
// close are separate events that the test raises by hand, and each delay is checked just before
// and just after it ends.
TEST_F(AdsFormats, InterstitialWithAnAdReady) {
    ads->ShowBanner();
    sdk->LoadSucceeds(AdFormat::Interstitial, kInter);
    EXPECT_TRUE(ads->isInterstitialLoaded);
    ads->ShowInterstitialWithoutConditions("Inter");
    EXPECT_TRUE(Logged("Showing...Inter Inter"));
    // The banner goes with the request and not with the ad, which follows half a second later.
    // isBannerLastShowing remembers that it has to come back.
    EXPECT_FALSE(sdk->IsAdViewShowing(AdFormat::Banner, kBanner)) << "the banner hides at once";
    EXPECT_TRUE(ads->isBannerLastShowing);
    // 28 frames are 0.47 s and 32 are 0.53 s, on either side of the 0.5 s wait.
    Frames(28);
    EXPECT_EQ(Count("ShowAd(Interstitial, " + kInter + ")"), 0);
    Frames(4);
    EXPECT_EQ(Count("ShowAd(Interstitial, " + kInter + ")"), 1) << "0.5 s after the request";

    sdk->AdDisplays(AdFormat::Interstitial, kInter);
    EXPECT_TRUE(engine->audio().Paused());
    EXPECT_TRUE(ads->isAdShowing);
    // The display stamps lastTime and the close stamps it again, so the time to the next app-open
    // ad counts from the close.
    EXPECT_DOUBLE_EQ(ads->lastTime, Now());
    Frames(120);
    const int loads = Count("LoadAd(Interstitial, " + kInter + ")");
    const int bannerShows = Count("ShowAdView(Banner, " + kBanner + ")");
    sdk->UserClosesAd(AdFormat::Interstitial, kInter);
    const double closedAt = Now();
    EXPECT_DOUBLE_EQ(ads->lastTime, closedAt);
    EXPECT_FALSE(engine->audio().Paused());
    EXPECT_FALSE(ads->isInterstitialLoaded);
    // 16 frames after the close are 0.27 s and 20 are 0.33 s, around the 0.3 s after which the
    // banner returns.
    Frames(16);
    EXPECT_EQ(Count("ShowAdView(Banner, " + kBanner + ")"), bannerShows);
    Frames(4);
    EXPECT_EQ(Count("ShowAdView(Banner, " + kBanner + ")"), bannerShows + 1) << "back 0.3 s after the close";
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_FALSE(ads->isBannerLastShowing);
    Frames(68);  // 1.47 s
    EXPECT_EQ(Count("LoadAd(Interstitial, " + kInter + ")"), loads);
    Frames(3);
    EXPECT_EQ(Count("LoadAd(Interstitial, " + kInter + ")"), loads + 1) << "reload 1.5 s after the close";
    Frames(200);  // 4.85 s
    // The flag outlasts the ad on purpose of the five-second rule: 291 frames after the close,
    // 4.85 s, it is still set, and after 303, 5.05 s, it is cleared. App-open requests are turned
    // away in that time.
    EXPECT_TRUE(ads->isAdShowing);
    Frames(12);
    EXPECT_FALSE(ads->isAdShowing) << "5 s after the close";
}

TEST_F(AdsFormats, InterstitialNotReadyRunsTheContinuationAndShowsNothing) {
    ads->ShowBanner();
    int continued = 0;
    // The continuation is set on the service before the request. With no ad ready it runs inside
    // the call, so a caller must be prepared to go on before the call returns.
    ads->interstitialContinuation = [&] { ++continued; };
    ads->ShowInterstitialWithoutConditions("completeGame");
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(ads->isBannerShowing);
    Frames(120);
    EXPECT_EQ(Count("ShowAd(Interstitial, " + kInter + ")"), 0);
}

// Each request has its own half-second wait. The first is due at frame 30 and the second, made at
// frame 6, at frame 36, so one ad is asked for by frame 33 and two by frame 39.
TEST_F(AdsFormats, TwoInterstitialRequestsInARowBothAskTheSdk) {
    ads->ShowBanner();
    sdk->SetReady(AdFormat::Interstitial, kInter, true);
    ads->ShowInterstitialWithoutConditions("Inter");
    Frames(6);
    ads->ShowInterstitialWithoutConditions("Inter");
    EXPECT_EQ(Count("HideAdView(Banner, " + kBanner + ")"), 1) << "the first hides the banner";
    Frames(27);
    EXPECT_EQ(Count("ShowAd(Interstitial, " + kInter + ")"), 1);
    Frames(6);
    EXPECT_EQ(Count("ShowAd(Interstitial, " + kInter + ")"), 2);
}

TEST_F(AdsFormats, InterstitialDisplayFailureKeepsTheBannerHiddenAndReloads) {
    ads->ShowBanner();
    sdk->SetReady(AdFormat::Interstitial, kInter, true);
    ads->ShowInterstitialWithoutConditions("Inter");
    Frames(32);
    const int loads = Count("LoadAd(Interstitial, " + kInter + ")");
    sdk->DisplayFails(AdFormat::Interstitial, kInter, {AdErrorCode::Unspecified, "broken"});
    EXPECT_TRUE(Logged("_Interstitial failed to display with error code: broken"));
    EXPECT_FALSE(engine->audio().Paused());
    Frames(92);
    EXPECT_EQ(Count("LoadAd(Interstitial, " + kInter + ")"), loads + 1);
    EXPECT_FALSE(sdk->IsAdViewShowing(AdFormat::Banner, kBanner));
}

TEST_F(AdsFormats, RewardedNotReadyLeavesTheScreenAsItWasAndNeverRewards) {
    struct Case {
        // The state before the request, which has to be the same afterwards. The last flag is set
        // by hand below to show that a refused request does not clear it either.
        bool banner, mrec, adShowing;
    };
    for (const Case c :
         {Case{true, false, false}, Case{true, true, false}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "banner " << c.banner << ", mrec " << c.mrec << ", ad " << c.adShowing);
        if (c.banner) ads->ShowBanner();
        if (c.mrec) ads->ShowMRec();
        ads->isAdShowing = c.adShowing;
        int rewards = 0;
        int told = 0;
        ads->onRewardedNotReady = [&] { ++told; };
        const int loads = Count("LoadAd(Rewarded, " + kRewarded + ")");
        // The hides of both views are added up, so one number shows that neither was hidden for a
        // moment and shown again.
        const int hides = Count("HideAdView(Banner, " + kBanner + ")") + Count("HideAdView(MRec, " + kMRec + ")");
        // The log is emptied so that the message found below is from this round and not from an
        // earlier one.
        engine->logCapture()->lines.clear();

        ads->ShowRewardedAd([&] { ++rewards; });
        EXPECT_TRUE(Logged("New Rewarded Not Ready "));
        EXPECT_EQ(told, 1) << "the game is told, so it can tell the player";
        EXPECT_EQ(ads->isBannerShowing, c.banner);
        EXPECT_EQ(ads->isMRecShowing, c.mrec);
        EXPECT_EQ(ads->isAdShowing, c.adShowing);
        EXPECT_EQ(Count("HideAdView(Banner, " + kBanner + ")") + Count("HideAdView(MRec, " + kMRec + ")"), hides)
            << "nothing flickers";
        // Five seconds leave room for any delayed step, be it a view coming back, a reward or a
        // load.
        Frames(300);
        EXPECT_EQ(sdk->IsAdViewShowing(AdFormat::Banner, kBanner), c.banner);
        EXPECT_EQ(sdk->IsAdViewShowing(AdFormat::MRec, kMRec), c.mrec);
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(Count("LoadAd(Rewarded, " + kRewarded + ")"), loads) << "no load is asked";

        // Both views are hidden so that the next round starts from its own row. The callback is
        // cleared because it refers to a counter that ends with this round.
        ads->HideBanner();
        ads->HideMRec();
        ads->onRewardedNotReady = nullptr;
    }
}

TEST_F(AdsFormats, RewardedWatchedToTheEndRewardsOncePerRewardEvent) {
    ads->ShowBanner();
    sdk->LoadSucceeds(AdFormat::Rewarded, kRewarded);
    EXPECT_TRUE(ads->isRewardedLoaded);
    int rewards = 0;
    ads->ShowRewardedAd([&] { ++rewards; });
    // For a rewarded ad the flag is set by the request itself, before the SDK reports the display,
    // and the SDK is asked at once without the interstitial's half-second wait.
    EXPECT_TRUE(ads->isAdShowing);
    EXPECT_EQ(Count("ShowAd(Rewarded, " + kRewarded + ")"), 1);
    sdk->AdDisplays(AdFormat::Rewarded, kRewarded);
    EXPECT_TRUE(engine->audio().Paused());
    Frames(60);
    sdk->GrantReward(kRewarded);
    EXPECT_EQ(rewards, 1);
    EXPECT_DOUBLE_EQ(ads->rewardedShownTime, Now());
    // The reward uses up the loaded ad, so the flag falls here and not at the close.
    EXPECT_FALSE(ads->isRewardedLoaded);
    const int bannerShows = Count("ShowAdView(Banner, " + kBanner + ")");
    sdk->UserClosesAd(AdFormat::Rewarded, kRewarded);
    EXPECT_EQ(rewards, 1) << "the close earns nothing more";
    EXPECT_FALSE(engine->audio().Paused());
    Frames(20);
    EXPECT_EQ(Count("ShowAdView(Banner, " + kBanner + ")"), bannerShows + 1);
    // With the 20 frames above this makes 296, or 4.93 s after the close; 8 more make 5.07 s, past
    // the five seconds for which the flag stays set.
    Frames(276);  // 4.93 s after the close
    EXPECT_TRUE(ads->isAdShowing);
    Frames(8);
    EXPECT_FALSE(ads->isAdShowing);
}

// The reward hangs on the SDK's reward event alone. Here the ad is displayed and closed without
// one, and the 400 frames, 6.67 s, cover both the reload and the end of the five seconds.
TEST_F(AdsFormats, RewardedClosedEarlyNeverRewards) {
    sdk->SetReady(AdFormat::Rewarded, kRewarded, true);
    int rewards = 0;
    ads->ShowRewardedAd([&] { ++rewards; });
    sdk->AdDisplays(AdFormat::Rewarded, kRewarded);
    const int loads = Count("LoadAd(Rewarded, " + kRewarded + ")");
    sdk->UserClosesAd(AdFormat::Rewarded, kRewarded);
    Frames(400);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Logged("Rewarded ad dismissed"));
    EXPECT_EQ(Count("LoadAd(Rewarded, " + kRewarded + ")"), loads + 1) << "the close reloads";
    EXPECT_FALSE(ads->isAdShowing);
}

TEST_F(AdsFormats, RewardedDisplayFailureBringsBackTheBannerAndTheFullScreenFlag) {
    struct Case {
        bool banner, mrec;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "banner " << c.banner << ", mrec " << c.mrec);
        if (c.banner) ads->ShowBanner();
        if (c.mrec) ads->ShowMRec();
        sdk->SetReady(AdFormat::Rewarded, kRewarded, true);
        int rewards = 0;
        int told = 0;
        ads->onRewardedNotReady = [&] { ++told; };
        const int loads = Count("LoadAd(Rewarded, " + kRewarded + ")");
        ads->ShowRewardedAd([&] { ++rewards; });
        // Unlike a request with no ad ready, this one gets as far as hiding the views and setting
        // the flag, so the failure has to undo both.
        EXPECT_TRUE(ads->isAdShowing);
        EXPECT_EQ(told, 0);
        EXPECT_FALSE(sdk->IsAdViewShowing(AdFormat::Banner, kBanner)) << "hidden while the ad is asked for";
        EXPECT_FALSE(sdk->IsAdViewShowing(AdFormat::MRec, kMRec));

        sdk->DisplayFails(AdFormat::Rewarded, kRewarded, {AdErrorCode::Unspecified, "broken"});
        EXPECT_TRUE(Logged("Rewarded ad failed to display with error code: broken"));
        EXPECT_FALSE(ads->isAdShowing) << "no full-screen ad is up";
        EXPECT_EQ(told, 1) << "the game is told that no video came";
        EXPECT_EQ(ads->isBannerShowing, c.banner);
        EXPECT_EQ(ads->isMRecShowing, c.mrec);
        // No frame has run since the failure: the views come back within the event, without the
        // 0.3 s wait that follows a close.
        EXPECT_EQ(sdk->IsAdViewShowing(AdFormat::Banner, kBanner), c.banner) << "back at once";
        EXPECT_EQ(sdk->IsAdViewShowing(AdFormat::MRec, kMRec), c.mrec);
        EXPECT_FALSE(ads->isBannerLastShowing);
        EXPECT_FALSE(ads->isMRECLastShowing);
        EXPECT_FALSE(engine->audio().Paused());
        // The 100 frames, 1.67 s, let the reload happen and would also show a view that comes back
        // or vanishes late.
        Frames(100);
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(Count("LoadAd(Rewarded, " + kRewarded + ")"), loads + 1) << "a new ad is loaded";
        EXPECT_EQ(sdk->IsAdViewShowing(AdFormat::Banner, kBanner), c.banner);

        ads->HideBanner();
        ads->HideMRec();
        ads->onRewardedNotReady = nullptr;
    }
}

TEST_F(AdsFormats, RewardedFailingBehindAnotherFullScreenAdLeavesItsViewsHidden) {
    ads->ShowBanner();
    sdk->SetReady(AdFormat::Interstitial, kInter, true);
    ads->ShowInterstitialWithoutConditions("Inter");
    Frames(32);
    sdk->AdDisplays(AdFormat::Interstitial, kInter);
    ASSERT_TRUE(ads->isAdShowing);

    // A rewarded request while the interstitial is up fails: the banner waits for the interstitial's close.
    sdk->SetReady(AdFormat::Rewarded, kRewarded, true);
    ads->ShowRewardedAd([] {});
    // The failure must not clear state that belongs to the interstitial. isAdShowing stays set and
    // the banner stays marked as due back, so the banner does not appear over the ad that is still
    // up.
    sdk->DisplayFails(AdFormat::Rewarded, kRewarded, {AdErrorCode::Unspecified, "already showing"});
    EXPECT_TRUE(ads->isAdShowing);
    EXPECT_FALSE(sdk->IsAdViewShowing(AdFormat::Banner, kBanner));
    EXPECT_TRUE(ads->isBannerLastShowing);

    sdk->UserClosesAd(AdFormat::Interstitial, kInter);
    Frames(20);
    EXPECT_TRUE(sdk->IsAdViewShowing(AdFormat::Banner, kBanner)) << "back after the close as usual";
}

TEST_F(AdsFormats, MRecHiddenAndRestoredAroundAFullScreenAd) {
    ads->ShowBanner();
    ads->ShowMRec();
    ads->ShowMRec();
    EXPECT_EQ(Count("ShowAdView(MRec, " + kMRec + ")"), 1) << "a second request while it shows asks nothing";
    sdk->SetReady(AdFormat::Rewarded, kRewarded, true);
    ads->ShowRewardedAd([] {});
    EXPECT_FALSE(sdk->IsAdViewShowing(AdFormat::MRec, kMRec));
    // Hiding for an ad moves the state from one flag to the other: showing goes off and
    // last-showing goes on. The close reads the second flag to know what to bring back.
    EXPECT_FALSE(ads->isMRecShowing);
    EXPECT_TRUE(ads->isMRECLastShowing);
    sdk->AdDisplays(AdFormat::Rewarded, kRewarded);
    sdk->UserClosesAd(AdFormat::Rewarded, kRewarded);
    Frames(20);
    EXPECT_TRUE(sdk->IsAdViewShowing(AdFormat::MRec, kMRec));
    EXPECT_TRUE(sdk->IsAdViewShowing(AdFormat::Banner, kBanner));
    EXPECT_TRUE(ads->isMRecShowing);
    EXPECT_FALSE(ads->isMRECLastShowing);
    ads->HideMRec();
    ads->HideMRec();
    EXPECT_EQ(Count("HideAdView(MRec, " + kMRec + ")"), 2) << "once for the ad, once for the request";
}

// A screen behind a full-screen ad may show or hide a view again; the close still brings back what the ad hid.
TEST_F(AdsFormats, ViewsTouchedUnderAFullScreenAdComeBackWithItsClose) {
    struct Case {
        const char* what;
        bool showBanner, showMRec, hideMRec;  // what a screen asks for while the ad is up
        // The two differ because a medium rectangle that counts as showing is not asked for again,
        // while the banner is.
        int bannerAsks, mrecAsks;             // what the close asks of the SDK
    };
    // In the third row ShowMRec sets the showing flag under the ad, so the close finds the view up
    // and asks 0 times. In the fourth HideMRec clears that flag again and the close asks once.
    const Case cases[] = {
        {"nothing touched", false, false, false, 1, 1},
        {"the banner shown again: asked for once more", true, false, false, 1, 1},
        {"the MREC shown again: already up, not asked again", false, true, false, 1, 0},
        {"the MREC shown and hidden again: back all the same", false, true, true, 1, 1},
    };
    const std::string bannerShow = "ShowAdView(Banner, " + kBanner + ")";
    const std::string mrecShow = "ShowAdView(MRec, " + kMRec + ")";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ads->ShowBanner();
        ads->ShowMRec();
        sdk->SetReady(AdFormat::Rewarded, kRewarded, true);
        ads->ShowRewardedAd([] {});
        sdk->AdDisplays(AdFormat::Rewarded, kRewarded);
        ASSERT_TRUE(ads->isBannerLastShowing);
        ASSERT_TRUE(ads->isMRECLastShowing);

        if (c.showBanner) ads->ShowBanner();
        if (c.showMRec) ads->ShowMRec();
        if (c.hideMRec) ads->HideMRec();
        EXPECT_EQ(ads->isBannerShowing, c.showBanner);
        EXPECT_EQ(ads->isMRecShowing, c.showMRec && !c.hideMRec);
        // Only the close settles these marks. What a screen shows or hides under the ad changes
        // the showing flags and leaves them alone.
        EXPECT_TRUE(ads->isBannerLastShowing) << "still due back";
        EXPECT_TRUE(ads->isMRECLastShowing) << "still due back";

        // Counted after the screen's own calls, so the difference below is what the close alone
        // asks for.
        const int bannerAsks = Count(bannerShow);
        const int mrecAsks = Count(mrecShow);
        sdk->UserClosesAd(AdFormat::Rewarded, kRewarded);
        Frames(20);
        EXPECT_EQ(Count(bannerShow), bannerAsks + c.bannerAsks);
        EXPECT_EQ(Count(mrecShow), mrecAsks + c.mrecAsks);
        EXPECT_TRUE(ads->isBannerShowing);
        EXPECT_TRUE(ads->isMRecShowing);
        EXPECT_FALSE(ads->isBannerLastShowing);
        EXPECT_FALSE(ads->isMRECLastShowing);
        EXPECT_TRUE(sdk->IsAdViewShowing(AdFormat::Banner, kBanner));
        EXPECT_TRUE(sdk->IsAdViewShowing(AdFormat::MRec, kMRec));

        ads->HideBanner();
        ads->HideMRec();
    }
}

// A dump of the tree shows the service's state under the flag names it always had.
TEST_F(AdsFormats, TheDumpNamesEachFlag) {
    // A new object is filled on each call, so a later dump cannot keep a field from an earlier
    // one.
    auto dump = [&] {
        nlohmann::json out = nlohmann::json::object();
        ads->DumpFields(out);
        return out;
    };
    nlohmann::json out = dump();
    std::vector<std::string> keys;
    for (const auto& [key, value] : out.items()) keys.push_back(key);
    // The keys are compared in sorted order, where the underscore stands before the small letters.
    // A field added to the dump has to be put into the expected list at its sorted place.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"_isAdLoaded", "_isSdkInitialized", "gdprChecking", "isAdShowing",
                                              "isApOpenLoaded", "isAppOpenShowing", "isBannerShowing",
                                              "isInterstitialLoaded", "isMRecShowing", "lastTime", "rVShownTime"}));
    EXPECT_EQ(out["_isSdkInitialized"], true);
    EXPECT_EQ(out["gdprChecking"], false);
    EXPECT_EQ(out["isBannerShowing"], false);
    EXPECT_EQ(out["isInterstitialLoaded"], false);

    ads->ShowBanner();
    ads->ShowMRec();
    sdk->LoadSucceeds(AdFormat::Interstitial, kInter);
    sdk->LoadSucceeds(AdFormat::Rewarded, kRewarded);
    sdk->LoadSucceeds(AdFormat::AppOpen, kAppOpen);
    out = dump();
    EXPECT_EQ(out["isBannerShowing"], true);
    EXPECT_EQ(out["isMRecShowing"], true);
    EXPECT_EQ(out["isInterstitialLoaded"], true);
    EXPECT_EQ(out["_isAdLoaded"], true);
    EXPECT_EQ(out["isApOpenLoaded"], true);
    EXPECT_EQ(out["isAppOpenShowing"], false);

    ads->ShowRewardedAd([] {});
    sdk->AdDisplays(AdFormat::Rewarded, kRewarded);
    out = dump();
    EXPECT_EQ(out["isAdShowing"], true);
    EXPECT_EQ(out["isBannerShowing"], false) << "hidden under the ad";
    // The key _isAdLoaded stands for the rewarded ad only: it follows isRewardedLoaded and falls
    // with the reward, not with the display.
    EXPECT_EQ(out["_isAdLoaded"], true) << "loaded until the reward";
    sdk->GrantReward(kRewarded);
    EXPECT_EQ(dump()["_isAdLoaded"], false);
}

TEST_F(AdsFormats, AppOpenIsAllowedOnlyPastSevenSeconds) {
    Frames(600);
    struct Case {
        double since;
        bool allowed;
    };
    // The limit itself is still refused: exactly 7 s since lastTime gives no, and one frame more,
    // 7.017 s, gives yes.
    for (const Case c : {Case{7.0, false}, Case{7.0 + 1.0 / 60, true}, Case{3, false}, Case{30, true}}) {
        ads->lastTime = Now() - c.since;
        EXPECT_EQ(ads->MayShowAppOpen(), c.allowed) << c.since;
    }
    EXPECT_TRUE(engine->logCapture()->HasContaining(LogLevel::Info, "IsAllowToShowAppOpen 7"));
}

TEST_F(AdsFormats, AppOpenCloseShiftsLastTimeOnlyPastTheSpacing) {
    Frames(3600);  // a minute in
    struct Case {
        double since;
        double expectedSince;  // after the close
    };
    // The close moves lastTime forward only when more than 30 s have passed, and then to 30 s ago:
    // 45 becomes 30 and 31 becomes 30, while 30 and 20 stay. The app-open display does not stamp
    // lastTime, or the last row could not keep its 20.
    for (const Case c : {Case{31, 30}, Case{45, 30}, Case{30, 30}, Case{20, 20}}) {
        ads->lastTime = Now() - c.since;
        sdk->AdDisplays(AdFormat::AppOpen, kAppOpen);
        ASSERT_TRUE(ads->isAppOpenShowing);
        sdk->UserClosesAd(AdFormat::AppOpen, kAppOpen, {"Net", 0, "ad#7"});
        // The difference comes from sums of fractional frame times, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(Now() - ads->lastTime, c.expectedSince, 1e-9) << c.since;
        EXPECT_FALSE(ads->isAppOpenShowing);
    }
    EXPECT_TRUE(Logged("AppOpenDismissed ad#7"));
}

TEST_F(AdsFormats, AppOpenWithinFiveSecondsOfAFullScreenCloseDoesNothing) {
    sdk->SetReady(AdFormat::Interstitial, kInter, true);
    sdk->SetReady(AdFormat::AppOpen, kAppOpen, true);
    ads->ShowInterstitialWithoutConditions("Inter");
    Frames(32);
    sdk->AdDisplays(AdFormat::Interstitial, kInter);
    sdk->UserClosesAd(AdFormat::Interstitial, kInter);
    Frames(240);  // 4 s
    int continued = 0;
    // Four seconds after the close the request is dropped entirely: not even the continuation
    // runs. The 30 frames after it, to 4.5 s, would show an ad that was merely delayed.
    ads->ShowAppOpenAdIfReady([&] { ++continued; });
    Frames(30);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(Count("ShowAd(AppOpen, " + kAppOpen + ")"), 0);
    Frames(60);  // past 5 s
    // This is 5.5 s after the close, less than the 7 s MayShowAppOpen demands, and yet the ad
    // comes. ShowAppOpenAdIfReady does not apply that longer limit itself; a caller who wants it
    // has to ask first.
    ads->ShowAppOpenAdIfReady([&] { ++continued; });
    EXPECT_TRUE(Logged("ShowingAppOpen"));
    Frames(20);
    EXPECT_EQ(Count("ShowAd(AppOpen, " + kAppOpen + ")"), 1) << "0.3 s after the request";
    sdk->AdDisplays(AdFormat::AppOpen, kAppOpen);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(ads->isAppOpenShowing);
    EXPECT_FALSE(engine->audio().Paused()) << "audio plays on under an app-open ad";
    sdk->UserClosesAd(AdFormat::AppOpen, kAppOpen);
    // A continuation passed to an app-open request has to bear being run twice for one ad.
    EXPECT_EQ(continued, 2) << "the continuation runs when the ad shows and when it closes";
}

TEST_F(AdsFormats, AppOpenNotReadyContinuesAndLoads) {
    const int loads = Count("LoadAd(AppOpen, " + kAppOpen + ")");
    int continued = 0;
    // With no ad ready the continuation runs once within the call, and the same call asks for a
    // load so that a later request may find one.
    ads->ShowAppOpenAdIfReady([&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Logged("Loading appopen"));
    EXPECT_EQ(Count("LoadAd(AppOpen, " + kAppOpen + ")"), loads + 1);
}

TEST_F(AdsFormats, RevenueReportsOneImpressionPerEventAndTwoForAnMRec) {
    const AdInfo info{"NetA", 0.0025, "ad"};
    // Each format gets a made-up unit id from its own name, which shows that the report carries
    // the id from the event and not the one from the settings.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner})
        sdk->PaysRevenue(f, "u-" + std::string(AdFormatName(f)), info);
    ASSERT_EQ(attribution->impressions.size(), 4u);
    for (const AdImpression& i : attribution->impressions) EXPECT_EQ(i.adType, 1);
    sdk->PaysRevenue(AdFormat::MRec, kMRec, info);
    ASSERT_EQ(attribution->impressions.size(), 6u);
    AdImpression expected;
    expected.adNetwork = "NetA";
    expected.mediationPlatform = "MAX";
    expected.adUnitId = kMRec;
    expected.adType = 1;
    // The report's value is the event's revenue times a thousand: 0.0025 becomes 2.5.
    expected.value = 2.5;
    expected.currency = "USD";
    expected.rendered = true;
    EXPECT_EQ(attribution->impressions[4], expected);
    // One medium-rectangle event gives two reports that differ in the ad type alone, first 1 and
    // then 3.
    expected.adType = 3;
    EXPECT_EQ(attribution->impressions[5], expected);
    EXPECT_EQ(attribution->impressions[0].adUnitId, "u-Interstitial");

    sdk->UserClicksAd(AdFormat::Banner, kBanner, info);
    sdk->UserClicksAd(AdFormat::Rewarded, kRewarded, info);
    // Clicks are reported once each, and no impression is needed before them.
    ASSERT_EQ(attribution->clicks.size(), 2u);
    EXPECT_EQ(attribution->clicks[0], (AdClick{"NetA", 1, kBanner, "MAX", {}}));
    EXPECT_EQ(attribution->clicks[1].adUnitId, kRewarded);
}

TEST_F(AdsFormats, MRecEventsOnlyLog) {
    const int views = Count("CreateAdView(MRec, " + kMRec + ", Centered)");
    sdk->LoadSucceeds(AdFormat::MRec, kMRec);
    sdk->LoadFails(AdFormat::MRec, kMRec, {AdErrorCode::NoFill, "nothing"});
    EXPECT_TRUE(Logged("MRec ad loaded"));
    // This message names the error code, where the interstitial and app-open messages carry the
    // error's text; the text "nothing" given above does not appear.
    EXPECT_TRUE(Logged("MRec ad failed to load with error code: NoFill"));
    // Five seconds pass without a new view: the service does not answer a failed load of this
    // format by creating it again.
    Frames(300);
    EXPECT_EQ(Count("CreateAdView(MRec, " + kMRec + ", Centered)"), views);
}

TEST_F(AdsFormats, ARewardAfterItsSceneWasLeftDoesNothing) {
    engine->RegisterScene("Game", [](GameObject* root) { root->CreateChild("Board"); });
    engine->RegisterScene("Menu", [](GameObject*) {});
    engine->LoadScene("Game");
    Frames(1);
    Ref<GameObject> board = engine->sceneRoot()->Find("Board");
    ASSERT_TRUE(board);
    int revived = 0;
    sdk->SetReady(AdFormat::Rewarded, kRewarded, true);
    // The callback holds a Ref and not a plain pointer, because the reward may come after the
    // board's scene is gone. It asks the Ref first and does nothing when the board no longer
    // exists.
    ads->ShowRewardedAd([board, &revived] {
        if (GameObject* b = board.get()) {
            b->SetActive(false);
            ++revived;
        }
    });
    sdk->AdDisplays(AdFormat::Rewarded, kRewarded);
    engine->LoadScene("Menu");
    Frames(2);
    EXPECT_FALSE(board);
    // The service still runs the callback it was given, since it outlives the scene. Only the
    // check inside the callback keeps the reward from touching the lost board.
    sdk->GrantReward(kRewarded);
    sdk->UserClosesAd(AdFormat::Rewarded, kRewarded);
    Frames(10);
    EXPECT_EQ(revived, 0);
    EXPECT_EQ(AdsService(), ads) << "the service outlives the scene";
}

// Without a network the service never starts the SDK it finds: no view, no full-screen ad, no consent popup; a
// rewarded request grants at once, an interstitial request goes straight on, and nothing is offered for a video.
TEST_F(AdsTest, WithoutANetworkNothingShowsAndAVideoGateOpensAtOnce) {
    GameObject* obj = engine->persistentRoot()->CreateChild("AdsManager");
    auto* ads = obj->AddComponent<AdsManager>();
    // Set between adding the component and waking it, since start-up already depends on it. That
    // is why this test does not use Create, which wakes the service itself.
    ads->withNetwork = false;
    engine->Awaken(obj);
    engine->RunSeconds(3);
    EXPECT_EQ(sdk->Count("Initialise"), 0) << "the SDK is never started";
    EXPECT_FALSE(ads->isSdkInitialized);
    EXPECT_FALSE(ads::OffersVideos());
    // The service is available even so: callers go through it as usual and it answers their
    // requests without an ad.
    EXPECT_TRUE(ads::Available());

    int rewarded = 0, continued = 0, notReady = 0;
    ads->onRewardedNotReady = [&] { ++notReady; };
    ads->interstitialContinuation = [&] { ++continued; };
    ads->ShowBanner();
    ads->ShowMRec();
    // The call returns true and has already run the reward by then, so a caller must not rely on
    // the reward coming later.
    EXPECT_TRUE(ads::ShowRewardedAd([&] { ++rewarded; }));
    EXPECT_EQ(rewarded, 1) << "the reward comes at once";
    ads->ShowInterstitialWithoutConditions("Inter");
    EXPECT_EQ(continued, 1) << "the game goes on at once";
    // Six seconds are longer than the delays of the other tests, so a second reward or a late SDK
    // call would have come by now.
    engine->RunSeconds(6);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(notReady, 0) << "nobody is told of a missing video";
    EXPECT_FALSE(ads->isAdShowing);
    // The message after the check is built only when the check fails, so front is not called on
    // the empty list.
    EXPECT_TRUE(sdk->calls.empty()) << "first call: " << sdk->calls.front();
    EXPECT_EQ(engine->time().timeScale, 1) << "no consent step stops the game";
}

// With a network the same service offers videos.
TEST_F(AdsTest, WithANetworkVideosAreOffered) {
    CreateAnswered();
    EXPECT_TRUE(ads::OffersVideos());
}

TEST(AnalyticsStartup, EachComponentLogsOnceThatItStarted) {
    Engine e;
    // This test needs no ad service, so it builds its own engine and adds the two components
    // through a scene.
    e.RegisterScene("First", [](GameObject* root) { AddAnalyticsStartup(root); });
    e.LoadScene("First");
    e.RunFrames(3);
    int started = 0;
    for (const auto& l : e.logCapture()->lines) {
        // Each comparison adds 0 or 1. Together with the two checks below, a total of 2 over three
        // frames means that each line came exactly once.
        started += l.text == "Gameplay analytics started" || l.text == "App analytics started";
    }
    EXPECT_TRUE(e.logCapture()->Has(LogLevel::Info, "Gameplay analytics started"));
    EXPECT_TRUE(e.logCapture()->Has(LogLevel::Info, "App analytics started"));
    EXPECT_EQ(started, 2);
}

}  // namespace
