// clang-format off
// The include check searches folders below the one it is given.
#pragma once
#include "platform/engine.h"
#include "../../core/scene_kit.h" // refused
