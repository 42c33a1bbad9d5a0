#include "ads/ads.h"

#include <utility>

#include "ads/ads_manager.h"

namespace glimra::ads {

namespace {

AdsManager* Service() { return AdsManager::instance.get(); }

}  // namespace

bool Available() { return Service() != nullptr; }

void ShowBanner() {
    if (AdsManager* s = Service()) s->ShowBanner();
}

void HideBannersAds() {
    if (AdsManager* s = Service()) s->HideBannersAds();
}

void ShowMRec() {
    if (AdsManager* s = Service()) s->ShowMRec();
}

void HideMRec() {
    if (AdsManager* s = Service()) s->HideMRec();
}

void ShowInterstitialWithoutConditions(const std::string& placement) {
    if (AdsManager* s = Service()) s->ShowInterstitialWithoutConditions(placement);
}

bool ShowRewardedAd(std::function<void()> onReward) {
    AdsManager* s = Service();
    if (!s) return false;
    s->ShowRewardedAd(std::move(onReward));
    return true;
}

}  // namespace glimra::ads
