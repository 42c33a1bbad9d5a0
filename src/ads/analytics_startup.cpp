/*
 * Puts both analytics start-up components on one child object of the scene root; each Start writes
 * one line to the engine's log.
 */
#include "ads/analytics_startup.h"

#include "platform/log.h"

namespace glimra {

void GameplayAnalyticsStartup::Start() { engine().log().Info("Gameplay analytics started"); }

void AppAnalyticsStartup::Start() { engine().log().Info("App analytics started"); }

void AddAnalyticsStartup(GameObject* sceneRoot) {
    GameObject* obj = sceneRoot->CreateChild("Analytics");
    obj->AddComponent<GameplayAnalyticsStartup>();
    obj->AddComponent<AppAnalyticsStartup>();
}

}  // namespace glimra
