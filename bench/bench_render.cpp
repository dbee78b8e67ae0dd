// CPU cost of building and submitting one frame of yarn pixels, instanced against one
// draw call per object. Runs on an offscreen GL context (SDL's offscreen driver when no
// display is set); the GPU side under a software rasteriser is left out of the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/camera/Camera.h"
#include "engine/core/Material.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

struct YarnScene {
    Engine::Runtime runtime;
    std::unique_ptr<Engine::WindowPlatform> window;

    explicit YarnScene(int pixels) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.fixedStep = true;
        std::string error;
        window = Engine::WindowPlatform::Open(runtime, o, error);
        if (!window) return;
        runtime.Scenes().Register("Yarn", [pixels](Engine::SceneManager& s) {
            auto build = s.Build();
            Engine::SceneObject* cam = s.CreateObject("Camera");
            cam->transform.SetPosition({0.f, 0.f, -40.f});
            cam->AddComponent<Engine::Camera>();
            s.CreateObject("Light")->AddComponent<Engine::DirectionalLight>();
            const auto mesh = Engine::Primitives::Cylinder(0.09f, 0.12f, 12);
            std::vector<Engine::MaterialPtr> colours;
            for (int i = 0; i < 6; ++i) {
                auto m = std::make_shared<Engine::Material>("Yarn" + std::to_string(i), "yarn");
                m->SetColor("_BaseColor", {0.2f + 0.13f * i, 0.8f - 0.1f * i, 0.5f, 1.f});
                colours.push_back(m);
            }
            Engine::SceneObject* burlap = s.CreateObject("Burlap");
            burlap->transform.SetEulerAngles({-90.f, 0.f, 0.f});
            const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pixels))));
            for (int i = 0; i < pixels; ++i) {
                Engine::SceneObject* px = s.CreateObject("YarnPixel", burlap);
                const int c = i % side, r = i / side;
                px->transform.SetLocalPosition({(c - side * 0.5f) * 0.2f, 0.f, (r - side * 0.5f) * 0.2f});
                // Colours in patches, as a rug's are.
                px->AddComponent<Engine::MeshRenderer>(mesh, colours[static_cast<size_t>((c / 8 + r / 8) % 6)]);
            }
        });
        runtime.Scenes().LoadNow("Yarn");
    }
};

// Gathering the live renderers into batches and packing the instance data: our CPU work.
void BM_BuildFrame(benchmark::State& state) {
    YarnScene scene(static_cast<int>(state.range(0)));
    if (!scene.window) {
        state.SkipWithError("no GL context");
        return;
    }
    Engine::Renderer& renderer = scene.window->GetRenderer();
    renderer.instancing = state.range(1) != 0;
    renderer.Render(540, 960);
    glFinish();
    for (auto _ : state) renderer.BuildFrame(540, 960);
    state.SetLabel(renderer.instancing ? "instanced" : "one call each");
}

// Handing the frame to GL: buffer upload, state and draw calls. Under the software
// rasteriser this includes its vertex shading, which runs on the calling thread; the
// fragment work it defers is finished outside the measured time.
void BM_SubmitFrame(benchmark::State& state) {
    YarnScene scene(static_cast<int>(state.range(0)));
    if (!scene.window) {
        state.SkipWithError("no GL context");
        return;
    }
    Engine::Renderer& renderer = scene.window->GetRenderer();
    renderer.instancing = state.range(1) != 0;
    renderer.Render(540, 960);
    glFinish();
    renderer.BuildFrame(540, 960);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        renderer.Submit(540, 960);
        glFlush();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        glFinish();
    }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["instances"] = static_cast<double>(renderer.Stats().instances);
    state.SetLabel(renderer.instancing ? "instanced" : "one call each");
}

BENCHMARK(BM_BuildFrame)
    ->ArgsProduct({{1000, 10000, 20000}, {1, 0}})
    ->ArgNames({"pixels", "instanced"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitFrame)
    ->ArgsProduct({{1000, 10000, 20000}, {1, 0}})
    ->ArgNames({"pixels", "instanced"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
