#pragma once
// The start-up of the two analytics services, gameplay analytics and app analytics. They start when their scene
// starts and log that they did; the game reports nothing to them beyond the ad reports of the ad service.

#include "platform/engine.h"

namespace glimra {

/// Starts gameplay analytics when its scene starts; logs "Gameplay analytics started".
class GameplayAnalyticsStartup : public Behaviour {
public:
    const char* TypeName() const override { return "GameplayAnalyticsStartup"; }

protected:
    void Start() override;
};

/// Starts app analytics when its scene starts; logs "App analytics started".
class AppAnalyticsStartup : public Behaviour {
public:
    const char* TypeName() const override { return "AppAnalyticsStartup"; }

protected:
    void Start() override;
};

/// Adds an "Analytics" object with both start-up components under `sceneRoot` (the first scene's builder calls it).
void AddAnalyticsStartup(GameObject* sceneRoot);

}  // namespace glimra
