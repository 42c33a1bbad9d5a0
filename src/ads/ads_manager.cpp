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
    if (AdSdk* sdk = engine().adSdk()) {
        // The reward runs only when the SDK says the player earned it, and only once.
        Ref<AdsManager> self = this;
        AdListener rewarded;
        rewarded.receivedReward = [self](const std::string&, const AdReward&, const AdInfo&) {
            AdsManager* m = self.get();
            if (!m || !m->pendingReward_) return;
            auto reward = std::move(m->pendingReward_);
            m->pendingReward_ = nullptr;
            reward();
        };
        sdk->AddAdListener(AdFormat::Rewarded, std::move(rewarded));
    }
}

void AdsManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

std::string AdsManager::BannerAdUnitId() const { return engine().settings().GetString("adUnitBanner"); }
std::string AdsManager::MRecAdUnitId() const { return engine().settings().GetString("adUnitMrec"); }
std::string AdsManager::RewardedAdUnitId() const { return engine().settings().GetString("adUnitRewarded"); }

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
    AdSdk* sdk = engine().adSdk();
    if (sdk && sdk->IsAdReady(AdFormat::Rewarded, RewardedAdUnitId())) {
        sdk->ShowAd(AdFormat::Rewarded, RewardedAdUnitId());
        return;
    }
    // Not ready: no load is asked here, and the reward never runs.
    engine().log().Info("New Rewarded Not Ready ");
}

void AdsManager::DumpFields(nlohmann::json& out) const {
    out["isBannerShowing"] = isBannerShowing;
    out["isMRecShowing"] = isMRecShowing;
}

}  // namespace glimra
