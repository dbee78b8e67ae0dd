#include <gtest/gtest.h>

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

AudioClipPtr Clip(const std::string& name, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(size_t(seconds * 1000), 0);
    return c;
}

class SoundManagerTest : public ::testing::Test {
protected:
    Testing::SceneHarness h;
    SoundManager& sound = SoundManager::Of(h.Runtime());
    NullSoundBackend& null = *sound.NullBackend();
};

}  // namespace

TEST_F(SoundManagerTest, GainsFollowVolumesTracksAndMutes) {
    const int sfx = sound.Play(Clip("click", 1), {SoundTrack::Master, 0.8f, false, "", 1.f});
    const int bgm = sound.Play(Clip("bgm", 1), {SoundTrack::Music, 0.5f, true, "bgm", 1.f});
    struct Case { std::function<void()> act; float sfx; float bgm; };
    const Case cases[] = {
        {[] {}, 0.8f, 0.5f},
        {[&] { sound.SetVolume(SoundTrack::Music, 0.5f); }, 0.8f, 0.25f},
        {[&] { sound.Mute(SoundTrack::Music); }, 0.8f, 0.f},
        {[&] { sound.Unmute(SoundTrack::Music, 0.5f); }, 0.8f, 0.25f},
        {[&] { sound.Mute(SoundTrack::Master); }, 0.f, 0.f},
        {[&] { sound.SetVolume(SoundTrack::Master, 0.5f); }, 0.f, 0.f},
        {[&] { sound.Unmute(SoundTrack::Master, 1.f); }, 0.8f, 0.25f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        cases[i].act();
        EXPECT_FLOAT_EQ(sound.GainOf(sfx), cases[i].sfx);
        EXPECT_FLOAT_EQ(sound.GainOf(bgm), cases[i].bgm);
    }
    // A sound started into a muted master plays silently.
    sound.Mute(SoundTrack::Master);
    const int late = sound.Play(Clip("late", 1), {});
    EXPECT_FLOAT_EQ(sound.GainOf(late), 0.f);
    EXPECT_EQ(null.Calls().back().op, "start");
    EXPECT_FLOAT_EQ(null.Calls().back().gain, 0.f);
}

TEST_F(SoundManagerTest, ControlByIdentifierAndTrackPause) {
    PlayOptions loop{SoundTrack::Master, 1.f, true, "pen", 1.f};
    sound.Play(Clip("pen", 0.5), loop);
    EXPECT_TRUE(sound.IsPlaying("pen"));
    sound.Pause("pen");
    EXPECT_FALSE(sound.IsPlaying("pen"));
    sound.PauseTrack(SoundTrack::Master);
    sound.Resume("pen");                 // still held by the paused track
    EXPECT_FALSE(sound.IsPlaying("pen"));
    sound.PlayTrack(SoundTrack::Master);
    EXPECT_TRUE(sound.IsPlaying("pen"));
    sound.Stop("pen");
    EXPECT_TRUE(sound.Has("pen"));
    EXPECT_FALSE(sound.IsPlaying("pen"));
    sound.Resume("pen");
    EXPECT_TRUE(sound.IsPlaying("pen"));
    sound.Free("pen");
    EXPECT_FALSE(sound.Has("pen"));
    sound.Pause("nothing");              // unknown identifiers are ignored
    std::vector<std::string> ops;
    for (const auto& c : null.Calls()) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"start", "pause", "resume", "stop", "resume", "release"}));
}

TEST_F(SoundManagerTest, MusicTrackPauseHoldsOnlyMusicAndSameIdentifierReplaces) {
    sound.Play(Clip("bgm", 5), {SoundTrack::Music, 1.f, true, "bgm", 1.f});
    sound.Play(Clip("tuft", 5), {SoundTrack::Master, 1.f, true, "tuft", 1.f});
    sound.PauseTrack(SoundTrack::Music);
    EXPECT_FALSE(sound.IsPlaying("bgm"));
    EXPECT_TRUE(sound.IsPlaying("tuft"));
    sound.Play(Clip("tuft2", 5), {SoundTrack::Master, 1.f, true, "tuft", 1.f});
    auto sounds = sound.Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1].clip, "tuft2");
    // A music sound started while its track is paused waits for the track.
    sound.Free("bgm");
    sound.Play(Clip("bgm", 5), {SoundTrack::Music, 1.f, true, "bgm", 1.f});
    EXPECT_FALSE(sound.IsPlaying("bgm"));
    sound.PlayTrack(SoundTrack::Music);
    EXPECT_TRUE(sound.IsPlaying("bgm"));
}

TEST_F(SoundManagerTest, OneShotsAreReleasedAfterTheirLengthLoopsAndPausedOnesStay) {
    sound.Play(Clip("click", 0.1), {SoundTrack::Master, 1.f, false, "click", 1.f});
    sound.Play(Clip("paused", 0.1), {SoundTrack::Master, 1.f, false, "paused", 1.f});
    sound.Play(Clip("loop", 0.1), {SoundTrack::Master, 1.f, true, "loop", 1.f});
    sound.Pause("paused");
    h.Step(5);
    EXPECT_TRUE(sound.Has("click"));
    h.Step(2);
    EXPECT_FALSE(sound.Has("click"));
    EXPECT_TRUE(sound.Has("paused"));
    EXPECT_TRUE(sound.Has("loop"));
    EXPECT_EQ(sound.Play(nullptr, {}), 0);
}

TEST_F(SoundManagerTest, OpenAlWithoutADeviceFallsBackToSilenceWithOneLine) {
    LogCapture log;
    auto backend = std::make_unique<OpenAlSoundBackend>("no such audio device");
    EXPECT_FALSE(backend->Audible());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    sound.SetBackend(std::move(backend));
    sound.Play(Clip("click", 0.05), {SoundTrack::Master, 1.f, false, "click", 1.f});
    sound.Play(Clip("loop", 0.05), {SoundTrack::Master, 1.f, true, "loop", 1.f});
    sound.Pause("loop");
    sound.Resume("loop");
    h.Step(5);
    EXPECT_FALSE(sound.Has("click"));
    EXPECT_TRUE(sound.IsPlaying("loop"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SoundManagerTest, OpenAlDefaultDeviceNeverCrashes) {
    // Whatever the machine offers (a device, a dummy one or none), playing must work.
    sound.SetBackend(std::make_unique<OpenAlSoundBackend>());
    sound.Play(Clip("click", 0.05), {SoundTrack::Master, 1.f, false, "click", 1.f});
    sound.Play(Clip("bgm", 0.2), {SoundTrack::Music, 1.f, true, "bgm", 1.f});
    sound.Mute(SoundTrack::Master);
    sound.PauseTrack(SoundTrack::Music);
    h.Step(3);
    sound.PlayTrack(SoundTrack::Music);
    sound.Stop("bgm");
    sound.Free("bgm");
    EXPECT_FALSE(sound.Has("bgm"));
}
