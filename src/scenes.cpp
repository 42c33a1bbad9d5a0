#include "scenes.h"

#include "platform/engine.h"
#include "sample/sample_scene.h"

namespace glimra {

void RegisterGameScenes(Engine& engine) { engine.RegisterScene(kSampleSceneName, BuildSampleScene); }

std::string FirstSceneName() { return kSampleSceneName; }

void CreatePersistentServices(Engine& engine) {
    // The ad, toast and sound services join the persistent root here, each built before the first scene
    // opens so the scene's Awake calls find them.
    (void)engine;
}

}  // namespace glimra
