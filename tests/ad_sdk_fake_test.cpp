#include "ad_sdk_fake.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace glimra;

namespace {

// The formats that get a recorder in the test of event routing; a format left out here would go
// unwatched there.
constexpr AdFormat kAllFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner,
                                    AdFormat::MRec};

// A listener that writes one line per event it hears, naming its own tag, the format and what came with it.
AdListener Recorder(std::vector<std::string>& heard, std::string tag, AdFormat format) {
    // Built once and copied into each handler, since tag and format are gone when the events fire.
    // The vector is captured by reference, so it must outlive the last event fired at the
    // listener.
    const std::string who = fmt::format("{} {}", tag, AdFormatName(format));
    AdListener l;
    l.loaded = [&heard, who](const std::string& unit, const AdInfo& info) {
        heard.push_back(
            fmt::format("{} loaded {} {} {} {}", who, unit, info.networkName, info.revenue, info.description));
    };
    l.loadFailed = [&heard, who](const std::string& unit, const AdError& error) {
        heard.push_back(
            fmt::format("{} loadFailed {} {} {}", who, unit, AdErrorCodeName(error.code), error.description));
    };
    l.displayed = [&heard, who](const std::string& unit, const AdInfo& info) {
        heard.push_back(fmt::format("{} displayed {} {}", who, unit, info.description));
    };
    l.displayFailed = [&heard, who](const std::string& unit, const AdError& error, const AdInfo& info) {
        heard.push_back(fmt::format("{} displayFailed {} {} {} {}", who, unit, AdErrorCodeName(error.code),
                                    error.description, info.description));
    };
    l.clicked = [&heard, who](const std::string& unit, const AdInfo& info) {
        heard.push_back(fmt::format("{} clicked {} {}", who, unit, info.networkName));
    };
    l.hidden = [&heard, who](const std::string& unit, const AdInfo& info) {
        heard.push_back(fmt::format("{} hidden {} {}", who, unit, info.description));
    };
    l.revenuePaid = [&heard, who](const std::string& unit, const AdInfo& info) {
        heard.push_back(fmt::format("{} revenuePaid {} {} {}", who, unit, info.networkName, info.revenue));
    };
    l.receivedReward = [&heard, who](const std::string& unit, const AdReward& reward, const AdInfo& info) {
        heard.push_back(
            fmt::format("{} receivedReward {} {} {} {}", who, unit, reward.label, reward.amount, info.networkName));
    };
    return l;
}

// The three values differ from each other, so a recorded line shows which field reached the
// handler.
const AdInfo kInfo{"Net", 0.25, "ad#1"};
const AdError kError{AdErrorCode::NoFill, "no ad"};

}  // namespace

TEST(AdSdkFake, RecordsEveryCallInOrderWithoutTheKey) {
    AdSdkFake fake;
    AdSdk& sdk = fake;
    sdk.AddInitialisedListener([](const SdkConfiguration&) {});
    sdk.SetSdkKey("secret_key_123");
    sdk.Initialise();
    sdk.SetHasUserConsent(true);
    sdk.SetDoNotSell(false);
    sdk.AddAdListener(AdFormat::Interstitial, {});
    EXPECT_FALSE(sdk.IsAdReady(AdFormat::Interstitial, "i1"));
    sdk.LoadAd(AdFormat::Interstitial, "i1", {});
    sdk.ShowAd(AdFormat::Rewarded, "r1");
    sdk.CreateAdView(AdFormat::Banner, "b1", AdViewPosition::BottomCenter, {});
    sdk.SetAdViewBackgroundColor(AdFormat::Banner, "b1", Color(0, 0, 0, 1));
    sdk.CreateAdView(AdFormat::MRec, "m1", AdViewPosition::Centered, {});
    sdk.ShowAdView(AdFormat::MRec, "m1", {});
    sdk.HideAdView(AdFormat::Banner, "b1");
    sdk.SetAdViewBackgroundColor(AdFormat::MRec, "m1", Color(1, 0.5f, 0, 0.25f));

    const std::vector<std::string> expected{
        "AddInitialisedListener",
        "SetSdkKey",
        "Initialise",
        "SetHasUserConsent(true)",
        "SetDoNotSell(false)",
        "AddAdListener(Interstitial)",
        "IsAdReady(Interstitial, i1)",
        "LoadAd(Interstitial, i1)",
        "ShowAd(Rewarded, r1)",
        "CreateAdView(Banner, b1, BottomCenter)",
        "SetAdViewBackgroundColor(Banner, b1, 0 0 0 1)",
        "CreateAdView(MRec, m1, Centered)",
        "ShowAdView(MRec, m1)",
        "HideAdView(Banner, b1)",
        "SetAdViewBackgroundColor(MRec, m1, 1 0.5 0 0.25)",
    };
    EXPECT_EQ(fake.calls, expected);
    EXPECT_EQ(fake.sdkKey, "secret_key_123");
    for (const auto& line : fake.calls) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    EXPECT_EQ(fake.hasUserConsent, std::optional<bool>(true));
    EXPECT_EQ(fake.doNotSell, std::optional<bool>(false));
    EXPECT_EQ(fake.Count("LoadAd(Interstitial, i1)"), 1);
    EXPECT_EQ(fake.Count("LoadAd(Interstitial, i2)"), 0);
}

