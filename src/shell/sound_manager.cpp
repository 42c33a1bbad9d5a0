#include "shell/sound_manager.h"

#include <nlohmann/json.hpp>

#include "core/player_settings.h"

namespace glimra {

void SoundManager::Awake() {
    if (!engine().ClaimService(this)) {
        // Destroyed before its first frame, so this copy never reaches Start and starts no music.
        Destroy(gameObject());
        return;
    }
}

void SoundManager::Start() {
    musicOn_ = ReadSwitch(engine().prefs(), kMusicSettingKey);
    PlayMusic();
}

void SoundManager::Update() {
    // The settings panel only stores the choice: the service follows the store from the next frame on.
    const bool on = ReadSwitch(engine().prefs(), kMusicSettingKey);
    if (on == musicOn_) return;
    musicOn_ = on;
    if (on)
        PlayMusic();
    else
        StopMusic();
}

void SoundManager::OnDestroy() {
    if (SoundService() == this) engine().SetService<SoundManager>(nullptr);
}

SoundManager* SoundService() { return engine().Service<SoundManager>(); }

void SoundManager::PlayMusic() {
    AudioSource* source = musicSource.get();
    if (!source || backgroundMusic.empty() || !ReadSwitch(engine().prefs(), kMusicSettingKey)) return;
    source->clip = backgroundMusic;
    source->loop = true;
    source->Play();
}

void SoundManager::StopMusic() {
    if (AudioSource* source = musicSource.get(); source && source->isPlaying()) source->Stop();
}

void SoundManager::PlayEffect(AudioSource* effect) {
    if (!effect || !SoundEffectsOn()) return;
    effect->Play();
}

void SoundManager::DumpFields(nlohmann::json& out) const {
    out["backgroundMusic"] = backgroundMusic;
    const AudioSource* source = musicSource.get();
    out["musicPlaying"] = source && source->isPlaying();
}

}  // namespace glimra
