#pragma once
// The ad service: the one object every screen asks to show or hide ads. It lives for the whole run on the
// persistent root; a second copy removes itself when created and starts nothing.
//
// Until the ad formats are set up (the SDK start-up comes later) nothing loads ads, so no ad is ever ready and
// each operation behaves as it does for "not ready". A rewarded ad that the SDK does report ready is shown,
// and its reward runs when the SDK says it was earned.

#include <functional>
#include <string>

#include "platform/engine.h"

namespace glimra {

class AdsManager : public Behaviour {
public:
    /// The live service; empty until the first service object wakes.
    static Ref<AdsManager> instance;

    /// The banner has been asked to show and not hidden since.
    bool isBannerShowing = false;
    /// The medium-rectangle view shows.
    bool isMRecShowing = false;

    /// Shows the banner at the bottom centre (every call asks the SDK again).
    void ShowBanner();
    /// Hides banner and MREC, remembering which showed so they can come back after a full-screen ad.
    void HideBannersAds();
    /// Shows the MREC centred; a second request while it shows changes nothing.
    void ShowMRec();
    /// Hides the MREC; nothing when it is hidden.
    void HideMRec();
    /// Shows an interstitial when one is ready; `placement` is only written to the log.
    void ShowInterstitialWithoutConditions(const std::string& placement);
    /// Shows a rewarded ad when one is ready; `reward` runs only when the player earned it.
    void ShowRewardedAd(std::function<void()> reward);

    /// Ad unit identifiers, from the settings.
    std::string BannerAdUnitId() const;
    std::string MRecAdUnitId() const;
    std::string RewardedAdUnitId() const;

    const char* TypeName() const override { return "AdsManager"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::function<void()> pendingReward_;
    bool bannerHiddenForAd_ = false;
    bool mrecHiddenForAd_ = false;
};

}  // namespace glimra