// The flags are optionals so that "never set" can be told from "set to false". The values here are
// the opposite of those in the test above, so between them both flags are tried with true and
// false.
TEST(AdSdkFake, ConsentFlagsAreEmptyUntilSet) {
    AdSdkFake fake;
    EXPECT_FALSE(fake.hasUserConsent.has_value());
    EXPECT_FALSE(fake.doNotSell.has_value());
    fake.SetHasUserConsent(false);
    fake.SetDoNotSell(true);
    EXPECT_EQ(fake.hasUserConsent, std::optional<bool>(false));
    EXPECT_EQ(fake.doNotSell, std::optional<bool>(true));
}

// Runs one script on a single fake, so each step starts from the state the last one left and the
// order of the table matters. The steps that end in false, apart from the first, begin ready or
// are made ready within the step; otherwise they would pass without changing anything.
TEST(AdSdkFake, ReadyFlagFollowsTheScriptPerUnit) {
    struct Step {
        const char* what;
        std::function<void(AdSdkFake&)> act;
        bool readyAfter;
    };
    // A constant known at compile time, which lets the lambdas below use it without a capture.
    const AdFormat f = AdFormat::Rewarded;
    const std::vector<Step> steps{
        {"nothing loaded yet", [](AdSdkFake&) {}, false},
        {"load succeeds", [](AdSdkFake& s) { s.LoadSucceeds(f, "u"); }, true},
        {"the ad displays and is used up", [](AdSdkFake& s) { s.AdDisplays(f, "u"); }, false},
        {"set ready by the test", [](AdSdkFake& s) { s.SetReady(f, "u", true); }, true},
        {"display fails", [](AdSdkFake& s) { s.DisplayFails(f, "u", kError); }, false},
        {"loaded again", [](AdSdkFake& s) { s.LoadSucceeds(f, "u"); }, true},
        {"closing does not change readiness", [](AdSdkFake& s) { s.UserClosesAd(f, "u"); }, true},
        {"load fails", [](AdSdkFake& s) { s.LoadFails(f, "u", kError); }, false},
        {"set ready, then not",
         [](AdSdkFake& s) {
             s.SetReady(f, "u", true);
             s.SetReady(f, "u", false);
         },
         false},
    };
    AdSdkFake fake;
    for (const auto& step : steps) {
        step.act(fake);
        EXPECT_EQ(fake.IsAdReady(f, "u"), step.readyAfter) << step.what;
    }
    // The last step left the unit not ready, so it is loaded again to give the two checks on other
    // keys something to be confused with.
    fake.LoadSucceeds(f, "u");
    EXPECT_TRUE(fake.IsAdReady(f, "u"));
    EXPECT_FALSE(fake.IsAdReady(f, "other")) << "another unit of the same format";
    EXPECT_FALSE(fake.IsAdReady(AdFormat::Interstitial, "u")) << "the same unit id under another format";
}

