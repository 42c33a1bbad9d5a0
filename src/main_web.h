#pragma once
// The program in the browser: the page calls a frame each animation frame, and reaches the game through the few
// functions main_web.cpp exports. Only the web build has this.

#include <memory>
#include <optional>

#include "platform/script.h"

namespace glimra {

class Engine;
class SdlBackend;

/// Hands the started game to the browser, which from now on runs one frame each animation frame (a hidden tab
/// runs none). The game lives on after main returns; `backend` outlives `engine`. `fixedStep`: every frame is
/// 1/60 s, whatever time passed.
void StartWebFrames(std::unique_ptr<SdlBackend> backend, std::unique_ptr<Engine> engine,
                    std::optional<ScriptRunner> runner, bool fixedStep);

}  // namespace glimra
