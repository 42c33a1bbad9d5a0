/*
 * Plays a source's clip through the engine's audio backend, one voice per source at a time, and
 * supplies a soundless backend that tracks voices as if they played.
 */
#include "platform/audio.h"

#include <map>

#include "platform/engine.h"

namespace glimra {

namespace {
class SilentAudio : public AudioBackend {
public:
    int Play(const std::string& clip, bool, float) override {
        if (clip.empty()) return 0;
        // Ids start at 1, since 0 means no voice. Nothing here ends a clip but Stop.
        playing_[++next_] = clip;
        return next_;
    }
    void Stop(int voice) override { playing_.erase(voice); }
    bool IsPlaying(int voice) const override { return playing_.count(voice) != 0; }
    void SetPaused(bool p) override { paused_ = p; }
    bool Paused() const override { return paused_; }

private:
    std::map<int, std::string> playing_;
    int next_ = 0;
    bool paused_ = false;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeSilentAudio() { return std::make_unique<SilentAudio>(); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    // Otherwise the old voice would play on with its id lost.
    Stop();
    voice_ = engine().audio().Play(clip, loop, volume);
}
void AudioSource::Stop() {
    if (voice_) engine().audio().Stop(voice_);
    voice_ = 0;
}
bool AudioSource::isPlaying() const { return voice_ && engine().audio().IsPlaying(voice_); }

}  // namespace glimra
