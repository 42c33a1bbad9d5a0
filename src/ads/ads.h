#pragma once
// What boards and screens ask of the ad service, as free functions. Each does nothing when no service runs (a
// test, or before the program has made one), so a caller never looks the service up or includes its header.

#include <functional>
#include <string>

namespace glimra {
class GameObject;
}

namespace glimra::ads {

/// True while an ad service runs.
bool Available();
/// False while the ad service runs without an ad network (the players' web page): what a video buys outright
/// (coins, a revive) is then not offered, and a gate that only asks for a video is no gate. True otherwise, also
/// when no service runs.
bool OffersVideos();

/// False while the ad service runs without an ad network (the players' web page): no banner and no medium
/// rectangle ever shows, so screens and cards keep no room for them. True otherwise, also when no service runs.
bool ShowsAdViews();

/// Canvas units at the bottom that screens keep for the banner and that no banner takes: the banner's height while
/// the ad service runs without a network, else 0.
float UnusedBannerRoom();
/// Reaches `layer`, stretched over its parent, down over the unused banner room: what stands on its bottom edge
/// then stands on the screen's. Nothing where a banner may show.
void ReachOverBannerRoom(GameObject* layer);

/// The banner at the bottom centre; every call asks the network again.
void ShowBanner();
/// Hides the banner and the medium rectangle.
void HideBannersAds();
/// The medium rectangle, centred; a second request while it shows changes nothing.
void ShowMRec();
/// Hides the medium rectangle; nothing when it is hidden.
void HideMRec();
/// An interstitial when one is ready; `placement` is only written to the log.
void ShowInterstitialWithoutConditions(const std::string& placement);
/// A rewarded ad when one is ready: `onReward` runs once it is earned, never otherwise (the player is told when
/// no video can be shown); with no ad network it runs at once. Returns false, and does nothing, when no service
/// runs.
bool ShowRewardedAd(std::function<void()> onReward);

}  // namespace glimra::ads
