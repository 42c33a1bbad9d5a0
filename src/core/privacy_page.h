#pragma once
// The game's privacy page, a scene of its own: what the game keeps on the device, what its ads send, and how to erase
// it all. Whoever opens it says where its Back goes.

#include <functional>
#include <utility>

#include "core/record.h"
#include "core/scene_names.h"
#include "platform/engine.h"

namespace glimra {

/// Where the privacy page's Back goes: the scene to load again (with its argument), then what to run once that load
/// is asked for (the consent popup showing itself again); empty runs nothing.
struct PrivacyPageReturn {
    SceneReturn to;
    std::function<void()> afterBack;
};

/// Opens the privacy page at the end of this frame.
inline void OpenPrivacyPage(PrivacyPageReturn from) { engine().LoadScene(kPrivacySceneName, std::move(from)); }

}  // namespace glimra
