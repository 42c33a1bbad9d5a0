// The simulated ad network: its answers, loads, test ads on unscaled time, views, and the real program playing a
// daily with a revive through its rewarded ad.
#include "platform/sim/sim_ad_network.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_sdk.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/space.h"
#include "platform/widgets.h"
#include "program_fixture.h"

using namespace glimra;

namespace {

// One unit id serves every format, since the network keeps loads apart by format and unit
// together.
const std::string kUnit = "u000000000000001";

// Runs the simulated network on an engine of its own and records what its listeners hear as short
// lines of text, such as "Rewarded displayed". A test calls CreateNetwork first, asks for ads,
// moves time on with Seconds or single frames, and compares the recorded lines in order. The ads
// are ordinary objects under the persistent root, so they are found by name and clicked through
// their buttons. Callbacks are checked after a frame has run, while changes to the objects can
// often be seen straight after the call.
class SimNetwork : public testing::Test {
protected:
    // A network on a fresh engine; every event of every format is written to `events`.
    void CreateNetwork(SimAdFill fill, ConsentDialogState consent = ConsentDialogState::Applies, double fillRate = 1) {
        // The network was made with a reference to the engine, so it has to go first, here and in
        // TearDown. Clearing the events last drops whatever the old pair still reported.
        network.reset();
        engine.reset();
        events.clear();
        engine = std::make_unique<Engine>();
        SimAdOptions o;
        o.fill = fill;
        o.consent = consent;
        o.countryCode = "FR";
        // Decides the outcome of a load in Rate mode; the other modes tested ignore it.
        o.fillRate = fillRate;
        // These times are short and distinct, and the tests step to just before and just after
        // them: 0.45 s and then 0.1 s more straddle the start at 0.5 s. Changing one means
        // changing the waits that rely on it.
        o.startSeconds = 0.5;
        o.loadSeconds = 1;
        o.interstitialSeconds = 2;
        o.rewardedSeconds = 3;
        o.viewRefreshSeconds = 10;
        network = MakeSimAdNetwork(*engine, o);
        // Registered before any test calls Initialise, so the one answer cannot be missed. The
        // consent state is written as its number: "ready 1 FR" stands for Applies.
        network->AddInitialisedListener([this](const SdkConfiguration& c) {
            events.push_back(fmt::format("ready {} {}", static_cast<int>(c.consentDialogState), c.countryCode));
        });
        for (AdFormat f :
             {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::MRec}) {
            // The name is captured by value, because the listeners are called long after this pass
            // of the loop has ended.
            const std::string name(AdFormatName(f));
            AdListener l;
            l.loaded = [this, name](const std::string&, const AdInfo&) { events.push_back(name + " loaded"); };
            l.loadFailed = [this, name](const std::string&, const AdError& e) {
                events.push_back(name + " loadFailed " + std::string(AdErrorCodeName(e.code)));
            };
            l.displayed = [this, name](const std::string&, const AdInfo&) { events.push_back(name + " displayed"); };
            l.displayFailed = [this, name](const std::string&, const AdError& e, const AdInfo&) {
                events.push_back(name + " displayFailed " + std::string(AdErrorCodeName(e.code)));
            };
            l.clicked = [this, name](const std::string&, const AdInfo&) { events.push_back(name + " clicked"); };
            l.hidden = [this, name](const std::string&, const AdInfo&) { events.push_back(name + " hidden"); };
            l.revenuePaid = [this, name](const std::string&, const AdInfo& info) {
                // Checked inside the listener, so every test in which an ad earns also checks that
                // the amount is positive.
                EXPECT_GT(info.revenue, 0);
                events.push_back(name + " revenuePaid");
            };
            l.receivedReward = [this, name](const std::string&, const AdReward&, const AdInfo&) {
                events.push_back(name + " receivedReward");
            };
            network->AddAdListener(f, std::move(l));
        }
    }
    void TearDown() override {
        network.reset();
        engine.reset();
    }
    void Seconds(double s) { engine->RunSeconds(s); }
    // Returns the events and leaves the list empty, so the next comparison covers just what
    // happened since.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
    GameObject* Find(const std::string& name) const { return engine->persistentRoot()->Find(name); }
    // Invokes the button's handler directly, without asking whether a tap could reach it.
    // ButtonAtScreenCentre is the check for what lies on top.
    void Click(const std::string& name) {
        GameObject* obj = Find(name);
        ASSERT_NE(obj, nullptr) << name;
        obj->GetComponent<Button>()->onClick.Invoke();
    }
    // The button a tap at the centre of the screen reaches.
    Button* ButtonAtScreenCentre() {
        // The point is half of 1080 by 1920. Both roots are searched, so the result may be a
        // button of the scene or of an ad, or null when neither has one there.
        GameObject* roots[] = {engine->sceneRoot(), engine->persistentRoot()};
        return InputRouter::ButtonAt({540, 960}, roots, 2);
    }
    // A loaded full-screen ad of `format`, shown.
    void ShowLoaded(AdFormat format) {
        // A load takes 1 s, so 1.05 s is just enough. The "loaded" line is dropped before the
        // show, and the one frame after it delivers the show's own events, which are left for the
        // test to read.
        network->LoadAd(format, kUnit, {});
        Seconds(1.05);
        ASSERT_TRUE(network->IsAdReady(format, kUnit));
        TakeEvents();
        network->ShowAd(format, kUnit);
        engine->RunFrames(1);
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<AdSdk> network;
    std::vector<std::string> events;
};

TEST_F(SimNetwork, AnswersAfterItsStartUpUnlessSwitchedOff) {
    struct Case {
        SimAdFill fill;
        ConsentDialogState consent;
        std::vector<std::string> answer;
    };
    const Case cases[] = {
        {SimAdFill::Rate, ConsentDialogState::Applies, {"ready 1 FR"}},
        {SimAdFill::NoFill, ConsentDialogState::DoesNotApply, {"ready 2 FR"}},
        {SimAdFill::AlwaysFill, ConsentDialogState::Unknown, {"ready 0 FR"}},
        {SimAdFill::Off, ConsentDialogState::Applies, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        CreateNetwork(c.fill, c.consent);
        network->SetSdkKey("secret-key");
        network->Initialise();
        engine->time().timeScale = 0;  // the network's clock is real time
        // The start takes 0.5 s: at 0.45 s nothing may have come, and at 0.55 s the answer must be
        // there, although the game's time scale is 0.
        Seconds(0.45);
        EXPECT_TRUE(events.empty());
        Seconds(0.1);
        EXPECT_EQ(events, c.answer);
        Seconds(5);
        EXPECT_EQ(events, c.answer) << "one answer";
        // The key was handed over before the start, and must not turn up in the log at this level.
        EXPECT_FALSE(engine->logCapture()->HasContaining(LogLevel::Info, "secret-key"));
    }
}

TEST_F(SimNetwork, LoadsAnswerAfterTheirDelayByMode) {
    struct Case {
        SimAdFill fill;
        // Set against the mode where the mode should win: 0 with AlwaysFill and FailDisplay, which
        // still load, and 1 with NoFill, which still fails.
        double rate;
        const char* answer;
        bool ready;
    };
    const Case cases[] = {
        {SimAdFill::AlwaysFill, 0, "Interstitial loaded", true},
        {SimAdFill::FailDisplay, 0, "Interstitial loaded", true},
        {SimAdFill::NoFill, 1, "Interstitial loadFailed NoFill", false},
        {SimAdFill::Rate, 1, "Interstitial loaded", true},
        {SimAdFill::Rate, 0, "Interstitial loadFailed NoFill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        CreateNetwork(c.fill, ConsentDialogState::Applies, c.rate);
        network->LoadAd(AdFormat::Interstitial, kUnit, {});
        network->LoadAd(AdFormat::Interstitial, kUnit, {});  // a second request while loading adds nothing
        // The load takes 1 s, so the two waits end at 0.95 s and 1.05 s, one on each side of it.
        Seconds(0.95);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(network->IsAdReady(AdFormat::Interstitial, kUnit));
        Seconds(0.1);
        // A single line for two requests: the second joined the load already running.
        EXPECT_EQ(events, std::vector<std::string>{c.answer});
        EXPECT_EQ(network->IsAdReady(AdFormat::Interstitial, kUnit), c.ready);
        EXPECT_FALSE(network->IsAdReady(AdFormat::Rewarded, kUnit)) << "each format and unit loads on its own";
    }
}

TEST_F(SimNetwork, RewardedAdCountsDownOnRealTimeAndRewardsWhenWatchedToTheEnd) {
    CreateNetwork(SimAdFill::AlwaysFill);
    ShowLoaded(AdFormat::Rewarded);
    // The impression is paid when the ad appears, before any of it has been watched.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Rewarded displayed", "Rewarded revenuePaid"}));
    EXPECT_FALSE(network->IsAdReady(AdFormat::Rewarded, kUnit)) << "used up";
    ASSERT_NE(Find("AdFullscreen"), nullptr);
    ASSERT_NE(Find("AdCloseButton"), nullptr);
    EXPECT_EQ(ButtonAtScreenCentre(), Find("AdFullscreen")->GetComponent<Button>()) << "the ad covers the game";
    engine->time().timeScale = 0;  // the game is paused under the ad
    auto countdown = [&] { return Find("AdCountdown")->GetComponent<Text>()->text; };
    EXPECT_EQ(countdown(), "Reward in 3 s");
    // Half of the 3 s is gone and the count rounds up, so about 1.5 s left reads as 2.
    Seconds(1.5);
    EXPECT_EQ(countdown(), "Reward in 2 s");
    EXPECT_TRUE(events.empty());
    // Together with the first wait this makes 3.05 s, just past the end.
    Seconds(1.55);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Rewarded receivedReward"});
    EXPECT_EQ(countdown(), "Reward earned: close the ad");
    Seconds(5);
    EXPECT_TRUE(events.empty()) << "the ad waits to be closed, and rewards once";
    // A tap on the ad itself is reported but does not close it; the close button is still there
    // for the next click.
    Click("AdFullscreen");
    engine->RunFrames(1);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Rewarded clicked"});
    Click("AdCloseButton");
    // The ad's objects are gone as soon as the click is handled, while the "hidden" event is read
    // after another frame.
    EXPECT_EQ(Find("AdFullscreen"), nullptr);
    engine->RunFrames(1);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Rewarded hidden"});
}

TEST_F(SimNetwork, RewardedAdClosedEarlyEarnsNothing) {
    CreateNetwork(SimAdFill::AlwaysFill);
    ShowLoaded(AdFormat::Rewarded);
    TakeEvents();
    // Half a second short of the 3 s needed for the reward.
    Seconds(2.5);
    Click("AdCloseButton");
    // Waits well past the original end, so a countdown that went on after closing would show up as
    // a late reward.
    Seconds(5);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Rewarded hidden"});
}

TEST_F(SimNetwork, InterstitialCountsDownAndCloses) {
    CreateNetwork(SimAdFill::AlwaysFill);
    ShowLoaded(AdFormat::Interstitial);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Interstitial displayed", "Interstitial revenuePaid"}));
    EXPECT_EQ(Find("AdCountdown")->GetComponent<Text>()->text, "Ad ends in 2 s");
    // Just past the interstitial's 2 s. The text changes, but the ad stays until it is closed.
    Seconds(2.05);
    EXPECT_EQ(Find("AdCountdown")->GetComponent<Text>()->text, "Close the ad");
    EXPECT_TRUE(events.empty()) << "no reward for an interstitial";
    Click("AdCloseButton");
    engine->RunFrames(1);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Interstitial hidden"});
}

TEST_F(SimNetwork, DisplayFailures) {
    CreateNetwork(SimAdFill::AlwaysFill);
    // Nothing has been loaded on this network, so the show fails at once as NotReady.
    network->ShowAd(AdFormat::Interstitial, kUnit);
    engine->RunFrames(1);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Interstitial displayFailed NotReady"});
    // This interstitial is left open on purpose, so that the rewarded ad below is loaded and ready
    // but finds the screen taken.
    ShowLoaded(AdFormat::Interstitial);
    network->LoadAd(AdFormat::Rewarded, kUnit, {});
    Seconds(1.05);
    TakeEvents();
    network->ShowAd(AdFormat::Rewarded, kUnit);
    engine->RunFrames(1);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Rewarded displayFailed AlreadyShowing"});

    // In this mode the load succeeds and the failure comes at the show. The fresh network also
    // clears away the interstitial still open above.
    CreateNetwork(SimAdFill::FailDisplay);
    network->LoadAd(AdFormat::Rewarded, kUnit, {});
    Seconds(1.05);
    TakeEvents();
    network->ShowAd(AdFormat::Rewarded, kUnit);
    // The failed show uses up the ad, which can be seen even before the frame that delivers the
    // failure.
    EXPECT_FALSE(network->IsAdReady(AdFormat::Rewarded, kUnit));
    engine->RunFrames(1);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Rewarded displayFailed Unspecified"});
    EXPECT_EQ(Find("AdFullscreen"), nullptr);
}

TEST_F(SimNetwork, ViewsShowAtTheirPlaceOnlyWithAnAdAndEarnPerImpression) {
    CreateNetwork(SimAdFill::AlwaysFill);
    network->CreateAdView(AdFormat::Banner, kUnit, AdViewPosition::BottomCenter, {});
    network->SetAdViewBackgroundColor(AdFormat::Banner, kUnit, Color(0, 0, 0, 1));
    network->CreateAdView(AdFormat::MRec, kUnit, AdViewPosition::Centered, {});
    // Just the banner is shown. The MRec view is created and loads its ad too, but stays hidden.
    network->ShowAdView(AdFormat::Banner, kUnit, {});
    GameObject* banner = Find("AdBanner");
    GameObject* mrec = Find("AdMRec");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(mrec, nullptr);
    EXPECT_FALSE(banner->activeSelf()) << "nothing to show before the first ad";
    Seconds(1.05);
    // Both views load, yet one is paid for: a view earns when its ad is on screen, not when it
    // arrives.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Banner loaded", "MRec loaded", "Banner revenuePaid"}));
    EXPECT_TRUE(banner->activeInHierarchy());
    EXPECT_FALSE(mrec->activeSelf());
    // An anchor and pivot of (0.5, 0) put the banner at the middle of the bottom edge; (0.5, 0.5)
    // below is the centre of the screen.
    EXPECT_EQ(banner->transform()->anchorMin, Vec2(0.5f, 0));
    EXPECT_EQ(banner->transform()->pivot, Vec2(0.5f, 0));
    EXPECT_EQ(banner->GetComponent<Image>()->color, Color(0, 0, 0, 1));
    EXPECT_EQ(mrec->transform()->anchorMin, Vec2(0.5f, 0.5f));

    network->ShowAdView(AdFormat::MRec, kUnit, {});
    // Its ad arrived earlier, so the view appears within the call, without another load or a
    // frame.
    EXPECT_TRUE(mrec->activeSelf());
    EXPECT_EQ(ButtonAtScreenCentre(), mrec->GetComponent<Button>());
    Click("AdMRec");
    engine->RunFrames(1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"MRec revenuePaid", "MRec clicked"}));
    network->HideAdView(AdFormat::MRec, kUnit);
    EXPECT_FALSE(mrec->activeSelf());
    // One refresh period. The hidden MRec adds no line, so it neither loads nor earns in that
    // time.
    Seconds(10);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Banner loaded", "Banner revenuePaid"}))
        << "the shown banner refreshes";
}

// The network's own timing tells the frame loop when it next changes anything, so a resting loop misses nothing.
TEST_F(SimNetwork, TellsTheFrameLoopWhenItsNextCallbackOrCountComes) {
    CreateNetwork(SimAdFill::AlwaysFill);
    network->Initialise();
    engine->RunFrames(3);
    // The start takes 0.5 s and three frames of 1/60 s have passed, which leaves 0.45 s.
    EXPECT_NEAR(engine->SecondsToNextChange(), 0.5 - 3 / 60.0, 1e-3) << "the answer to the start";
    Seconds(0.6);
    engine->RunFrames(2);
    EXPECT_EQ(engine->SecondsToNextChange(), Engine::kNever) << "nothing asked of it";

    network->CreateAdView(AdFormat::Banner, kUnit, AdViewPosition::BottomCenter, {});
    network->ShowAdView(AdFormat::Banner, kUnit, {});
    engine->RunFrames(2);
    // The load takes 1 s and two frames have passed, which leaves about 0.967 s.
    EXPECT_NEAR(engine->SecondsToNextChange(), 1 - 2 / 60.0, 1e-3) << "the banner's first ad";
    Seconds(1.05);
    engine->RunFrames(2);
    // The ad came 1 s after the request and about 1.12 s have passed, so close to 9.9 s of the 10
    // s period should be left. The limits below leave room around that.
    const double refresh = engine->SecondsToNextChange();
    EXPECT_GT(refresh, 8.5) << "the shown banner's next ad";
    EXPECT_LT(refresh, 10.0);

    // With the banner hidden, the countdown of the interstitial is the next thing to change.
    network->HideAdView(AdFormat::Banner, kUnit);
    TakeEvents();
    ShowLoaded(AdFormat::Interstitial);
    engine->RunFrames(2);
    auto countdown = [&] { return Find("AdCountdown")->GetComponent<Text>()->text; };
    const std::string shown = countdown();
    // Three frames of the 2 s are gone, so the text changes from 2 to 1 in about 0.95 s.
    const double rest = engine->SecondsToNextChange();
    EXPECT_GT(rest, 0.9) << "the count moves once a second";
    EXPECT_LE(rest, 1.0);
    // Resting that long (to the whole millisecond after, as the window waits), the next frame shows the next count.
    const float rested = static_cast<float>(std::ceil(rest * 1000) / 1000);
    // A single frame covers the whole rest. Rounded up to the millisecond it cannot end just
    // before the count moves, which would leave the old text on screen.
    engine->Frame(rested, rested);
    EXPECT_NE(countdown(), shown);
}

TEST_F(SimNetwork, WithoutFillViewsStayEmptyAndKeepTrying) {
    CreateNetwork(SimAdFill::NoFill);
    network->CreateAdView(AdFormat::Banner, kUnit, AdViewPosition::BottomCenter, {});
    network->ShowAdView(AdFormat::Banner, kUnit, {});
    // Each try takes 1 s and the next follows directly, so 3.1 s holds three failures.
    Seconds(3.1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Banner loadFailed NoFill", "Banner loadFailed NoFill",
                                                      "Banner loadFailed NoFill"}));
    EXPECT_FALSE(Find("AdBanner")->activeSelf());
    EXPECT_EQ(ButtonAtScreenCentre(), nullptr);
}

