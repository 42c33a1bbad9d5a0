// The player whose device opens after the first frame: nothing asked before is lost, nothing stopped is started.
#include "platform/sdl/late_audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace glimra {
namespace {

// The device's player: what it was told, in order.
struct Device final : AudioBackend {
    // The list belongs to the test, since the device itself is handed over to LateAudio and can no
    // longer be reached directly.
    std::vector<std::string>* calls;
    std::vector<bool> playing;
    bool paused = false;
    explicit Device(std::vector<std::string>* log) : calls(log) {}
    int Play(const std::string& clip, bool loop, float) override {
        calls->push_back("play " + clip + (loop ? " loop" : ""));
        playing.push_back(true);
        // Ids are the position plus one: the first voice is 1, which leaves 0 to mean no voice.
        return static_cast<int>(playing.size());
    }
    void Stop(int voice) override {
        calls->push_back("stop " + std::to_string(voice));
        playing[voice - 1] = false;
    }
    bool IsPlaying(int voice) const override { return voice > 0 && playing[voice - 1]; }
    void SetPaused(bool p) override {
        calls->push_back(p ? "pause" : "resume");
        paused = p;
    }
    bool Paused() const override { return paused; }
};

TEST(LateAudio, StartsWhatWasAskedBeforeTheDeviceOpenedAndKeepsItsVoices) {
    std::vector<std::string> calls;
    int opened = 0;
    auto late = std::make_shared<LateAudio>([&] {
        ++opened;
        return std::make_unique<Device>(&calls);
    });
    // The player and the test share one LateAudio, so opening it through `late` changes what the
    // player does from then on.
    LatePlayer player(late);

    const int music = player.Play("music", true, 0.5f);
    const int tap = player.Play("tap", false, 1);
    ASSERT_GT(music, 0);
    ASSERT_GT(tap, 0);
    EXPECT_NE(music, tap);
    EXPECT_TRUE(player.IsPlaying(music)) << "it will start with the device";
    player.Stop(tap);
    EXPECT_FALSE(player.IsPlaying(tap));
    player.SetPaused(true);
    EXPECT_TRUE(player.Paused());
    EXPECT_TRUE(calls.empty()) << "no device yet";

    late->Open();
    late->Open();
    EXPECT_EQ(opened, 1) << "the device opens once";
    // The pause reaches the device before the music, so the music is not started on an unpaused
    // device.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "play music loop"})) << "the stopped tap never starts";
    EXPECT_TRUE(player.IsPlaying(music));

    // Later voices go straight through, with ids of their own; the early ones still answer.
    const int chime = player.Play("chime", false, 1);
    EXPECT_GT(chime, 0);
    EXPECT_NE(chime, music);
    EXPECT_NE(chime, tap);
    EXPECT_TRUE(player.IsPlaying(chime));
    player.Stop(music);
    EXPECT_FALSE(player.IsPlaying(music));
    EXPECT_TRUE(player.IsPlaying(chime));
    player.Stop(chime);
    EXPECT_FALSE(player.IsPlaying(chime));
    player.SetPaused(false);
    // The device numbers only the voices it was given: music is its 1 and chime its 2, as the
    // stopped tap never got there. The player had already handed out an id for the tap, so its ids
    // need translating, and "stop 1" and "stop 2" show that each stop reached the right voice.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"pause", "play music loop", "play chime", "stop 1", "stop 2", "resume"}));
}

TEST(LateAudio, WithoutADeviceItGoesOnAsTheSilentPlayer) {
    // The opener returns null, which stands for a device that could not be opened.
    auto late = std::make_shared<LateAudio>([] { return std::unique_ptr<AudioBackend>(); });
    LatePlayer player(late);
    const int music = player.Play("music", true, 1);
    player.SetPaused(true);
    late->Open();
    // The silent player keeps what it was asked, as headless runs do.
    auto silent = MakeSilentAudio();
    // The expected answer is taken from a silent player given the same request, so the test holds
    // whatever that player says about a looping voice.
    const int reference = silent->Play("music", true, 1);
    EXPECT_EQ(player.IsPlaying(music), silent->IsPlaying(reference));
    EXPECT_TRUE(player.Paused());
    player.Stop(music);
    EXPECT_FALSE(player.IsPlaying(music));
    EXPECT_EQ(player.Play("", false, 1), 0) << "no clip, no voice";
}

}  // namespace
}  // namespace glimra