// Each case fires one event and gives the single line that should be heard. Recorders for all five
// formats write to the same vector, so an event that reached a second format would add a line and
// break the comparison. For example, PaysRevenue for MRec with kInfo must give just "L MRec
// revenuePaid m1 Net 0.25".
TEST(AdSdkFake, EachEventReachesOnlyItsFormatsListenersWithItsValues) {
    struct Case {
        std::function<void(AdSdkFake&)> fire;
        std::string heard;
    };
    const std::vector<Case> cases{
        {[](AdSdkFake& s) { s.LoadSucceeds(AdFormat::Interstitial, "i1", kInfo); },
         "L Interstitial loaded i1 Net 0.25 ad#1"},
        {[](AdSdkFake& s) { s.LoadFails(AdFormat::AppOpen, "a1", kError); }, "L AppOpen loadFailed a1 NoFill no ad"},
        {[](AdSdkFake& s) { s.AdDisplays(AdFormat::Rewarded, "r1", kInfo); }, "L Rewarded displayed r1 ad#1"},
        {[](AdSdkFake& s) {
             // The error's text and the info's text are both in the line, "gone" before "ad#1", so
             // swapping or dropping either would show.
             s.DisplayFails(AdFormat::Interstitial, "i1", {AdErrorCode::NotReady, "gone"}, kInfo);
         },
         "L Interstitial displayFailed i1 NotReady gone ad#1"},
        {[](AdSdkFake& s) { s.UserClicksAd(AdFormat::Banner, "b1", kInfo); }, "L Banner clicked b1 Net"},
        {[](AdSdkFake& s) { s.UserClosesAd(AdFormat::AppOpen, "a1", kInfo); }, "L AppOpen hidden a1 ad#1"},
        {[](AdSdkFake& s) { s.PaysRevenue(AdFormat::MRec, "m1", kInfo); }, "L MRec revenuePaid m1 Net 0.25"},
        {[](AdSdkFake& s) {
             // GrantReward takes no format; the reward is expected at the Rewarded listener.
             s.GrantReward("r1", {"coins", 15}, kInfo);
         },
         "L Rewarded receivedReward r1 coins 15 Net"},
        {[](AdSdkFake& s) { s.LoadSucceeds(AdFormat::MRec, "m1", kInfo); }, "L MRec loaded m1 Net 0.25 ad#1"},
        {[](AdSdkFake& s) {
             s.LoadFails(AdFormat::Banner, "b1", {AdErrorCode::Timeout, "slow"});
         },
         "L Banner loadFailed b1 Timeout slow"},
    };
    for (const auto& c : cases) {
        // A new fake and vector for each case keep listeners and lines from carrying over.
        AdSdkFake fake;
        std::vector<std::string> heard;
        for (AdFormat format : kAllFormats) fake.AddAdListener(format, Recorder(heard, "L", format));
        c.fire(fake);
        EXPECT_EQ(heard, std::vector<std::string>{c.heard});
    }
}

TEST(AdSdkFake, ListenersOfAFormatRunInTheOrderAddedAndEmptyHandlersAreSkipped) {
    AdSdkFake fake;
    std::vector<std::string> heard;
    // The shape the ad service uses for the MREC: a shared revenue handler first, then the format's own.
    AdListener shared;
    shared.revenuePaid = [&](const std::string& unit, const AdInfo&) { heard.push_back("shared " + unit); };
    AdListener own;
    own.loaded = [&](const std::string& unit, const AdInfo&) { heard.push_back("own loaded " + unit); };
    own.revenuePaid = [&](const std::string& unit, const AdInfo&) { heard.push_back("own " + unit); };
    // Added before the format's own listener, so its revenue line must come first. It has no
    // loaded handler, so the load below must pass it over and reach the second listener.
    fake.AddAdListener(AdFormat::MRec, shared);
    fake.AddAdListener(AdFormat::MRec, own);

    fake.PaysRevenue(AdFormat::MRec, "m1");
    fake.LoadSucceeds(AdFormat::MRec, "m1");
    fake.UserClicksAd(AdFormat::MRec, "m1");  // nobody handles clicks
    EXPECT_EQ(heard, (std::vector<std::string>{"shared m1", "own m1", "own loaded m1"}));
}

TEST(AdSdkFake, InitialisedListenersHearTheAnswerInOrder) {
    AdSdkFake fake;
    std::vector<std::string> heard;
    fake.AddInitialisedListener([&](const SdkConfiguration& c) { heard.push_back("consent step " + c.countryCode); });
    fake.AddInitialisedListener([&](const SdkConfiguration& c) {
        heard.push_back(c.consentDialogState == ConsentDialogState::Applies ? "status applies" : "status other");
    });
    // One answer reaches both listeners, the first reading the country and the second the dialog
    // state, in the order they were added.
    fake.FinishInitialisation(ConsentDialogState::Applies, "DE");
    EXPECT_EQ(heard, (std::vector<std::string>{"consent step DE", "status applies"}));

    heard.clear();
    // The listeners stay registered after the first answer, so a second one reaches both again
    // with its new values.
    fake.FinishInitialisation(ConsentDialogState::DoesNotApply, "US");
    EXPECT_EQ(heard, (std::vector<std::string>{"consent step US", "status other"}));
}