TEST_F(SimNetwork, DrawsAboveWhatTheGameAddsLater) {
    CreateNetwork(SimAdFill::AlwaysFill);
    // Added after the network's own objects, so it would be drawn over them if the order were left
    // alone.
    GameObject* later = engine->persistentRoot()->CreateChild("Toasts");
    engine->Awaken(later);
    engine->RunFrames(1);
    // The last child is drawn on top. The network has moved itself back behind the newcomer in the
    // list within one frame.
    EXPECT_EQ(engine->persistentRoot()->children().back()->name, "AdNetwork");
    network.reset();
    engine->RunFrames(1);
    EXPECT_EQ(Find("AdNetwork"), nullptr) << "its objects go with it";
}

// Names are matched whole: "fill", though part of two valid values, gives an empty result, and so
// does a word that is not in the list.
TEST(SimNetworkFlags, ParsesTheFlagValues) {
    EXPECT_EQ(ParseSimAdFill("off"), SimAdFill::Off);
    EXPECT_EQ(ParseSimAdFill("always-fill"), SimAdFill::AlwaysFill);
    EXPECT_EQ(ParseSimAdFill("no-fill"), SimAdFill::NoFill);
    EXPECT_EQ(ParseSimAdFill("fail-display"), SimAdFill::FailDisplay);
    EXPECT_FALSE(ParseSimAdFill("fill").has_value());
    EXPECT_EQ(ParseSimConsent("applies"), ConsentDialogState::Applies);
    EXPECT_EQ(ParseSimConsent("not-applies"), ConsentDialogState::DoesNotApply);
    EXPECT_EQ(ParseSimConsent("unknown"), ConsentDialogState::Unknown);
    EXPECT_FALSE(ParseSimConsent("yes").has_value());
}

