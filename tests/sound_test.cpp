#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "shell/services_builder.h"
#include "shell/sound_manager.h"

using namespace glimra;

namespace {

// Remembers every voice it was asked to start and which of them still play.
class RecordingAudio : public AudioBackend {
public:
    struct Started {
        std::string clip;
        bool loop;
    };
    int Play(const std::string& clip, bool loop, float) override {
        // Even a request that cannot play is recorded: no request at all is what the service promises.
        started.push_back({clip, loop});
        if (clip.empty()) return 0;
        playing.insert(static_cast<int>(started.size()));
        return static_cast<int>(started.size());
    }
    void Stop(int voice) override { playing.erase(voice); }
    bool IsPlaying(int voice) const override { return playing.count(voice) != 0; }
    void SetPaused(bool p) override { paused = p; }
    bool Paused() const override { return paused; }

    std::vector<Started> started;
    std::set<int> playing;
    bool paused = false;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingAudio>();
        audio = recording.get();
        e.SetAudio(std::move(recording));
    }
    // A sound service as a scene would hold it: a music player and, when given, a clip.
    static soundManager* BuildService(GameObject* root, const std::string& clip, bool withPlayer) {
        GameObject* obj = root->CreateChild("soundManager");
        auto* sound = obj->AddComponent<soundManager>();
        if (withPlayer) sound->musicSource = obj->CreateChild("musicSource")->AddComponent<AudioSource>();
        sound->backgroundMusic = clip;
        return sound;
    }

    Engine e;
    RecordingAudio* audio = nullptr;
};

}  // namespace

TEST_F(SoundTest, MusicLoopsFromTheFirstFrameUntilStopped) {
    CreateToastAndSoundServices(e);
    soundManager* sound = soundManager::instance.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(audio->started.empty()) << "nothing plays before the first frame";

    e.RunFrames(1);
    ASSERT_EQ(audio->started.size(), 1u) << "the effect players stay silent";
    EXPECT_EQ(audio->started[0].clip, sound->backgroundMusic);
    EXPECT_TRUE(audio->started[0].loop);
    EXPECT_TRUE(sound->musicSource->isPlaying());

    // A call while it plays restarts it from the start: one voice, the new one.
    sound->PlayMusic();
    EXPECT_EQ(audio->started.size(), 2u);
    EXPECT_EQ(audio->playing.size(), 1u);

    sound->StopMusic();
    EXPECT_FALSE(sound->musicSource->isPlaying());
    EXPECT_TRUE(audio->playing.empty());
    sound->StopMusic();  // stopping silence changes nothing
    e.RunFrames(60);
    EXPECT_EQ(audio->started.size(), 2u) << "the music starts once, on the first frame only";
}

TEST_F(SoundTest, PlayMusicWithoutAClipOrAPlayerPlaysNothing) {
    struct Case {
        const char* name;
        std::string clip;
        bool withPlayer;
    };
    const Case cases[] = {{"no clip", "", true}, {"no player", "background_music", false}, {"neither", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = e.sceneRoot()->CreateChild(c.name);
        soundManager* sound = BuildService(root, c.clip, c.withPlayer);
        e.Awaken(root);
        e.RunFrames(1);
        sound->PlayMusic();
        EXPECT_TRUE(audio->started.empty());
        Destroy(root);
        e.RunFrames(1);
    }
}

TEST_F(SoundTest, ASecondServiceInALaterSceneStartsNoMusic) {
    CreateToastAndSoundServices(e);
    soundManager* first = soundManager::instance.get();
    e.RunFrames(1);
    ASSERT_EQ(audio->started.size(), 1u);

    Ref<soundManager> copy;
    e.RegisterScene("Level", [&copy](GameObject* root) { copy = BuildService(root, "other_music", true); });
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        e.LoadScene("Level");
        e.RunFrames(3);
        EXPECT_EQ(e.activeScene(), "Level");
        EXPECT_FALSE(copy) << "the later copy removes itself";
        EXPECT_EQ(soundManager::instance.get(), first);
        EXPECT_EQ(audio->started.size(), 1u) << "the music is not started twice";
        EXPECT_TRUE(first->musicSource->isPlaying());
    }
}

TEST_F(SoundTest, EveryPlayerOfTheServiceHasAShippedClip) {
    CreateToastAndSoundServices(e);
    soundManager* sound = soundManager::instance.get();
    ASSERT_NE(sound, nullptr);
    const Ref<AudioSource> players[] = {sound->musicSource, sound->win, sound->loss, sound->Bonus, sound->buttonClick};
    std::set<std::string> clips;
    for (const Ref<AudioSource>& player : players) {
        ASSERT_TRUE(player);
        SCOPED_TRACE(player->gameObject()->name);
        EXPECT_FALSE(player->loop) << "only the music loops, and PlayMusic sets that";
        EXPECT_TRUE(std::filesystem::is_regular_file(e.resources().PathOf("audio/" + player->clip + ".ogg")));
        clips.insert(player->clip);
    }
    EXPECT_EQ(clips.size(), 5u) << "five different sounds";
    EXPECT_EQ(sound->musicSource->clip, sound->backgroundMusic);
}