// Adds listeners from inside a running handler, for both kinds of list. The fake must finish the
// round with the listeners it had at the start and keep the running handler alive while the list
// grows, because the handler goes on using its captures after the first add. The late ones join
// from the next event on.
TEST(AdSdkFake, ListenerAddedDuringAnEventHearsOnlyLaterEvents) {
    AdSdkFake fake;
    std::vector<std::string> heard;
    // The ad service sets up its formats from inside the ready answer; enough listeners to move the vectors.
    fake.AddInitialisedListener([&](const SdkConfiguration&) {
        for (int i = 0; i < 20; ++i)
            fake.AddInitialisedListener([&](const SdkConfiguration&) { heard.push_back("late"); });
        fake.AddAdListener(AdFormat::Interstitial, Recorder(heard, "setup", AdFormat::Interstitial));
    });
    fake.FinishInitialisation(ConsentDialogState::Unknown, "");
    // None of the 20 added listeners may hear the answer that was being delivered when they were
    // added; one that did would have left "late" here.
    EXPECT_TRUE(heard.empty());

    AdListener adding;
    adding.hidden = [&](const std::string&, const AdInfo&) {
        for (int i = 0; i < 20; ++i)
            fake.AddAdListener(AdFormat::Interstitial, Recorder(heard, "again", AdFormat::Interstitial));
    };
    fake.AddAdListener(AdFormat::Interstitial, adding);
    fake.UserClosesAd(AdFormat::Interstitial, "i1", kInfo);
    // The setup listener, added during initialisation, hears this later event, while the 20 added
    // during the event itself do not.
    EXPECT_EQ(heard, std::vector<std::string>{"setup Interstitial hidden i1 ad#1"});

    heard.clear();
    fake.UserClicksAd(AdFormat::Interstitial, "i1", kInfo);
    // The setup listener and the 20 added during the close make 21; the adding one has no click
    // handler. This is an ASSERT because front and back below need a vector that is not empty.
    ASSERT_EQ(heard.size(), 21u);
    EXPECT_EQ(heard.front(), "setup Interstitial clicked i1 Net");
    EXPECT_EQ(heard.back(), "again Interstitial clicked i1 Net");
}

// The one recorder listens to Banner, and the events are for the other four formats, so an empty
// vector shows both that firing without listeners does nothing and that nothing strays to Banner.
TEST(AdSdkFake, EventsNobodyListensToAreHarmless) {
    AdSdkFake fake;
    std::vector<std::string> heard;
    fake.AddAdListener(AdFormat::Banner, Recorder(heard, "L", AdFormat::Banner));
    fake.FinishInitialisation(ConsentDialogState::Applies, "FR");
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::MRec}) {
        fake.LoadFails(format, "u");
        fake.LoadSucceeds(format, "u");
        fake.AdDisplays(format, "u");
        fake.DisplayFails(format, "u");
        fake.UserClicksAd(format, "u");
        fake.UserClosesAd(format, "u");
        fake.PaysRevenue(format, "u");
    }
    fake.GrantReward("u");
    // The loop leaves the unit not ready, as its failed display clears the flag, so the ad is
    // loaded once more before the check.
    fake.LoadSucceeds(AdFormat::AppOpen, "u");
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(fake.IsAdReady(AdFormat::AppOpen, "u")) << "readiness still follows the script";
}

TEST(AdSdkFake, AdViewsShowOnlyOnceCreated) {
    AdSdkFake fake;
    fake.ShowAdView(AdFormat::Banner, "b1", {});
    EXPECT_FALSE(fake.IsAdViewShowing(AdFormat::Banner, "b1")) << "no banner exists before it is created";

    fake.CreateAdView(AdFormat::Banner, "b1", AdViewPosition::BottomCenter, {});
    EXPECT_FALSE(fake.IsAdViewShowing(AdFormat::Banner, "b1")) << "created hidden";
    fake.ShowAdView(AdFormat::Banner, "b1", {});
    EXPECT_TRUE(fake.IsAdViewShowing(AdFormat::Banner, "b1"));
    EXPECT_FALSE(fake.IsAdViewShowing(AdFormat::MRec, "b1")) << "views are kept per format";

    fake.HideAdView(AdFormat::Banner, "b1");
    EXPECT_FALSE(fake.IsAdViewShowing(AdFormat::Banner, "b1"));
    EXPECT_EQ(fake.Count("ShowAdView(Banner, b1)"), 2) << "every call is recorded, created or not";
}
