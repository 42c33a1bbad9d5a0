#pragma once
// Audio: players with a clip and looping, and one global pause for every player.

#include <memory>
#include <string>

#include "platform/object.h"

namespace glimra {

/// What the backend plays. Clips are names of files under resources/audio/ (without extension).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip`; returns a voice id (> 0), or 0 when the clip cannot be played.
    virtual int Play(const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    /// Pauses or resumes every voice at once (full-screen ads pause the game's audio).
    virtual void SetPaused(bool paused) = 0;
    virtual bool Paused() const = 0;
};

/// Plays nothing; remembers what it was asked (tests, --headless).
std::unique_ptr<AudioBackend> MakeSilentAudio();

/// An audio player on a game object.
class AudioSource : public Behaviour {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;

    void Play();
    void Stop();
    bool isPlaying() const;
    const char* TypeName() const override { return "AudioSource"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int voice_ = 0;
};

}  // namespace glimra
