/*
 * Checks the sound service by swapping the engine's audio backend for a fake that writes down each
 * request to play and starts no real sound. Tests build the service, run frames by hand, then
 * compare the fake's log and its set of playing voices with what should have been asked for. The
 * log only grows, so a test notes its length before an action and reads the difference after it.
 * Music and effects are each switched by a stored preference, which tests write straight into the
 * engine's prefs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "shell/main_menu.h"
#include "shell/menu_scene.h"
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
        // Returns 0, a number that never enters the playing set, so IsPlaying(0) is false. Real
        // voices start at 1 because the request is logged before its length is read.
        if (clip.empty()) return 0;
        // The voice number is the log's length: the first request gets 1, the second 2. An empty
        // request uses up a number too, and since the log never shrinks no number is given twice.
        playing.insert(static_cast<int>(started.size()));
        return static_cast<int>(started.size());
    }
    void Stop(int voice) override { playing.erase(voice); }
    bool IsPlaying(int voice) const override { return playing.count(voice) != 0; }
    void SetPaused(bool p) override { paused = p; }
    bool Paused() const override { return paused; }

    std::vector<Started> started;
    // A voice leaves this set only through Stop. Nothing here ends by itself, so even an effect
    // that does not loop counts as playing until it is stopped.
    std::set<int> playing;
    bool paused = false;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingAudio>();
        // The pointer is taken before the move, which leaves the unique_ptr empty. The engine owns
        // the backend from then on, so this one only borrows it.
        audio = recording.get();
        e.SetAudio(std::move(recording));
    }
    // A sound service as a scene would hold it: a music player and, when given, a clip.
    static SoundManager* BuildService(GameObject* root, const std::string& clip, bool withPlayer) {
        // Without a player musicSource keeps its default. The clip goes into backgroundMusic
        // alone, not into the player.
        GameObject* obj = root->CreateChild("soundManager");
        auto* sound = obj->AddComponent<SoundManager>();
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
    SoundManager* sound = SoundService();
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
    // Two requests but one playing voice: the restart must have stopped voice 1 before or after
    // starting voice 2.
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
        SoundManager* sound = BuildService(root, c.clip, c.withPlayer);
        // The player and the clip are set before the service wakes, so its first frame already
        // sees the case under test.
        e.Awaken(root);
        e.RunFrames(1);
        sound->PlayMusic();
        // Stricter than checking for silence: a request with an empty clip would also be in the
        // log and fail here.
        EXPECT_TRUE(audio->started.empty());
        // The service must be gone before the next case builds its own. A service that wakes
        // beside a living one removes itself, as the next test expects, and the case would then
        // check the wrong thing.
        Destroy(root);
        e.RunFrames(1);
    }
}

TEST_F(SoundTest, ASecondServiceInALaterSceneStartsNoMusic) {
    CreateToastAndSoundServices(e);
    SoundManager* first = SoundService();
    e.RunFrames(1);
    ASSERT_EQ(audio->started.size(), 1u);

    // A Ref reads as false once its object is destroyed, where a raw pointer would dangle. It is
    // also false before the builder has run, so the activeScene check is what shows that the scene
    // was really loaded.
    Ref<SoundManager> copy;
    e.RegisterScene("Level", [&copy](GameObject* root) { copy = BuildService(root, "other_music", true); });
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        e.LoadScene("Level");
        e.RunFrames(3);
        EXPECT_EQ(e.activeScene(), "Level");
        EXPECT_FALSE(copy) << "the later copy removes itself";
        EXPECT_EQ(SoundService(), first);
        EXPECT_EQ(audio->started.size(), 1u) << "the music is not started twice";
        EXPECT_TRUE(first->musicSource->isPlaying());
    }
}

TEST_F(SoundTest, EveryPlayerOfTheServiceHasAShippedClip) {
    CreateToastAndSoundServices(e);
    SoundManager* sound = SoundService();
    ASSERT_NE(sound, nullptr);
    const Ref<AudioSource> players[] = {sound->musicSource, sound->win, sound->loss, sound->bonus, sound->buttonClick};
    std::set<std::string> clips;
    for (const Ref<AudioSource>& player : players) {
        ASSERT_TRUE(player);
        // Reads through the player, so it has to follow the ASSERT that the player exists.
        SCOPED_TRACE(player->gameObject()->name);
        // No frame has run yet in this test, so the music player is still as it was built.
        EXPECT_FALSE(player->loop) << "only the music loops, and PlayMusic sets that";
        EXPECT_TRUE(std::filesystem::is_regular_file(e.resources().PathOf("audio/" + player->clip + ".ogg")));
        clips.insert(player->clip);
    }
    // The set drops duplicates, so two players sharing a clip would leave 4.
    EXPECT_EQ(clips.size(), 5u) << "five different sounds";
    EXPECT_EQ(sound->musicSource->clip, sound->backgroundMusic);
}

namespace {

// The music follows the stored setting from the service's first frame on, and a change applies in the next frame,
// in any scene.
TEST(SoundSettings, MusicFollowsTheMusicSetting) {
    struct Case {
        const char* name;
        std::optional<int> stored;  // at launch
        bool playsAtLaunch;
    };
    const Case cases[] = {{"absent", std::nullopt, true}, {"on", 1, true}, {"off", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto recording = std::make_unique<RecordingAudio>();
        RecordingAudio* rec = recording.get();
        engine.SetAudio(std::move(recording));
        // Written before the service exists, so the value is in place for its first frame. The
        // absent case writes nothing and expects the same as 1.
        if (c.stored) engine.prefs().SetInt("SettingMusic", *c.stored);
        CreateToastAndSoundServices(engine);
        SoundManager* sound = SoundService();
        ASSERT_NE(sound, nullptr);
        engine.RunFrames(2);
        EXPECT_EQ(sound->musicSource->isPlaying(), c.playsAtLaunch);
        // With the setting off not even a request may reach the backend.
        EXPECT_EQ(rec->started.size(), c.playsAtLaunch ? 1u : 0u);
        sound->PlayMusic();  // asked while off, it stays silent
        EXPECT_EQ(sound->musicSource->isPlaying(), c.playsAtLaunch);

        engine.prefs().SetInt("SettingMusic", 0);
        engine.RunFrames(1);
        EXPECT_FALSE(sound->musicSource->isPlaying()) << "off stops it at once";
        engine.RegisterScene("Next", [](GameObject*) {});
        engine.LoadScene("Next");
        engine.RunFrames(3);
        EXPECT_FALSE(sound->musicSource->isPlaying()) << "and it does not start in a later scene";

        // In the off case this is the first time the music starts at all, so it also covers
        // turning it on after a silent launch.
        engine.prefs().SetInt("SettingMusic", 1);
        engine.RunFrames(1);
        EXPECT_TRUE(sound->musicSource->isPlaying()) << "on starts it again";
        EXPECT_TRUE(rec->started.back().loop);
    }
}

TEST_F(SoundTest, NoEffectPlaysWithSoundEffectsOff) {
    CreateToastAndSoundServices(e);
    SoundManager* sound = SoundService();
    e.RunFrames(1);
    const size_t music = audio->started.size();
    struct Case {
        std::optional<int> stored;
        bool plays;
    };
    const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}};
    for (const Case& c : cases) {
        if (c.stored)
            e.prefs().SetInt("SettingSound", *c.stored);
        else
            e.prefs().DeleteKey("SettingSound");
        for (const Ref<AudioSource>& effect : {sound->win, sound->loss, sound->bonus, sound->buttonClick}) {
            const size_t before = audio->started.size();
            sound->PlayEffect(effect.get());
            // The two cases that play add four requests each to the one for the music, 1 + 4 + 4 =
            // 9, and the off case adds none.
            EXPECT_EQ(audio->started.size() - before, c.plays ? 1u : 0u) << effect->clip;
            if (c.plays) {
                EXPECT_EQ(audio->started.back().clip, effect->clip);
            }
        }
    }
    sound->PlayEffect(nullptr);  // a missing player plays nothing
    EXPECT_TRUE(sound->musicSource->isPlaying()) << "the effects setting leaves the music alone";
    EXPECT_GE(audio->started.size(), music);
}

TEST_F(SoundTest, TheCoinVideoRewardPlaysTheBonusOnlyWithSoundEffectsOn) {
    CreateToastAndSoundServices(e);
    e.RegisterScene(kMainMenuSceneName, BuildMainMenuScene);
    e.LoadScene(kMainMenuSceneName);
    e.RunFrames(2);
    SoundManager* sound = SoundService();
    auto* menu = e.sceneRoot()->GetComponentInChildren<MainMenu>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(menu, nullptr);
    const std::string bonus = sound->bonus->clip;
    // An empty name would match any request without a clip and make the count below meaningless.
    ASSERT_FALSE(bonus.empty());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "sound effects on" : "sound effects off");
        e.prefs().SetInt("SettingSound", on ? 1 : 0);
        const size_t before = audio->started.size();
        menu->CoinsRewarded();
        // Counts only requests logged since the reward and only those for the bonus clip, so
        // another sound started by the menu does not change the result.
        const auto played = std::count_if(audio->started.begin() + static_cast<std::ptrdiff_t>(before),
                                          audio->started.end(), [&](const auto& s) { return s.clip == bonus; });
        EXPECT_EQ(played, on ? 1 : 0);
    }
}

}  // namespace
