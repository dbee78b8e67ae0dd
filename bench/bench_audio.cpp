// What streaming the music costs the frame: decoding one second of the level music from its
// Ogg file, beside copying one second of the same music held as decoded samples (what a WAV
// clip costs), and beside the sound manager's own frame with a tool sound that follows the
// hand and a burst of accents.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/assets/ContentReader.h"
#include "engine/assets/VorbisDecoder.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"

namespace {

std::filesystem::path Content() {
    if (const char* c = std::getenv("KESTO_CONTENT_DIR")) return c;
    return Engine::ContentReader::DefaultRoot();
}

Engine::AudioClipPtr LevelMusic() {
    static Engine::ContentReader reader(Content());
    return reader.ReadClip("Sounds/level_bgm.ogg");
}

// One second of stereo frames at the clip's rate, decoded a block at a time as the backend does.
void BM_DecodeOneSecondOfMusic(benchmark::State& state) {
    auto clip = LevelMusic();
    Engine::VorbisDecoder decoder(clip->vorbis);
    std::vector<std::int16_t> block(8192 * 2);
    const size_t second = size_t(clip->sampleRate);
    for (auto _ : state) {
        size_t done = 0;
        while (done < second) {
            const size_t got = decoder.Read(block.data(), std::min<size_t>(8192, second - done));
            if (got == 0) decoder.Rewind();
            done += got;
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * second));
}
BENCHMARK(BM_DecodeOneSecondOfMusic)->Unit(benchmark::kMicrosecond);

// The baseline: the same second already decoded, copied block by block.
void BM_CopyOneSecondOfSamples(benchmark::State& state) {
    auto clip = LevelMusic();
    Engine::VorbisDecoder decoder(clip->vorbis);
    const std::vector<std::int16_t> pcm = decoder.ReadAll();
    std::vector<std::int16_t> block(8192 * 2);
    const size_t second = size_t(clip->sampleRate);
    size_t at = 0;
    for (auto _ : state) {
        for (size_t done = 0; done < second; done += 8192) {
            const size_t n = std::min<size_t>(8192, second - done) * 2;
            if (at + n > pcm.size()) at = 0;
            std::memcpy(block.data(), pcm.data() + at, n * sizeof(std::int16_t));
            at += n;
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * second));
}
BENCHMARK(BM_CopyOneSecondOfSamples)->Unit(benchmark::kMicrosecond);

// The sound manager's share of one frame with the level's worst case: music, a ducking tool
// loop whose level and pitch change every frame, and `accents` varied one-shots started.
void BM_SoundFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::HeadlessPlatform platform(runtime);
    auto& sound = Engine::SoundManager::Of(runtime);
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->sampleRate = 48000;
    clip->samples.assign(2880, 0);   // 60 ms
    sound.Play(LevelMusic(), {Engine::SoundTrack::Music, 0.8f, true, "bgm", 1.f});
    Engine::PlayOptions tool{Engine::SoundTrack::Master, 0.5f, true, "tool", 1.f};
    tool.ducksMusic = true;
    sound.Play(clip, tool);
    const int accents = int(state.range(0));
    float t = 0.f;
    for (auto _ : state) {
        t += 1.f / 60.f;
        sound.ChangeVolume("tool", 0.25f + 0.25f * std::sin(t * 3.f));
        sound.ChangePitch("tool", 1.f + 0.1f * std::sin(t * 2.f));
        for (int i = 0; i < accents; ++i) sound.PlayVaried(clip, {}, {2.f, 0.4f});
        platform.Frame();
        if (auto* null = sound.NullBackend()) null->ClearCalls();
    }
}
BENCHMARK(BM_SoundFrame)->Arg(0)->Arg(2)->ArgName("accents")->Unit(benchmark::kMicrosecond);

// The frame in which `sounds` one-shots end together (a burst of stitches), per sound ended:
// the same at 100 as at 10,000 when each is reaped in constant time.
void BM_ReapPerSound(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::HeadlessPlatform platform(runtime);
    auto& sound = Engine::SoundManager::Of(runtime);
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->sampleRate = 48000;
    clip->samples.assign(480, 0);   // 10 ms: over within the frame
    const int sounds = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < sounds; ++i) sound.Play(clip, {});
        state.ResumeTiming();
        platform.Frame();
        state.PauseTiming();
        if (auto* null = sound.NullBackend()) null->ClearCalls();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * sounds);
}
BENCHMARK(BM_ReapPerSound)->Arg(100)->Arg(10000)->ArgName("sounds")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
