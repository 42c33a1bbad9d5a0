// Audio through SDL2_mixer: one channel per playing voice, clips loaded on first use and kept.
//
// The device opens after the first frame is on screen, not before it: SDL2_mixer brings a dozen codec libraries
// the game never plays (its MIDI, tracker and MP3 decoders among them), and a machine without sound spends a
// while finding that out. Until then the player remembers what it was asked to play and starts it once the device
// is open. Where the build names SDL2_mixer's shared object (GLIMRA_MIXER_SONAME), the library itself is loaded
// only then, so the program starts without it and its codecs. When no device opens the game runs silent, and the
// audio subsystem is left as it is: shutting down after a failed open costs a tenth of a second for nothing.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/late_audio.h"
#include "platform/sdl/services.h"

namespace glimra {

namespace {

constexpr int kChannels = 16;

// The part of SDL2_mixer the player uses.
struct MixerApi {
    int (*Init)(int) = nullptr;
    void (*Quit)() = nullptr;
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    int (*HaltMusic)() = nullptr;
    int (*Volume)(int, int) = nullptr;
    void (*Pause)(int) = nullptr;
    void (*Resume)(int) = nullptr;
    int (*Playing)(int) = nullptr;
    void (*PauseMusic)() = nullptr;
    void (*ResumeMusic)() = nullptr;

    // Fills the table, loading the library first where it is not linked in. False (with `error`) when it cannot.
    bool Load(std::string* error) {
#ifdef GLIMRA_MIXER_SONAME
        void* lib = SDL_LoadObject(GLIMRA_MIXER_SONAME);
        if (!lib) {
            *error = SDL_GetError();
            return false;
        }
        bool all = true;
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
            all = all && fn;
        };
        // The library stays loaded for the rest of the run: its decoders may be running on the audio thread.
        find(Init, "Mix_Init");
        find(Quit, "Mix_Quit");
        find(OpenAudio, "Mix_OpenAudio");
        find(CloseAudio, "Mix_CloseAudio");
        find(AllocateChannels, "Mix_AllocateChannels");
        find(LoadWAV_RW, "Mix_LoadWAV_RW");
        find(FreeChunk, "Mix_FreeChunk");
        find(PlayChannelTimed, "Mix_PlayChannelTimed");
        find(HaltChannel, "Mix_HaltChannel");
        find(HaltMusic, "Mix_HaltMusic");
        find(Volume, "Mix_Volume");
        find(Pause, "Mix_Pause");
        find(Resume, "Mix_Resume");
        find(Playing, "Mix_Playing");
        find(PauseMusic, "Mix_PauseMusic");
        find(ResumeMusic, "Mix_ResumeMusic");
        if (!all) *error = std::string(GLIMRA_MIXER_SONAME) + " lacks a function: " + SDL_GetError();
        return all;
#else
        (void)error;
        Init = Mix_Init;
        Quit = Mix_Quit;
        OpenAudio = Mix_OpenAudio;
        CloseAudio = Mix_CloseAudio;
        AllocateChannels = Mix_AllocateChannels;
        LoadWAV_RW = Mix_LoadWAV_RW;
        FreeChunk = Mix_FreeChunk;
        PlayChannelTimed = Mix_PlayChannelTimed;
        HaltChannel = Mix_HaltChannel;
        HaltMusic = Mix_HaltMusic;
        Volume = Mix_Volume;
        Pause = Mix_Pause;
        Resume = Mix_Resume;
        Playing = Mix_Playing;
        PauseMusic = Mix_PauseMusic;
        ResumeMusic = Mix_ResumeMusic;
        return true;
#endif
    }
};

class MixerAudio final : public AudioBackend {
public:
    MixerAudio(Engine& engine, const MixerApi& mix) : engine_(engine), mix_(mix), voiceOnChannel_(kChannels, 0) {
        mix_.AllocateChannels(kChannels);
    }

