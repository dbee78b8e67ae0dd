// The tufting frame timed in the browser, with 10k yarn pieces on the cloth: the frames of
// bench_tuft's BM_TuftFrame (the game's tick, nothing drawn) and BM_TuftWindowFrame (a whole
// frame, drawn), so the page's figures stand beside the desktop build's. Built by
// `cmake --build build-web --target tuft_timing`; open tuft-timing.html from the served folder.
// The result is one line on the console and the canvas's data-result attribute.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/platform/BrowserPlatform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "scenarios/Tufting.h"

EM_JS(void, timing_publish, (const char* text), {
    var line = UTF8ToString(text);
    console.log(line);
    document.getElementById('canvas').setAttribute('data-result', line);
});

namespace {

constexpr int kPieces = 10000;
constexpr int kWarmUp = 10;     // the first frames after the pieces are laid are not the steady state
constexpr int kFrames = 300;
constexpr int kDrawnFrames = 120;   // software GL in a test browser draws slowly

struct Timing {
    double total = 0.0, worst = 0.0;
    int frames = 0, seen = 0;
    void Add(double ms) {
        if (++seen <= kWarmUp) return;
        total += ms;
        worst = std::max(worst, ms);
        ++frames;
    }
    int wanted = kFrames;
    bool Done() const { return frames >= wanted; }
    std::string Text() const {
        char text[96];
        std::snprintf(text, sizeof text, "mean %.3f ms, worst %.3f ms over %d frames", frames ? total / frames : 0.0,
                      worst, frames);
        return text;
    }
};

// The page's run of drawn frames, driven by the browser's animation frames.
struct DrawnRun {
    Bench::DataDir data;
    Engine::Runtime runtime;
    std::unique_ptr<Engine::BrowserPlatform> platform;
    std::unique_ptr<Bench::Tufting> play;
    bool measuring = false;
    Timing timing;
    std::string headless;
};

std::string TimeHeadless() {
    Bench::DataDir data;
    Engine::Runtime runtime;
    Engine::HeadlessPlatform platform(runtime);
    Bench::Tufting play(runtime, [&] { platform.Frame(); });
    play.Boot(0);
    play.UntilPunching();
    play.Prefill(kPieces);
    Timing timing;
    while (!timing.Done() && play.Punching()) {
        const double t0 = emscripten_get_now();
        play.Play();
        timing.Add(emscripten_get_now() - t0);
    }
    return timing.Text();
}

}  // namespace

int main() {
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    try {
        const std::string headless = TimeHeadless();
        std::printf("tick timed: %s\n", headless.c_str());
        auto* run = new DrawnRun;
        run->headless = headless;
        Engine::BrowserOptions options;
        options.fixedStep = true;
        std::string error;
        run->platform = Engine::BrowserPlatform::Open(run->runtime, options, error);
        if (!run->platform) {
            Engine::BrowserPlatform::ShowError(error);
            return 2;
        }
        // Until the measured frames the setup runs its own frames; then the browser runs them
        // and Play only queues each next frame's touches.
        run->play = std::make_unique<Bench::Tufting>(run->runtime, [run] {
            if (!run->measuring) run->platform->Frame();
        });
        run->play->Boot(0);
        run->play->UntilPunching();
        run->play->Prefill(kPieces);
        std::printf("drawn run set up\n");
        run->measuring = true;
        run->timing.wanted = kDrawnFrames;
        run->platform->Run([run] {
            if (run->timing.Done()) return;
            run->timing.Add(run->platform->LastTickMs());
            if (run->timing.Done() || !run->play->Punching()) {
                const std::string line = "tufting with " + std::to_string(kPieces) + " pieces on the cloth: tick " +
                                         run->headless + "; drawn frame " + run->timing.Text();
                timing_publish(line.c_str());
                run->runtime.RequestQuit();
                return;
            }
            run->play->Play();
        });
    } catch (const std::exception& e) {
        Engine::BrowserPlatform::ShowError(std::string("tuft timing: ") + e.what());
        return 1;
    }
    return 0;
}
