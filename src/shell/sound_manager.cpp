#include "shell/sound_manager.h"

#include <nlohmann/json.hpp>

namespace glimra {

Ref<soundManager> soundManager::instance;

void soundManager::Awake() {
    if (instance && instance.get() != this) {
        // Destroyed before its first frame, so this copy never reaches Start and starts no music.
        Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void soundManager::Start() { PlayMusic(); }

void soundManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void soundManager::PlayMusic() {
    AudioSource* source = musicSource.get();
    if (!source || backgroundMusic.empty()) return;
    source->clip = backgroundMusic;
    source->loop = true;
    source->Play();
}

void soundManager::StopMusic() {
    if (AudioSource* source = musicSource.get(); source && source->isPlaying()) source->Stop();
}

void soundManager::DumpFields(nlohmann::json& out) const {
    out["backgroundMusic"] = backgroundMusic;
    const AudioSource* source = musicSource.get();
    out["musicPlaying"] = source && source->isPlaying();
}

}  // namespace glimra