    ~MixerAudio() override {
        mix_.HaltChannel(-1);
        mix_.HaltMusic();
        for (auto& [name, chunk] : clips_)
            if (chunk) mix_.FreeChunk(chunk);
        mix_.CloseAudio();
        mix_.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    int Play(const std::string& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = Load(clip);
        if (!chunk) return 0;
        int channel = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel < 0) {
            // Every channel busy: make room rather than drop the sound.
            int count = static_cast<int>(voiceOnChannel_.size()) * 2;
            mix_.AllocateChannels(count);
            voiceOnChannel_.resize(count, 0);
            if (paused_) mix_.Pause(-1);
            channel = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        }
        if (channel < 0 || channel >= static_cast<int>(voiceOnChannel_.size())) {
            engine_.log().Warning("cannot play the sound '" + clip + "': " + SDL_GetError());
            return 0;
        }
        mix_.Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        if (paused_) mix_.Pause(channel);
        voiceOnChannel_[channel] = ++lastVoice_;
        return lastVoice_;
    }

    void Stop(int voice) override {
        int channel = ChannelOf(voice);
        if (channel < 0) return;
        mix_.HaltChannel(channel);
        voiceOnChannel_[channel] = 0;
    }

    bool IsPlaying(int voice) const override {
        int channel = ChannelOf(voice);
        return channel >= 0 && mix_.Playing(channel) != 0;
    }

    void SetPaused(bool paused) override {
        paused_ = paused;
        if (paused) {
            mix_.Pause(-1);
            mix_.PauseMusic();
        } else {
            mix_.Resume(-1);
            mix_.ResumeMusic();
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
                chunk = mix_.LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
                if (chunk) break;
                problem = SDL_GetError();
            }
        }
        if (!chunk)
            engine_.log().Warning("cannot load the sound '" + name + "' (resources/audio/" + name +
                                  ".ogg or .wav): " + problem);
        clips_[name] = chunk;
        return chunk;
    }

    Engine& engine_;
    MixerApi mix_;
    std::map<std::string, Mix_Chunk*> clips_;
    std::vector<int> voiceOnChannel_;  // the voice each channel last started, 0 when none
    int lastVoice_ = 0;
    bool paused_ = false;
};

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Whether this machine has something to play on: a sound server (PipeWire, PulseAudio) or a sound card. Without
// either no device can open, and starting SDL's audio for nothing would leave its device watcher waking ten times a
// second for the rest of the run. A driver the player names (SDL_AUDIODRIVER) is always tried.
bool MayHaveSoundDevice() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pipewire-0", "pulse/native"})
            if (std::filesystem::exists(std::filesystem::path(runtime) / socket, ec)) return true;
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (!cards || !std::getline(cards, first)) return false;
    return first.find("no soundcards") == std::string::npos;
}
#else
bool MayHaveSoundDevice() { return true; }
#endif

// Opens the default device through SDL2_mixer; null (with a warning) when it cannot. Called once.
std::unique_ptr<AudioBackend> OpenMixer(Engine& engine) {
    if (!MayHaveSoundDevice()) {
        engine.log().Warning("no audio device: no sound card and no sound server");
        return nullptr;
    }
    MixerApi mix;
    std::string error;
    if (!mix.Load(&error)) {
        engine.log().Warning("no audio: cannot load SDL2_mixer: " + error);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine.log().Warning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    // Only the clips' own format: the other decoders are never started.
    mix.Init(MIX_INIT_OGG);
    if (mix.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The audio subsystem stays up: taking it down again would wait on its device watcher for nothing.
        engine.log().Warning(std::string("no audio device: ") + SDL_GetError());
        mix.Quit();
        return nullptr;
    }
    return std::make_unique<MixerAudio>(engine, mix);
}

}  // namespace

std::unique_ptr<AudioBackend> MakeLateMixerAudio(Engine& engine, std::weak_ptr<AudioOpener>* opener) {
    auto audio = std::make_shared<LateAudio>([&engine] {
        auto mixer = OpenMixer(engine);
        return mixer ? std::move(mixer) : MakeSilentAudio();
    });
    *opener = audio;
    return std::make_unique<LatePlayer>(std::move(audio));
}

}  // namespace glimra
