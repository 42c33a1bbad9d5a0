#pragma once
// How far the game's start has come, for the start-up benchmark.

namespace glimra {

/// In the browser, marks how far the game's start has come (the start-up benchmark reads the marks); nothing
/// elsewhere.
void MarkStartStage(const char* name);

}  // namespace glimra
