#include "scenes.h"

#include "ads/ads_manager.h"
#include "daily/daily_scene.h"
#include "platform/engine.h"
#include "sample/sample_scene.h"

namespace glimra {

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene(kSampleSceneName, BuildSampleScene);
    engine.RegisterScene(kDailyGameSceneName, BuildDailyGameScene);
}

std::string FirstSceneName() { return kSampleSceneName; }

void CreatePersistentServices(Engine& engine) {
    // Each service is built before the first scene opens, so the scene's start-up finds it; the toast and
    // sound services join here when they exist.
    GameObject* ads = engine.persistentRoot()->CreateChild("AdsManager");
    ads->AddComponent<AdsManager>();
    engine.Awaken(ads);
}

}  // namespace glimra
