#include "scenes.h"

#include "ads/ads_manager.h"
#include "ads/consent_popup.h"
#include "calendar/calendar_scene.h"
#include "calendar/year_calendar_scene.h"
#include "core/look.h"
#include "core/open_daily.h"
#include "core/record.h"
#include "core/word_board.h"
#include "daily/daily_scene.h"
#include "endless/endless_scene.h"
#include "levels/levels_scene.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/sim/sim_ad_network.h"
#include "shell/menu_scene.h"
#include "shell/privacy_scene.h"
#include "shell/services_builder.h"
#include "shell/splash_builder.h"
#include "shell/toast_manager.h"
#include "stats/statistics_scene.h"

namespace glimra {

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene(kSplashSceneName, BuildSplashScene);
    engine.RegisterScene(kMainMenuSceneName, BuildMainMenuScene);
    engine.RegisterScene(kCalendarSceneName, BuildCalendarScene);
    engine.RegisterScene(kYearCalendarSceneName, BuildYearCalendarScene);
    engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
    engine.RegisterScene(kEndlessSceneName, BuildEndlessScene);
    engine.RegisterScene(kLevelsSceneName, BuildLevelsScene);
    engine.RegisterScene(kStatisticsSceneName, BuildStatisticsScene);
    engine.RegisterScene(kPrivacySceneName, BuildPrivacyScene);
    // The menu and the calendar screens open the daily game with the day the player picked.
    SetDailyGameOpener([&engine](const DailyPick& pick) { engine.LoadScene(kDailyGameSceneName, pick); });
}

std::string FirstSceneName() { return kSplashSceneName; }

namespace {

// A toast, when the toast service runs.
void Say(const std::string& text, ToastManager::MessageType type) {
    if (ToastManager* toast = ToastService()) toast->ShowToast(text, type);
}

}  // namespace

void CreatePersistentServices(Engine& engine, AdNetworkUse ads) {
    // The stored look, before anything is built: every scene builds in it. The simulated ads follow it too.
    onLookApplied = [](Look look) { SetSimAdsDark(Engine::Current().adSdk(), look.dark); };
    ApplyStoredLook();
    // Each service is built before the first scene opens, so the scene's start-up finds it.
    RegisterAdTemplates(engine);
    GameObject* adsObject = engine.persistentRoot()->CreateChild("AdsManager");
    auto* service = adsObject->AddComponent<AdsManager>();
    service->withNetwork = ads == AdNetworkUse::Network;
    engine.Awaken(adsObject);
    CreateToastAndSoundServices(engine);
    // A video the player asked for that is not there gets a word, not silence.
    service->onRewardedNotReady = [] { Say("No video available right now", ToastManager::MessageType::Warning); };
    // A booster the player cannot pay for says so, as the shop does.
    WordBoard::onNotice = [](const std::string& text) { Say(text, ToastManager::MessageType::Error); };
    // A shared result says it went to the clipboard.
    onShareNotice = [](const std::string& text) { Say(text, ToastManager::MessageType::Simple); };
    // Progress that cannot reach the disk is said once on screen; the log tells why.
    engine.SetPrefsTroubleListener([&engine](PrefTrouble trouble) {
        Say(PrefTroubleNotice(trouble, engine.prefs().keptAsName()), ToastManager::MessageType::Error);
    });
}

}  // namespace glimra