// ---- the real program ----

using program_support::FindNode;
using program_support::Lines;
using program_support::Outcome;
using program_support::ReadAll;
using program_support::ReadJson;

// Runs the whole program on a script of steps and reads back what it left behind: its exit status,
// the dumps the script asked for, and the files in its data folder.
class AdsProgram : public program_support::ProgramTest {
protected:
    // The word, length and day are fixed, so the guesses have known results and the day's key is
    // always progress_20250314_5. Flags for a single test go in `extra`.
    Outcome Play(const std::vector<std::string>& steps, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--scene",  "DailyGame", "--word",  "crane",
                                         "--length", "5",         "--today", "2025-03-14"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunScript(Lines(steps), args);
    }
};

TEST_F(AdsProgram, LoseReviveThroughTheRewardedAdAndWin) {
    std::vector<std::string> steps = {"wait 3"};  // the network answers and the first ads load
    // Six words, none of them the answer, fill the six rows and lose the game. The wait after each
    // lets its reveal finish before the next is typed.
    for (const char* guess : {"slate", "brick", "lemon", "melon", "stone", "sheet"}) {
        steps.push_back(std::string("type ") + guess);
        steps.push_back("key return");
        steps.push_back("wait 1.3");
    }
    // The order matters. The interstitial must be closed before the revive is asked for, since a
    // second full-screen ad is refused while one is up. The rewarded ad must run to its end before
    // it is closed, since closing it early earns nothing and the game would stay lost. Each dump
    // catches one stage: lost, watching and won.
    steps.insert(steps.end(), {
                                  "wait 1",  // the fail's interstitial shows 0.5 s after the request
                                  "dump " + Path("lost.json"),
                                  "click AdCloseButton",
                                  "wait 1",
                                  "click OnReviveButtonPressed",
                                  "frames 2",
                                  "dump " + Path("watching.json"),
                                  "waitu 10.5",  // the rewarded countdown, on real time
                                  "click AdCloseButton",
                                  "wait 0.5",
                                  "type crane",
                                  "key return",
                                  "wait 2.5",
                                  "dump " + Path("won.json"),
                                  "quit",
                              });
    const Outcome o = Play(steps, {"--ads", "always-fill", "--consent", "not-applies"});
    ASSERT_EQ(o.status, 0) << o.err;

    const json lost = ReadJson(Path("lost.json"));
    ASSERT_FALSE(lost.is_discarded());
    // In a dump, objects[0] is the tree of the scene and objects[1] the persistent one, where the
    // ads are.
    const json* fail = FindNode(lost["objects"][0], "failImage");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ((*fail)["active"], true);
    EXPECT_NE(FindNode(lost["objects"][1], "AdCloseButton"), nullptr) << "the fail's interstitial is up";
    // The day's progress reads 2 after the loss and 3 after the win further down, so the revive
    // replaced the result of a day that was already lost.
    EXPECT_EQ(lost["prefs"]["progress_20250314_5"], 2);
    EXPECT_EQ(lost["prefs"]["gdpr_accepted"], 1) << "consent does not apply";

    const json watching = ReadJson(Path("watching.json"));
    const json* fullscreen = FindNode(watching["objects"][1], "AdFullscreen");
    ASSERT_NE(fullscreen, nullptr) << "the rewarded ad is up";
    const json* ad = FindNode(*fullscreen, "AdTitle");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ((*ad)["components"]["Text"]["text"], "Rewarded test ad");
    const json* ads = FindNode(watching["objects"][1], "AdsManager");
    ASSERT_NE(ads, nullptr);
    // The game's own ad manager must agree with the network that an ad is up.
    EXPECT_EQ((*ads)["components"]["AdsManager"]["isAdShowing"], true);

    const json won = ReadJson(Path("won.json"));
    const json* row = FindNode(won["objects"][0], "Row_0");
    ASSERT_NE(row, nullptr);
    // The first row started with the S of "slate" before the loss. A C there means the grid was
    // cleared and "crane" went into the first row.
    EXPECT_EQ((*row)["children"][0]["components"]["Tile"]["letter"], "c") << "the revived grid starts again";
    const json* panel = FindNode(won["objects"][0], "completeImage");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["active"], true);
    EXPECT_EQ(won["prefs"]["progress_20250314_5"], 3);
    EXPECT_EQ(won["prefs"]["TotalCoins"], 150) << "100 at first launch, 50 for the win";

    const std::string log = ReadAll(Path("data/glimra.log"));
    EXPECT_NE(log.find("Rewarded ad received reward "), std::string::npos);
    EXPECT_NE(log.find("Simulated ad network: user consent true"), std::string::npos);
    // The impressions shown by the network must also reach the program's attribution reports,
    // which are written to this file.
    const std::string reports = ReadAll(Path("data/attribution.jsonl"));
    EXPECT_NE(reports.find("\"ad_impression\""), std::string::npos) << reports;
}

