/*
 * Gives tests a private data folder and a headless runtime they drive frame by frame. The
 * constructor sets KESTO_DATA_DIR before it creates the runtime and then the platform on top of
 * it, and the destructor undoes this in reverse order. Finger calls go straight to the runtime's
 * pointer, while frames pass only in Step and StepUntil.
 */
#include "support/SceneHarness.h"

#include <cstdlib>
#include <random>

namespace Testing {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& base) {
    std::random_device rd;
    for (;;) {
        path_ = base / ("kesto-test-" + std::to_string(rd()));
        // False means the folder already exists, so another number is drawn; a missing base throws
        // instead of looping.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

SceneHarness::SceneHarness() {
    // Everything the game stores goes to the temporary folder.
    setenv("KESTO_DATA_DIR", data_.Str().c_str(), 1);
    runtime_ = std::make_unique<Engine::Runtime>();
    platform_ = std::make_unique<Engine::HeadlessPlatform>(*runtime_);
}

SceneHarness::~SceneHarness() {
    platform_.reset();
    runtime_.reset();
    unsetenv("KESTO_DATA_DIR");
}

void SceneHarness::Build(const std::string& name, Engine::SceneBuilder builder) {
    Scenes().Register(name, std::move(builder));
    Scenes().LoadNow(name);
}

void SceneHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) platform_->Frame();
}

bool SceneHarness::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        platform_->Frame();
    }
    // Counts the effect of the last frame too.
    return predicate();
}

void SceneHarness::Press(glm::vec2 screen) {
    finger_ = screen;
    runtime_->Pointer().Down(screen);
}

void SceneHarness::Move(glm::vec2 screen) {
    finger_ = screen;
    runtime_->Pointer().Move(screen);
}

void SceneHarness::Release() { runtime_->Pointer().Up(finger_); }

}  // namespace Testing
