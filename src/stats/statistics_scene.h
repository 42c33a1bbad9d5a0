#pragma once
// The statistics screen's scene.

#include "platform/object.h"

namespace glimra {

/// Builds the statistics screen under `root`.
void BuildStatisticsScene(GameObject* root);

}  // namespace glimra