TEST_F(AdsProgram, AScriptSeesNoPopupAndNoAdUnlessItAsks) {
    // No ad or consent flags are given, so this run shows what a script gets by default. Four
    // seconds leave time for a popup or an ad to appear if one were coming.
    const Outcome o = Play({"wait 4", "dump " + Path("quiet.json"), "quit"}, {});
    ASSERT_EQ(o.status, 0) << o.err;
    const json quiet = ReadJson(Path("quiet.json"));
    EXPECT_EQ(FindNode(quiet["objects"][0], "GDPRCanvasSmart"), nullptr);
    const json* banner = FindNode(quiet["objects"][1], "AdBanner");
    // The view itself must exist, so the check that it is inactive does not pass just because
    // nothing was created.
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ((*banner)["active"], false) << "no fill: the banner view stays empty";
    EXPECT_EQ(quiet["prefs"]["gdpr_accepted"], 1);
}

}  // namespace

namespace {

// The text of the "AdKind" label under `ad`.
std::string KindShown(GameObject* ad) {
    // A null ad or an ad without the label gives a text that matches neither expected value, so
    // the comparison fails with a readable message and nothing is dereferenced.
    GameObject* kind = ad ? ad->Find("AdKind") : nullptr;
    return kind ? kind->GetComponent<Text>()->text : "(no label)";
}

TEST_F(SimNetwork, EachTestAdSaysWhetherItsRequestAskedForAPersonalisedAd) {
    for (const bool personalised : {false, true}) {
        SCOPED_TRACE(personalised ? "personalised" : "not personalised");
        const std::string expected = personalised ? "Personalised" : "Non-personalised";
        // Each pass gets a new network, so no ad requested in the other way is left over from the
        // pass before.
        CreateNetwork(SimAdFill::AlwaysFill);
        network->CreateAdView(AdFormat::Banner, kUnit, AdViewPosition::BottomCenter, AdRequest{personalised});
        network->CreateAdView(AdFormat::MRec, kUnit, AdViewPosition::Centered, AdRequest{personalised});
        network->ShowAdView(AdFormat::Banner, kUnit, AdRequest{personalised});
        network->ShowAdView(AdFormat::MRec, kUnit, AdRequest{personalised});
        Seconds(1.05);
        EXPECT_EQ(KindShown(Find("AdBanner")), expected);
        EXPECT_EQ(KindShown(Find("AdMRec")), expected);
        // A view shown again follows its latest request.
        network->ShowAdView(AdFormat::Banner, kUnit, AdRequest{!personalised});
        EXPECT_EQ(KindShown(Find("AdBanner")), personalised ? "Non-personalised" : "Personalised");

        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
            SCOPED_TRACE(AdFormatName(format));
            // For a full-screen ad the request is given at the load, and ShowAd takes none, so the
            // label must be remembered from here.
            network->LoadAd(format, kUnit, AdRequest{personalised});
            Seconds(1.05);
            network->ShowAd(format, kUnit);
            engine->RunFrames(1);
            EXPECT_EQ(KindShown(Find("AdFullscreen")), expected);
            // Must be closed before the next format is shown, or that show would fail as
            // AlreadyShowing.
            Click("AdCloseButton");
            engine->RunFrames(2);
        }
    }
}

}  // namespace
