#pragma once
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"

namespace Testing {

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    // Under base instead of the system's temporary folder ("/dev/shm" for tests that sync
    // thousands of writes).
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Runs real scenes headless at 1/60 s per frame with a scripted finger 0.
// Screen positions are pixels, origin bottom-left.
class SceneHarness {
public:
    SceneHarness();
    ~SceneHarness();

    Engine::Runtime& Runtime() { return *runtime_; }
    Engine::SceneManager& Scenes() { return runtime_->Scenes(); }

    // Registers the builder under name and loads it now.
    void Build(const std::string& name, Engine::SceneBuilder builder);
    void Load(const std::string& name) { Scenes().LoadNow(name); }

    void Step(int frames = 1);
    // Steps whole frames until at least s seconds have passed (1e-4 tolerance).
    void StepSeconds(double s) { Step(static_cast<int>(std::ceil(s * 60.0 - 1e-4))); }
    // Steps until the predicate holds or maxFrames passed; returns whether it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 60 * 60);

    void Press(glm::vec2 screen);
    void Move(glm::vec2 screen);
    void Release();
    glm::vec2 FingerPosition() const { return finger_; }

    // The data folder of this harness (save file, analytics), removed afterwards.
    const TempDir& DataDir() const { return data_; }

private:
    TempDir data_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<Engine::HeadlessPlatform> platform_;
    glm::vec2 finger_{0.f};
};

}  // namespace Testing
