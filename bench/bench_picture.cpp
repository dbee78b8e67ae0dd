// The result scene's "Save picture", headless, over the shipped catalogue: one frame of the
// result scene as the baseline, beside what a tap costs: composing the 1024 x 1024 rug
// picture, encoding it as PNG, and the whole tap (compose, encode, write and sync the file).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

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
    Result() : data_(std::filesystem::temp_directory_path() / "kesto-bench-picture") {
        std::filesystem::remove_all(data_);
        setenv("KESTO_DATA_DIR", data_.c_str(), 1);
        runtime_ = std::make_unique<Engine::Runtime>();
        platform_ = std::make_unique<Engine::HeadlessPlatform>(*runtime_);
        Kesto::Game::BootOrThrow(*runtime_, {Content(), "ResultScene"});
        for (int i = 0; i < 200; ++i) Frame();   // past the leave button's delay
        Engine::PictureSaver::Install(*runtime_, std::make_unique<Engine::DesktopPictureSaver>(data_ / "pictures"));
        button = runtime_->Scenes().FindComponent<Kesto::SavePictureButton>();
    }
    ~Result() {
        platform_.reset();
        runtime_.reset();
        std::filesystem::remove_all(data_);
    }
    void Frame() { platform_->Frame(); }
    const Kesto::MasterData::LevelDetail& Level() const { return Kesto::GameDirector::Instance()->LevelDetails().at(0); }
    void ClearPictures() { std::filesystem::remove_all(data_ / "pictures"); }

    Kesto::SavePictureButton* button = nullptr;

private:
    std::filesystem::path data_;
    std::unique_ptr<Engine::Runtime> runtime_;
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

// A whole tap: compose, encode, write, sync and name the file, and the notice.
void BM_SavePictureTap(benchmark::State& state) {
    Result r;
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.button->Save());
        if (++n % 20 == 0) {
            state.PauseTiming();
            r.ClearPictures();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SavePictureTap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
