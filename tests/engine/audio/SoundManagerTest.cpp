/*
 * Drives SoundManager through a scene harness and checks what it asks of a sound backend. Most
 * cases use the fixture's manager with its null backend, whose call list shows the operations sent
 * with their gain and pitch. Stepping the harness lets time pass, so fades, ducking and the
 * release of ended one-shots can be checked at chosen moments. Two cases install an
 * OpenAlSoundBackend in the manager, and another drives such a backend directly and measures the
 * audio it wrote. The last case ties a dragged object's speed to the volume and pitch of a hum.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/MotionSound.h"
#include "engine/audio/SoundManager.h"
#include "engine/camera/Camera.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "engine/core/Log.h"
#include "support/SceneHarness.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Only the length matters here: all samples are zero, and at 1000 a second a 0.1 s clip holds 100
// of them.
AudioClipPtr Clip(const std::string& name, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(size_t(seconds * 1000), 0);
    return c;
}

class SoundManagerTest : public ::testing::Test {
protected:
    // Must stay the first member, since both references below are taken from it. `null` is bound
    // once at construction, so it tells nothing about a backend installed later with SetBackend.
    Testing::SceneHarness h;
    SoundManager& sound = SoundManager::Of(h.Runtime());
    NullSoundBackend& null = *sound.NullBackend();
};

}  // namespace

TEST_F(SoundManagerTest, GainsFollowVolumesTracksAndMutes) {
    // The braces fill track, volume, loop, identifier and pitch, in that order.
    const int sfx = sound.Play(Clip("click", 1), {SoundTrack::Master, 0.8f, false, "", 1.f});
    const int bgm = sound.Play(Clip("bgm", 1), {SoundTrack::Music, 0.5f, true, "bgm", 1.f});
    struct Case { std::function<void()> act; float sfx; float bgm; };
    // The cases build on each other, so their order matters. A gain is the sound's own volume
    // times its track's, and Master scales music as well: bgm ends at 0.5 * 0.5 * 1 = 0.25.
    // Setting Master to 0.5 while it is muted changes nothing audible, and Unmute then brings its
    // own level of 1, which is why sfx returns to 0.8 and not 0.4.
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
    // The start call itself carries gain 0, so the sound is not started loud and turned down
    // afterwards.
    EXPECT_EQ(null.Calls().back().op, "start");
    EXPECT_FLOAT_EQ(null.Calls().back().gain, 0.f);
}

TEST_F(SoundManagerTest, ControlByIdentifierAndTrackPause) {
    PlayOptions loop{SoundTrack::Master, 1.f, true, "pen", 1.f};
    sound.Play(Clip("pen", 0.5), loop);
    EXPECT_TRUE(sound.IsPlaying("pen"));
    sound.Pause("pen");
    EXPECT_FALSE(sound.IsPlaying("pen"));
    // The sound is now held twice, by its own pause and by its track's. It plays again only when
    // both are lifted, in either step's order.
    sound.PauseTrack(SoundTrack::Master);
    sound.Resume("pen");                 // still held by the paused track
    EXPECT_FALSE(sound.IsPlaying("pen"));
    sound.PlayTrack(SoundTrack::Master);
    EXPECT_TRUE(sound.IsPlaying("pen"));
    sound.Stop("pen");
    // Stop keeps the entry, so Resume can start it again; Free is what removes it.
    EXPECT_TRUE(sound.Has("pen"));
    EXPECT_FALSE(sound.IsPlaying("pen"));
    sound.Resume("pen");
    EXPECT_TRUE(sound.IsPlaying("pen"));
    sound.Free("pen");
    EXPECT_FALSE(sound.Has("pen"));
    sound.Pause("nothing");              // unknown identifiers are ignored
    std::vector<std::string> ops;
    for (const auto& c : null.Calls()) ops.push_back(c.op);
    // Only real changes of state reach the backend. Pausing the track of an already paused sound
    // sends nothing, nor does the Resume that the track still holds back, so the first "resume"
    // comes from PlayTrack.
    EXPECT_EQ(ops, (std::vector<std::string>{"start", "pause", "resume", "stop", "resume", "release"}));
}

TEST_F(SoundManagerTest, MusicTrackPauseHoldsOnlyMusicAndSameIdentifierReplaces) {
    sound.Play(Clip("bgm", 5), {SoundTrack::Music, 1.f, true, "bgm", 1.f});
    sound.Play(Clip("tuft", 5), {SoundTrack::Master, 1.f, true, "tuft", 1.f});
    sound.PauseTrack(SoundTrack::Music);
    EXPECT_FALSE(sound.IsPlaying("bgm"));
    EXPECT_TRUE(sound.IsPlaying("tuft"));
    // Reusing "tuft" drops the sound that had it, so two entries remain, with the replacement
    // listed after bgm.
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
    // At 60 frames a second, 5 frames are about 0.083 s, short of the 0.1 s clips; the 2 further
    // frames make about 0.117 s and pass their end.
    h.Step(5);
    EXPECT_TRUE(sound.Has("click"));
    h.Step(2);
    EXPECT_FALSE(sound.Has("click"));
    EXPECT_TRUE(sound.Has("paused"));
    EXPECT_TRUE(sound.Has("loop"));
    // A null clip is refused with id 0.
    EXPECT_EQ(sound.Play(nullptr, {}), 0);
}

TEST_F(SoundManagerTest, OpenAlWithoutADeviceFallsBackToSilenceWithOneLine) {
    LogCapture log;
    auto backend = std::make_unique<OpenAlSoundBackend>("no such audio device");
    EXPECT_FALSE(backend->Audible());
    // The warning comes from opening the backend. The same count at the end of the test shows that
    // playing, pausing and stepping add no further lines.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    sound.SetBackend(std::move(backend));
    sound.Play(Clip("click", 0.05), {SoundTrack::Master, 1.f, false, "click", 1.f});
    sound.Play(Clip("loop", 0.05), {SoundTrack::Master, 1.f, true, "loop", 1.f});
    sound.Pause("loop");
    sound.Resume("loop");
    // About 0.083 s, longer than the 0.05 s clips: the one-shot must still run out and the loop
    // must still count as playing, although no device consumes them.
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
    // The one expectation is about the manager's own entries, because what can be heard depends on
    // the machine.
    EXPECT_FALSE(sound.Has("bgm"));
}

TEST_F(SoundManagerTest, LiveVolumeAndPitchReachTheBackend) {
    sound.Play(Clip("hum", 1), {SoundTrack::Master, 0.5f, true, "hum", 1.f});
    sound.SetVolume(SoundTrack::Master, 0.5f);
    // Forgets the start and the track volume change, so that calls 0 and 1 below are the two live
    // changes.
    null.ClearCalls();
    sound.ChangeVolume("hum", 0.8f);
    sound.ChangePitch("hum", 1.2f);
    sound.ChangePitch("hum", 1.2f);   // unchanged: nothing sent
    sound.ChangeVolume("nothing", 1.f);
    ASSERT_EQ(null.Calls().size(), 2u);
    EXPECT_EQ(null.Calls()[0].op, "gain");
    // The backend gets the product, 0.8 * 0.5 = 0.4, while VolumeOf below gives back the sound's
    // own 0.8 without the track's share.
    EXPECT_FLOAT_EQ(null.Calls()[0].gain, 0.4f);
    EXPECT_EQ(null.Calls()[1].op, "pitch");
    EXPECT_FLOAT_EQ(null.Calls()[1].pitch, 1.2f);
    EXPECT_FLOAT_EQ(sound.VolumeOf("hum"), 0.8f);
    EXPECT_FLOAT_EQ(sound.PitchOf("hum"), 1.2f);
    // Faster playback ends a one-shot sooner: 1 s at pitch 2 is gone after half a second.
    sound.Play(Clip("fast", 1), {SoundTrack::Master, 1.f, false, "fast", 2.f});
    // The two checks stand at 0.45 s and 0.55 s, on either side of the expected end at 0.5 s.
    h.StepSeconds(0.45);
    EXPECT_TRUE(sound.Has("fast"));
    h.StepSeconds(0.1);
    EXPECT_FALSE(sound.Has("fast"));
}

TEST_F(SoundManagerTest, VariedAccentsNeverRepeatAndStayInTheirSpread) {
    // A fixed seed makes the 50 picks the same on each run.
    sound.Seed(7);
    auto clip = Clip("punch", 0.1);
    // Up to 2 semitones either way in pitch, about 0.891 to 1.122, and up to 30 percent off the
    // volume. The volume is only ever lowered: 0.8 gives gains from 0.56 to 0.8.
    const Variation v{2.f, 0.3f};
    std::vector<std::pair<float, float>> seen;
    for (int i = 0; i < 50; ++i) sound.PlayVaried(clip, {SoundTrack::Master, 0.8f, false, "", 1.f}, v);
    for (const auto& c : null.Calls())
        if (c.op == "start") seen.push_back({c.pitch, c.gain});
    ASSERT_EQ(seen.size(), 50u);
    float lowPitch = 9, highPitch = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].first, std::pow(2.f, -2.f / 12.f) - 1e-5f);
        EXPECT_LE(seen[i].first, std::pow(2.f, 2.f / 12.f) + 1e-5f);
        EXPECT_GE(seen[i].second, 0.8f * 0.7f - 1e-5f);
        EXPECT_LE(seen[i].second, 0.8f + 1e-5f);
        if (i > 0) {
            // Compares pitch and gain as a pair, so one of the two may repeat as long as the other
            // differs.
            EXPECT_NE(seen[i], seen[i - 1]);
        }
        lowPitch = std::min(lowPitch, seen[i].first);
        highPitch = std::max(highPitch, seen[i].first);
    }
    // Picks on one side of the normal pitch could reach a ratio of about 1.122 at most, so a
    // larger one needs both higher and lower picks. The full spread would give about 1.26.
    EXPECT_GT(highPitch / lowPitch, std::pow(2.f, 2.f / 12.f));   // the spread is used, both ways
}

TEST_F(SoundManagerTest, MusicDucksWhileADuckingSoundIsAudible) {
    // Music falls to half its level over 0.1 s and comes back over 0.5 s, as the times in the
    // cases below show.
    sound.SetDucking({0.5f, 0.1f, 0.5f});
    const int bgm = sound.Play(Clip("bgm", 10), {SoundTrack::Music, 1.f, true, "bgm", 1.f});
    PlayOptions tool{SoundTrack::Master, 1.f, true, "tool", 1.f};
    tool.ducksMusic = true;
    sound.Play(Clip("tool", 1), tool);
    struct Case { const char* what; std::function<void()> act; float seconds; float duck; };
    // Each case starts from the duck level the one before left, so they can't be reordered. The
    // last first ducks fully again, then frees the tool: 0.25 s into a 0.5 s release gives 0.5 +
    // 0.5 * 0.25 / 0.5 = 0.75.
    const Case cases[] = {
        {"ducks within its attack", [] {}, 0.12f, 0.5f},
        {"a paused tool lets the music back", [&] { sound.Pause("tool"); }, 0.52f, 1.f},
        {"playing again ducks again", [&] { sound.Resume("tool"); }, 0.12f, 0.5f},
        {"a tool turned silent counts as still", [&] { sound.ChangeVolume("tool", 0.f); }, 0.52f, 1.f},
        {"halfway through the release", [&] { sound.ChangeVolume("tool", 1.f); h.StepSeconds(0.12); sound.Free("tool"); }, 0.25f, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        h.StepSeconds(c.seconds);
        EXPECT_NEAR(sound.MusicDuck(), c.duck, 0.04f);
        // bgm has volume 1 on an unchanged track, so its gain equals the duck factor.
        EXPECT_NEAR(sound.GainOf(bgm), c.duck, 0.04f);
    }
}

TEST_F(SoundManagerTest, FadeOutHandsTheIdentifierOverAndReleasesAtSilence) {
    const int old = sound.Play(Clip("hub", 10), {SoundTrack::Music, 1.f, true, "bgm", 1.f});
    sound.FadeOut("bgm", 0.5f);
    // The name is given up at once while the old sound fades on, reachable by its id. Otherwise
    // the next Play under "bgm" would replace it and cut the fade short.
    EXPECT_FALSE(sound.Has("bgm"));
    PlayOptions next{SoundTrack::Music, 0.8f, true, "bgm", 1.f};
    next.fadeIn = 1.f;
    const int level = sound.Play(Clip("level", 10), next);
    EXPECT_FLOAT_EQ(sound.GainOf(level), 0.f);
    h.StepSeconds(0.25);
    // After 0.25 s the old sound is halfway through its 0.5 s fade, and the new one is a quarter
    // of the way to 0.8, which is 0.2.
    EXPECT_NEAR(sound.GainOf(old), 0.5f, 0.03f);
    EXPECT_NEAR(sound.GainOf(level), 0.2f, 0.03f);
    h.StepSeconds(0.3);
    // GainOf answers -1 for an id that is gone, which tells a released sound from one that is
    // merely silent at 0.
    EXPECT_FLOAT_EQ(sound.GainOf(old), -1.f);   // released
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(sound.GainOf(level), 0.8f);
    EXPECT_EQ(sound.ClipOf("bgm")->name, "level");
    sound.FadeOut("nothing", 1.f);   // ignored
}

// The real OpenAL backend, its output captured by the library's file writer: an Ogg clip
// streams, loops round without a gap, and sounds as it was encoded.
TEST(OpenAlStreaming, AnOggLoopPlaysThroughWithoutGaps) {
    Testing::TempDir dir;
    const auto conf = dir.Path() / "alsoft.conf";
    const auto out = dir.Path() / "out.wav";
    // Sends OpenAL's output to a WAV file instead of a device. The temporary stream closes at the
    // end of this statement, so the settings are on disk before the backend is created.
    std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\nfrequency=44100\n[wave]\nfile="
                        << out.string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ContentReader reader(std::string(KESTO_SOURCE_DIR) + "/tests/fixtures");
    auto clip = reader.ReadClip("tone.ogg");   // 0.5 s
    {
        // The enclosing block destroys the backend before the capture is read back.
        OpenAlSoundBackend backend;
        if (!backend.Audible()) GTEST_SKIP() << "this OpenAL has no file writer";
        backend.Start(1, clip, 1.f, 1.f, true);
        // Until the writer, which keeps real time on its own thread, has written 1.3 s of
        // stereo 16-bit frames; a busy machine only makes that take longer.
        const std::uintmax_t enough = 44 + std::uintmax_t(1.3 * 44100) * 4;
        // The wait normally ends on file size, a 44-byte header plus 4 bytes a frame, about
        // 229,000 bytes. The limit only keeps a writer that makes no progress from hanging the
        // test.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        std::error_code ec;
        while ((!fs::exists(out, ec) || fs::file_size(out, ec) < enough) && std::chrono::steady_clock::now() < limit) {
            // No manager steps this backend, so the loop must advance it by hand.
            backend.Advance(0.005f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The 0.5 s clip has run out more than once by now, so only looping keeps it unfinished.
        EXPECT_FALSE(backend.Finished(1));
        backend.Release(1);
    }
    ContentReader written(dir.Path());
    auto wav = written.ReadClip("out.wav");
    ASSERT_GE(wav->Seconds(), 1.2);
    // 50 ms windows over the first 1.2 s (past two loop turns): every one holds the tone.
    const int ch = wav->channels;
    // Counted in frames, 2205 at 44100 Hz; sample indices below multiply by the channel count and
    // so read the first channel only.
    const size_t window = size_t(wav->sampleRate) / 20;
    int quiet = 0, windows = 0;
    size_t start = 0;   // the writer may begin with a little silence before the source starts
    while (start < wav->Frames() && std::abs(wav->samples[start * size_t(ch)]) < 300) ++start;
    // The strict bound leaves out the window that would end exactly at 1.2 s, so 23 are measured
    // at 44100 Hz.
    for (size_t w = start; w + window < start + size_t(1.2 * wav->sampleRate); w += window, ++windows) {
        double sum = 0;
        for (size_t i = w; i < w + window; ++i) sum += std::pow(wav->samples[i * size_t(ch)] / 32768.0, 2);
        // Root mean square on a scale where full output is 1; 0.05 is about 1638 in 16-bit units.
        if (std::sqrt(sum / double(window)) < 0.05) ++quiet;
    }
    EXPECT_LE(quiet, 2) << "of " << windows << " windows";
}

// A dragged tool's hum: louder and higher the faster the finger moves, silent when it stops.
TEST(MotionSound, FollowsADraggedObjectsSpeedAndFallsSilentWhenItStops) {
    Testing::SceneHarness h;
    ManualTranslate* drag = nullptr;
    MotionSound* hum = nullptr;
    h.Build("S", [&](SceneManager& s) {
        auto* cam = s.CreateObject("Camera");
        cam->transform.SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        auto* tool = s.CreateObject("Shaver");
        drag = tool->AddComponent<ManualTranslate>();
        // The camera sits at z = -10, so this normal points towards it and the drag plane lies
        // square to the view.
        drag->planeNormal = {0, 0, -1};
        hum = tool->AddComponent<MotionSound>();
        // MotionSound finds its sound by this identifier; the test starts the sound itself after
        // the scene is built.
        hum->soundId = "hum";
        hum->volume = 0.6f;
        hum->fullSpeed = 8.f;
        tool->AddComponent<MultiFingerUpdate>()->translate = drag;
    });
    auto& sound = SoundManager::Of(h.Runtime());
    sound.Play(Clip("hum", 1), {SoundTrack::Master, 0.6f, true, "hum", 1.f});
    glm::vec2 at{540, 960};
    h.Press(at);
    // Lets the press register at rest before the finger starts to move.
    h.Step();
    // Each phase moves the finger by `pixels` a frame for half a second, then reads the sound.
    struct Phase { const char* what; float pixels; };
    // At 60 frames a second, 2 pixels a frame are 120 pixels a second and 12 are 720. Slow comes
    // twice to show that the result depends on the present speed and not on the phases before.
    const Phase phases[] = {{"slow", 2}, {"fast", 12}, {"held still", 0}, {"slow again", 2}};
    std::vector<float> volume, pitch, speed;
    for (const auto& p : phases) {
        for (int f = 0; f < 30; ++f) {
            at.x += p.pixels;
            h.Move(at);
            h.Step();
        }
        volume.push_back(sound.VolumeOf("hum"));
        pitch.push_back(sound.PitchOf("hum"));
        speed.push_back(hum->Speed());
    }
    h.Release();
    EXPECT_GT(volume[0], 0.05f);
    EXPECT_GT(volume[1], volume[0] * 1.5f);
    EXPECT_LE(volume[1], 0.6f);
    EXPECT_EQ(volume[2], 0.f);   // silent, not nearly so
    EXPECT_NEAR(volume[3], volume[0], 0.02f);
    EXPECT_GT(pitch[1], pitch[0]);
    EXPECT_FLOAT_EQ(pitch[2], hum->minPitch);
    EXPECT_EQ(speed[2], 0.f);
    // The finger moves six times as fast; asking for more than four leaves room for smoothing and
    // rounding.
    EXPECT_GT(speed[1], speed[0] * 4.f);
}
