/*
 * Forwards each ad request to the service that AdsService() finds at the moment of the call, so no
 * pointer to a destroyed service is kept here. Without a service the requests are dropped, and the
 * questions about videos and ad views answer true.
 */
#include "ads/ads.h"

#include <utility>

#include "ads/ads_manager.h"

namespace glimra::ads {

bool Available() { return AdsService() != nullptr; }

bool OffersVideos() {
    const AdsManager* s = AdsService();
    return !s || s->withNetwork;
}

bool ShowsAdViews() {
    const AdsManager* s = AdsService();
    return !s || s->withNetwork;
}

float UnusedBannerRoom() { return ShowsAdViews() ? 0 : kBannerCanvasSize.y; }

// The room is added to the size the layer already has, so a second call on the same layer adds it
// again.
void ReachOverBannerRoom(GameObject* layer) {
    const float room = UnusedBannerRoom();
    if (!layer || room == 0) return;
    RectTransform* rect = layer->transform();
    rect->sizeDelta.y += room;
    rect->anchoredPosition.y -= room * rect->pivot.y;
}

void ShowBanner() {
    if (AdsManager* s = AdsService()) s->ShowBanner();
}

void HideBannersAds() {
    if (AdsManager* s = AdsService()) s->HideBannersAds();
}

void ShowMRec() {
    if (AdsManager* s = AdsService()) s->ShowMRec();
}

void HideMRec() {
    if (AdsManager* s = AdsService()) s->HideMRec();
}

void ShowInterstitialWithoutConditions(const std::string& placement) {
    if (AdsManager* s = AdsService()) s->ShowInterstitialWithoutConditions(placement);
}

bool ShowRewardedAd(std::function<void()> onReward) {
    AdsManager* s = AdsService();
    if (!s) return false;
    s->ShowRewardedAd(std::move(onReward));
    return true;
}

}  // namespace glimra::ads
