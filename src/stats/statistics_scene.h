#pragma once
// The statistics screen's scene.

#include "core/scene_names.h"

namespace glimra {

class GameObject;

/// Builds the statistics screen under `root`.
void BuildStatisticsScene(GameObject* root);

}  // namespace glimra
