#pragma once
// A player that opens its device late: the SDL backend opens the audio device only once the first frame is on
// screen, and the game may start its music before that. Internal to the SDL backend; no SDL here.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/services.h"

namespace glimra {

/// What the player is asked, before and after its device opens: until then it remembers every voice and the pause,
/// and answers as if they played; on Open it starts those not stopped meanwhile (the music, a sound asked a frame
/// ago) and passes everything on from there. Voice ids stay valid across the opening.
class LateAudio final : public AudioOpener {
public:
    /// `open` makes the real player when the device is to open (null: silence); it is called once, by the first Open.
    explicit LateAudio(std::function<std::unique_ptr<AudioBackend>()> open) : open_(std::move(open)) {}

    void Open() override {
        if (real_) return;
        real_ = open_();
        if (!real_) real_ = MakeSilentAudio();
        real_->SetPaused(paused_);
        // What was asked before the device opened starts now: the music, and anything asked a moment ago.
        for (Early& v : early_)
            if (!v.stopped) v.real = real_->Play(v.clip, v.loop, v.volume);
    }

    /// Voices asked for before the device opened are 1..early_.size(); later ones are the mixer's, moved past those.
    int Play(const std::string& clip, bool loop, float volume) {
        if (clip.empty()) return 0;
        if (!real_) {
            early_.push_back({clip, loop, volume, 0, false});
            return static_cast<int>(early_.size());
        }
        const int voice = real_->Play(clip, loop, volume);
        return voice > 0 ? voice + static_cast<int>(early_.size()) : 0;
    }
    void Stop(int voice) {
        if (Early* v = FindEarly(voice)) {
            v->stopped = true;
            voice = v->real;
        } else {
            voice = Real(voice);
        }
        if (real_ && voice > 0) real_->Stop(voice);
    }
    bool IsPlaying(int voice) const {
        if (const Early* v = FindEarly(voice)) {
            if (v->stopped) return false;
            // Before the device opens, a voice counts as playing: it will start with it.
            if (!real_) return true;
            voice = v->real;
        } else {
            voice = Real(voice);
        }
        return real_ && voice > 0 && real_->IsPlaying(voice);
    }
    void SetPaused(bool paused) {
        paused_ = paused;
        if (real_) real_->SetPaused(paused);
    }
    bool Paused() const { return paused_; }

private:
    struct Early {
        std::string clip;
        bool loop;
        float volume;
        int real;  // the voice in the mixer once the device is open (0 if it could not start)
        bool stopped;
    };
    Early* FindEarly(int voice) {
        return voice > 0 && voice <= static_cast<int>(early_.size()) ? &early_[voice - 1] : nullptr;
    }
    const Early* FindEarly(int voice) const { return const_cast<LateAudio*>(this)->FindEarly(voice); }
    int Real(int voice) const {
        return voice > static_cast<int>(early_.size()) ? voice - static_cast<int>(early_.size()) : 0;
    }

    std::function<std::unique_ptr<AudioBackend>()> open_;
    bool paused_ = false;
    std::unique_ptr<AudioBackend> real_;
    std::vector<Early> early_;
};

/// The player the engine holds: a LateAudio shared with whoever opens the device, which it outlives.
class LatePlayer final : public AudioBackend {
public:
    explicit LatePlayer(std::shared_ptr<LateAudio> audio) : audio_(std::move(audio)) {}
    int Play(const std::string& clip, bool loop, float volume) override { return audio_->Play(clip, loop, volume); }
    void Stop(int voice) override { audio_->Stop(voice); }
    bool IsPlaying(int voice) const override { return audio_->IsPlaying(voice); }
    void SetPaused(bool paused) override { audio_->SetPaused(paused); }
    bool Paused() const override { return audio_->Paused(); }

private:
    std::shared_ptr<LateAudio> audio_;
};

}  // namespace glimra
