// Audio through SDL2_mixer: one channel per playing voice, clips loaded on first use and kept.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/services.h"

namespace glimra {

namespace {

constexpr int kChannels = 16;

class MixerAudio final : public AudioBackend {
public:
    explicit MixerAudio(Engine& engine) : engine_(engine), voiceOnChannel_(kChannels, 0) {
        Mix_AllocateChannels(kChannels);
    }

    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, chunk] : clips_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    int Play(const std::string& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = Load(clip);
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel busy: make room rather than drop the sound.
            int count = static_cast<int>(voiceOnChannel_.size()) * 2;
            Mix_AllocateChannels(count);
            voiceOnChannel_.resize(count, 0);
            if (paused_) Mix_Pause(-1);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0 || channel >= static_cast<int>(voiceOnChannel_.size())) {
            engine_.log().Warning("cannot play the sound '" + clip + "': " + Mix_GetError());
            return 0;
        }
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        if (paused_) Mix_Pause(channel);
        voiceOnChannel_[channel] = ++lastVoice_;
        return lastVoice_;
    }

    void Stop(int voice) override {
        int channel = ChannelOf(voice);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        voiceOnChannel_[channel] = 0;
    }

    bool IsPlaying(int voice) const override {
        int channel = ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    void SetPaused(bool paused) override {
        paused_ = paused;
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }
    bool Paused() const override { return paused_; }

private:
    int ChannelOf(int voice) const {
        if (voice <= 0) return -1;
        auto it = std::find(voiceOnChannel_.begin(), voiceOnChannel_.end(), voice);
        return it == voiceOnChannel_.end() ? -1 : static_cast<int>(it - voiceOnChannel_.begin());
    }

    // The clip's samples, loaded on first use; a clip that cannot be loaded is warned about once.
    Mix_Chunk* Load(const std::string& name) {
        if (name.empty()) return nullptr;
        if (auto it = clips_.find(name); it != clips_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        std::string problem = "no such file";
        if (name.find("..") == std::string::npos && name.front() != '/') {
            for (const char* ext : {".ogg", ".wav"}) {
                const std::string path = engine_.resources().PathOf("audio/" + name + ext);
                std::error_code ec;
                if (!std::filesystem::is_regular_file(path, ec)) continue;
                chunk = Mix_LoadWAV(path.c_str());
                if (chunk) break;
                problem = Mix_GetError();
            }
        }
        if (!chunk)
            engine_.log().Warning("cannot load the sound '" + name + "' (resources/audio/" + name +
                                  ".ogg or .wav): " + problem);
        clips_[name] = chunk;
        return chunk;
    }

    Engine& engine_;
    std::map<std::string, Mix_Chunk*> clips_;
    std::vector<int> voiceOnChannel_;  // the voice each channel last started, 0 when none
    int lastVoice_ = 0;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudio(Engine& engine) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine.log().Warning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine.log().Warning(std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerAudio>(engine);
}

}  // namespace glimra
