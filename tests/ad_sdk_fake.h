#pragma once
// A scripted ad SDK for tests: it writes down every call and fires an event only when the test says so.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_sdk.h"

namespace glimra {

class AdSdkFake : public AdSdk {
public:
    void AddInitialisedListener(std::function<void(const SdkConfiguration&)> onInitialised) override;
    void AddAdListener(AdFormat format, AdListener listener) override;
    void SetSdkKey(std::string_view key) override;
    void Initialise() override;
    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) override;
    void LoadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request) override;
    void ShowAd(AdFormat format, const std::string& adUnitId) override;
    void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position,
                      const AdRequest& request) override;
    void SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, Color color) override;
    void ShowAdView(AdFormat format, const std::string& adUnitId, const AdRequest& request) override;
    void HideAdView(AdFormat format, const std::string& adUnitId) override;

    // What the game did, in order: one line per call, e.g. "Initialise", "SetHasUserConsent(true)",
    // "LoadAd(Rewarded, 7c1e)", "CreateAdView(Banner, 2b9f, BottomCenter)",
    // "SetAdViewBackgroundColor(Banner, 2b9f, 0 0 0 1)", "ShowAdView(MRec, 91aa)". The key is kept out of
    // the lines ("SetSdkKey") and stored in `sdkKey`.
    std::vector<std::string> calls;
    std::string sdkKey;
    std::optional<bool> hasUserConsent;  ///< empty until set
    std::optional<bool> doNotSell;       ///< empty until set
    /// What each ad request carried (LoadAd, CreateAdView, ShowAdView), in order, beside its line in `calls`.
    struct Request {
        std::string call;
        AdRequest request;
    };
    std::vector<Request> requests;

    /// How many recorded calls equal `call` exactly.
    int Count(std::string_view call) const;
    /// True when the view was created and its last show or hide call was a show.
    bool IsAdViewShowing(AdFormat format, const std::string& adUnitId) const;
    /// Sets what IsAdReady answers for the unit (false until set or loaded).
    void SetReady(AdFormat format, const std::string& adUnitId, bool ready);

    // Events. Each runs the listeners of its format in order; a listener added while an event runs first
    // hears the next one. Nobody listening is fine.

    /// The ready answer.
    void FinishInitialisation(ConsentDialogState state, std::string countryCode);
    /// The unit becomes ready (full-screen formats), then loaded fires.
    void LoadSucceeds(AdFormat format, const std::string& adUnitId, const AdInfo& info = {});
    /// The unit is no longer ready (full-screen formats), then load failed fires.
    void LoadFails(AdFormat format, const std::string& adUnitId, const AdError& error = {});
    /// The unit's ad is used up (no longer ready), then displayed fires.
    void AdDisplays(AdFormat format, const std::string& adUnitId, const AdInfo& info = {});
    /// The unit's ad is used up (no longer ready), then display failed fires.
    void DisplayFails(AdFormat format, const std::string& adUnitId, const AdError& error = {}, const AdInfo& info = {});
    void UserClicksAd(AdFormat format, const std::string& adUnitId, const AdInfo& info = {});
    /// The player closed the full-screen ad: hidden fires.
    void UserClosesAd(AdFormat format, const std::string& adUnitId, const AdInfo& info = {});
    void PaysRevenue(AdFormat format, const std::string& adUnitId, const AdInfo& info = {});
    /// Received reward fires for the rewarded unit.
    void GrantReward(const std::string& adUnitId, const AdReward& reward = {}, const AdInfo& info = {});

private:
    using Unit = std::pair<AdFormat, std::string>;
    void Record(std::string line);
    template <class Member, class... Args>
    void Fire(AdFormat format, Member member, const Args&... args);

    std::vector<std::function<void(const SdkConfiguration&)>> initialisedListeners_;
    std::map<AdFormat, std::vector<AdListener>> listeners_;
    std::map<Unit, bool> ready_;
    std::map<Unit, bool> viewShowing_;  // present once created
};

}  // namespace glimra
