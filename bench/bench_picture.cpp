// The result scene's "Save picture", headless, over the shipped catalogue: one frame of the
// result scene as the baseline, beside what a save costs: composing the 1024 x 1024 rug
// picture, encoding it as PNG (and the image library's encoder on it), the whole save in one
// go (compose, encode, write and sync the file), and the longest frame while a tap saves it a
// slice a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <stb_image_write.h>

#include "ScratchFolder.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/PngEncoder.h"
#include "engine/platform/DesktopPictureSaver.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/Game.h"
#include "game/core/GameDirector.h"
#include "game/scenes/RugPicture.h"
#include "game/scenes/SavePictureButton.h"

namespace {

std::filesystem::path Content() {
    if (const char* c = std::getenv("KESTO_CONTENT_DIR")) return c;
    return Engine::ContentReader::DefaultRoot();
}

// The result scene of a fresh record (the first level's rug), pictures saved into a scratch folder.
class Result {
public:
    Result() {
        setenv("KESTO_DATA_DIR", data_.Path().c_str(), 1);
        runtime = std::make_unique<Engine::Runtime>();
        platform_ = std::make_unique<Engine::HeadlessPlatform>(*runtime);
        Kesto::Game::BootOrThrow(*runtime, {Content(), "ResultScene"});
        for (int i = 0; i < 200; ++i) Frame();   // past the leave button's delay
        Engine::PictureSaver::Install(*runtime, std::make_unique<Engine::DesktopPictureSaver>(data_.Path() / "pictures"));
        button = runtime->Scenes().FindComponent<Kesto::SavePictureButton>();
    }
    ~Result() {
        platform_.reset();
        runtime.reset();
    }
    void Frame() { platform_->Frame(); }
    const Kesto::MasterData::LevelDetail& Level() const { return Kesto::GameDirector::Instance()->LevelDetails().at(0); }
    void ClearPictures() { std::filesystem::remove_all(data_.Path() / "pictures"); }

    Kesto::SavePictureButton* button = nullptr;
    std::unique_ptr<Engine::Runtime> runtime;

private:
    ScratchFolder data_;
    std::unique_ptr<Engine::HeadlessPlatform> platform_;
};

void BM_ResultSceneFrame(benchmark::State& state) {
    Result r;
    for (auto _ : state) r.Frame();
}
BENCHMARK(BM_ResultSceneFrame)->Unit(benchmark::kMillisecond);

void BM_ComposeRugPicture(benchmark::State& state) {
    Result r;
    for (auto _ : state) benchmark::DoNotOptimize(Kesto::RugPicture::Compose(r.Level()));
}
BENCHMARK(BM_ComposeRugPicture)->Unit(benchmark::kMillisecond);

void BM_EncodeRugPicturePng(benchmark::State& state) {
    Result r;
    const Engine::TexturePtr picture = Kesto::RugPicture::Compose(r.Level());
    size_t bytes = 0;
    for (auto _ : state) bytes = Engine::PngEncoder::Encode(*picture, Engine::PngEncoder::Channels::Rgb).size();
    state.counters["file_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_EncodeRugPicturePng)->Unit(benchmark::kMillisecond);

// The same picture through the image library's own one-call PNG writer, as a yardstick for
// the encoder's time and file size.
void BM_EncodeRugPicturePngLibrary(benchmark::State& state) {
    Result r;
    const Engine::TexturePtr picture = Kesto::RugPicture::Compose(r.Level());
    const int n = picture->Width();
    std::vector<std::uint8_t> rgb(size_t(n) * n * 3);
    for (size_t i = 0; i < size_t(n) * n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = picture->Pixels()[i * 4 + c];
    std::vector<std::uint8_t> file;
    auto append = [](void* out, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(out);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    size_t bytes = 0;
    for (auto _ : state) {
        file.clear();
        stbi_write_png_to_func(append, &file, n, n, 3, rgb.data(), n * 3);
        bytes = file.size();
    }
    state.counters["file_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_EncodeRugPicturePngLibrary)->Unit(benchmark::kMillisecond);

// What a tap used to do in one frame: compose, encode, write, sync and name the file.
void BM_SavePictureAtOnce(benchmark::State& state) {
    Result r;
    Engine::PictureSaver& saver = Engine::PictureSaver::Of(*r.runtime);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(saver.Save(Kesto::RugPicture::Png(r.Level()), "bench.png"));
        if (++n % 20 == 0) {
            state.PauseTiming();
            r.ClearPictures();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SavePictureAtOnce)->Unit(benchmark::kMillisecond);

// A tap now: the longest frame of the result scene while the picture is saved a slice a
// frame (the tap's own slice counted in its frame), and how many frames the save takes.
void BM_SavePictureLongestFrame(benchmark::State& state) {
    Result r;
    using Clock = std::chrono::steady_clock;
    int n = 0, frames = 0;
    double longest = 0.0;
    for (auto _ : state) {
        double worst = 0.0;
        frames = 0;
        Clock::time_point start = Clock::now();
        r.button->Save();
        do {
            r.Frame();
            const Clock::time_point end = Clock::now();
            worst = std::max(worst, std::chrono::duration<double>(end - start).count());
            start = end;
            ++frames;
        } while (r.button->IsSaving());
        state.SetIterationTime(worst);
        longest = std::max(longest, worst);
        if (++n % 20 == 0) r.ClearPictures();
    }
    state.counters["frames"] = frames;
    state.counters["worst_ms"] = longest * 1e3;
}
BENCHMARK(BM_SavePictureLongestFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
