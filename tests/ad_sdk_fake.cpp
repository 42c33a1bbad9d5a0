#include "ad_sdk_fake.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

namespace glimra {

namespace {
std::string_view PositionName(AdViewPosition position) {
    return position == AdViewPosition::BottomCenter ? "BottomCenter" : "Centered";
}
}  // namespace

void AdSdkFake::Record(std::string line) { calls.push_back(std::move(line)); }

int AdSdkFake::Count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void AdSdkFake::AddInitialisedListener(std::function<void(const SdkConfiguration&)> onInitialised) {
    Record("AddInitialisedListener");
    initialisedListeners_.push_back(std::move(onInitialised));
}

void AdSdkFake::AddAdListener(AdFormat format, AdListener listener) {
    Record(fmt::format("AddAdListener({})", AdFormatName(format)));
    listeners_[format].push_back(std::move(listener));
}

void AdSdkFake::SetSdkKey(std::string_view key) {
    Record("SetSdkKey");
    sdkKey = key;
}

void AdSdkFake::Initialise() { Record("Initialise"); }

void AdSdkFake::SetHasUserConsent(bool consent) {
    Record(fmt::format("SetHasUserConsent({})", consent));
    hasUserConsent = consent;
}

void AdSdkFake::SetDoNotSell(bool value) {
    Record(fmt::format("SetDoNotSell({})", value));
    doNotSell = value;
}

bool AdSdkFake::IsAdReady(AdFormat format, const std::string& adUnitId) {
    assert(IsFullscreen(format));
    Record(fmt::format("IsAdReady({}, {})", AdFormatName(format), adUnitId));
    auto it = ready_.find({format, adUnitId});
    return it != ready_.end() && it->second;
}

void AdSdkFake::LoadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
    assert(IsFullscreen(format));
    Record(fmt::format("LoadAd({}, {})", AdFormatName(format), adUnitId));
    requests.push_back({calls.back(), request});
}

void AdSdkFake::ShowAd(AdFormat format, const std::string& adUnitId) {
    assert(IsFullscreen(format));
    Record(fmt::format("ShowAd({}, {})", AdFormatName(format), adUnitId));
}

void AdSdkFake::CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position,
                             const AdRequest& request) {
    assert(!IsFullscreen(format));
    Record(fmt::format("CreateAdView({}, {}, {})", AdFormatName(format), adUnitId, PositionName(position)));
    requests.push_back({calls.back(), request});
    viewShowing_.try_emplace({format, adUnitId}, false);
}

void AdSdkFake::SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, Color color) {
    assert(!IsFullscreen(format));
    Record(fmt::format("SetAdViewBackgroundColor({}, {}, {:g} {:g} {:g} {:g})", AdFormatName(format), adUnitId, color.r,
                       color.g, color.b, color.a));
}

void AdSdkFake::ShowAdView(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
    assert(!IsFullscreen(format));
    Record(fmt::format("ShowAdView({}, {})", AdFormatName(format), adUnitId));
    requests.push_back({calls.back(), request});
    if (auto it = viewShowing_.find({format, adUnitId}); it != viewShowing_.end()) it->second = true;
}

void AdSdkFake::HideAdView(AdFormat format, const std::string& adUnitId) {
    assert(!IsFullscreen(format));
    Record(fmt::format("HideAdView({}, {})", AdFormatName(format), adUnitId));
    if (auto it = viewShowing_.find({format, adUnitId}); it != viewShowing_.end()) it->second = false;
}

bool AdSdkFake::IsAdViewShowing(AdFormat format, const std::string& adUnitId) const {
    auto it = viewShowing_.find({format, adUnitId});
    return it != viewShowing_.end() && it->second;
}

void AdSdkFake::SetReady(AdFormat format, const std::string& adUnitId, bool ready) {
    assert(IsFullscreen(format));
    ready_[{format, adUnitId}] = ready;
}

template <class Member, class... Args>
void AdSdkFake::Fire(AdFormat format, Member member, const Args&... args) {
    auto it = listeners_.find(format);
    if (it == listeners_.end()) return;
    // A handler may add listeners (the ad service sets up its formats from inside the ready answer), which
    // would move the vector under the loop: walk a copy.
    const std::vector<AdListener> listeners = it->second;
    for (const AdListener& listener : listeners)
        if (const auto& handler = listener.*member) handler(args...);
}

void AdSdkFake::FinishInitialisation(ConsentDialogState state, std::string countryCode) {
    const SdkConfiguration configuration{state, std::move(countryCode)};
    const auto listeners = initialisedListeners_;
    for (const auto& listener : listeners)
        if (listener) listener(configuration);
}

void AdSdkFake::LoadSucceeds(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    if (IsFullscreen(format)) ready_[{format, adUnitId}] = true;
    Fire(format, &AdListener::loaded, adUnitId, info);
}

void AdSdkFake::LoadFails(AdFormat format, const std::string& adUnitId, const AdError& error) {
    if (IsFullscreen(format)) ready_[{format, adUnitId}] = false;
    Fire(format, &AdListener::loadFailed, adUnitId, error);
}

void AdSdkFake::AdDisplays(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    if (IsFullscreen(format)) ready_[{format, adUnitId}] = false;
    Fire(format, &AdListener::displayed, adUnitId, info);
}

void AdSdkFake::DisplayFails(AdFormat format, const std::string& adUnitId, const AdError& error, const AdInfo& info) {
    if (IsFullscreen(format)) ready_[{format, adUnitId}] = false;
    Fire(format, &AdListener::displayFailed, adUnitId, error, info);
}

void AdSdkFake::UserClicksAd(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    Fire(format, &AdListener::clicked, adUnitId, info);
}

void AdSdkFake::UserClosesAd(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    Fire(format, &AdListener::hidden, adUnitId, info);
}

void AdSdkFake::PaysRevenue(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    Fire(format, &AdListener::revenuePaid, adUnitId, info);
}

void AdSdkFake::GrantReward(const std::string& adUnitId, const AdReward& reward, const AdInfo& info) {
    Fire(AdFormat::Rewarded, &AdListener::receivedReward, adUnitId, reward, info);
}

}  // namespace glimra
