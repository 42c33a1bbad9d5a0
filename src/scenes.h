#pragma once
// The game's scenes and the services that live across them, set up once at start-up.

#include <string>

namespace glimra {

class Engine;

/// Registers every scene of the game with `engine`. It runs first thing at start-up, before the store, the settings
/// and the backend are in place: it only names builders and reads no service.
void RegisterGameScenes(Engine& engine);
/// The scene the program opens first (unless told otherwise).
std::string FirstSceneName();
/// How the ad service runs: with the engine's ad network, or with none (no ad shows, nothing is bought with a video).
enum class AdNetworkUse { Network, None };

/// Creates the services that survive every scene change on the persistent root, before the first scene opens.
void CreatePersistentServices(Engine& engine, AdNetworkUse ads = AdNetworkUse::Network);

}  // namespace glimra
