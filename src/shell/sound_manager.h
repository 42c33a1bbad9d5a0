#pragma once
// The sound service: plays the game's background music in a loop from its first frame on and holds the players of
// the game's sound effects. One instance lives for the whole run; a later copy removes itself when created and
// starts no music. Full-screen ads pause all audio through the audio backend, not through this service. The player's
// settings rule it: music off stops the music at once and keeps it from starting, sound effects off plays none.

#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

namespace glimra {

class SoundManager : public Behaviour {
public:
    /// The player of the background music.
    Ref<AudioSource> musicSource;
    /// Players of the win, loss, bonus and button-click sounds, ready for screens that want them.
    Ref<AudioSource> win;
    Ref<AudioSource> loss;
    Ref<AudioSource> bonus;
    Ref<AudioSource> buttonClick;
    /// The music clip: a file under resources/audio/ without extension; empty: no music.
    std::string backgroundMusic;

    /// Plays `backgroundMusic` on `musicSource` in a loop from the start (restarting it when it plays already);
    /// nothing when either is missing or the player turned the music off.
    void PlayMusic();
    /// Stops the music when it plays.
    void StopMusic();
    /// Plays one of the effect players from its start; nothing while the player has sound effects off.
    void PlayEffect(AudioSource* effect);

    const char* TypeName() const override { return "soundManager"; }
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The music setting the service last followed.
    bool musicOn_ = true;
};

/// The live engine's sound service: the first SoundManager that woke on it and still lives; nullptr when none
/// runs.
SoundManager* SoundService();

}  // namespace glimra
