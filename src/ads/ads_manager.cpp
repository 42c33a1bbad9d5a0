#include "ads/ads_manager.h"

#include <nlohmann/json.hpp>

#include "platform/ad_sdk.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace glimra {

Ref<AdsManager> AdsManager::instance;

void AdsManager::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

std::string AdsManager::BannerAdUnitId() const { return engine().settings().GetString("adUnitBanner"); }
std::string AdsManager::MRecAdUnitId() const { return engine().settings().GetString("adUnitMrec"); }

void AdsManager::ShowBanner() {
    if (AdSdk* sdk = engine().adSdk()) sdk->ShowAdView(AdFormat::Banner, BannerAdUnitId());
    isBannerShowing = true;
    engine().log().Error("Banner Showing -----");
}

void AdsManager::HideBannersAds() {
    AdSdk* sdk = engine().adSdk();
    bannerHiddenForAd_ = isBannerShowing;
    mrecHiddenForAd_ = isMRecShowing;
    if (sdk) {
        sdk->HideAdView(AdFormat::Banner, BannerAdUnitId());
        sdk->HideAdView(AdFormat::MRec, MRecAdUnitId());
    }
    isBannerShowing = false;
    isMRecShowing = false;
}

void AdsManager::ShowMRec() {
    if (isMRecShowing) return;
    if (AdSdk* sdk = engine().adSdk()) sdk->ShowAdView(AdFormat::MRec, MRecAdUnitId());
    isMRecShowing = true;
}

void AdsManager::HideMRec() {
    if (!isMRecShowing) return;
    if (AdSdk* sdk = engine().adSdk()) sdk->HideAdView(AdFormat::MRec, MRecAdUnitId());
    isMRecShowing = false;
}

void AdsManager::ShowInterstitialWithoutConditions(const std::string& placement) {
    engine().log().Info("Showing...Inter " + placement);
    // No interstitial is ready until the formats are set up: nothing is shown.
}

void AdsManager::ShowRewardedAd(std::function<void()> reward) {
    pendingReward_ = std::move(reward);
    HideBannersAds();
    // No rewarded ad is ready until the formats are set up: no load is asked, the reward never runs.
    engine().log().Info("New Rewarded Not Ready ");
}

void AdsManager::DumpFields(nlohmann::json& out) const {
    out["isBannerShowing"] = isBannerShowing;
    out["isMRecShowing"] = isMRecShowing;
}

}  // namespace glimra
