#pragma once
// The tuft step driven like a player, for the tufting benchmarks and the browser's timed run of
// the same frames: boots the level scene, holds through the outline, taps the highlighted yarn
// and holds on the frame, with yarn pieces laid beforehand as if tufted.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>

#include "../ScratchFolder.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/LayoutRect.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/core/GeneralPool.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelManager.h"
#include "game/level/steps/TuftStep.h"
#include "game/tools/YarnPixel.h"
#include "game/ui/hud/GuiManager.h"

namespace Bench {

using namespace Kesto;

std::filesystem::path Content() {
    if (const char* c = std::getenv("KESTO_CONTENT_DIR")) return c;
    return Engine::ContentReader::DefaultRoot();
}

constexpr glm::vec2 kFrame{540.f, 1000.f};   // a screen point on the frame, clear of the panel

// A game in the level scene on `level`, driven like a player to the tuft step: hold through the
// outline, tap the yarn the selector points at, hold on the frame. `frame` runs one frame.
class Tufting {
public:
    Tufting(Engine::Runtime& runtime, std::function<void()> frame) : runtime_(runtime), frame_(std::move(frame)) {}

    void Boot(int level) {
        Kesto::PlayerData data = Kesto::PlayerData::Load();
        data.Level = level;
        data.MaxLevelUnlocked = std::max(data.MaxLevelUnlocked, level + 1);
        data.Save(false);
        Kesto::Game::BootOrThrow(runtime_, {Content(), Kesto::kMainGameScene});
        Until([&] { return Kesto::UI::CurrentHud() && Kesto::UI::CurrentHud()->tapAndHold->Object().ActiveSelf(); }, 600);
        step_ = runtime_.Scenes().Find("TuftStep")->GetComponent<Kesto::Steps::TuftStep>();
        Hold(true);
        Until([&] { return step_->Object().ActiveSelf(); }, 60 * 60);
        Hold(false);
    }
    // One frame of play: a tap on the yarn the selector points at (finger off, down on the
    // button, up), otherwise the finger held on the frame.
    void Play() {
        switch (tap_) {
        case 0:
            if (Highlighted()) {
                Hold(false);
                tap_ = 1;
            } else {
                Hold(true);
            }
            break;
        case 1: {
            const auto c = Highlighted() ? Highlighted()->Object().GetComponent<Engine::LayoutRect>()->WorldCorners()
                                         : std::array<glm::vec3, 4>{};
            tapAt_ = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
            runtime_.Pointer().Down(tapAt_);
            tap_ = 2;
            break;
        }
        case 2:
            runtime_.Pointer().Up(tapAt_);
            tap_ = 3;
            break;
        default:
            tap_ = 0;
            break;
        }
        frame_();
    }
    // Plays until the gun punches (the first colour picked and the gun on its path).
    void UntilPunching() {
        for (int i = 0; i < 600 && !Punching(); ++i) Play();
        if (!Punching()) throw std::runtime_error("the gun did not start tufting");
    }
    bool Punching() const { return step_->tuftGun->IsPunching() && step_->tuftGun->PixelsHolderIndex() < 0; }
    bool Done() const { return !step_->Object().ActiveSelf() || !step_->yarnSelector->Object().ActiveSelf(); }
    // Yarn pieces laid as if tufted before: on the cloth in the level's colours.
    void Prefill(int pieces) {
        GeneralPool* pool = GeneralPool::Instance();
        Engine::Transform& burlap = Kesto::LevelManager::Instance()->WoodFrame()->Burlap()->GetTransform();
        const auto& materials = step_->tuftGun->PixelMaterials();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(-4.4f, 4.4f), turn(0.f, 180.f);
        for (int i = 0; i < pieces; ++i) {
            Engine::Transform& t = pool->Spawn(GeneralPool::YarnPixel);
            t.SetParent(&burlap, false);
            t.SetLocalPosition({at(rng), 0.f, at(rng)});
            t.SetLocalEulerAngles({0.f, turn(rng), 0.f});
            t.SetLocalScale({1.5f, 1.f, 1.5f});
            t.Object().GetComponent<YarnPixel>()->Material(materials[static_cast<size_t>(i) % materials.size()]);
        }
    }
    size_t Spawned() const { return GeneralPool::Instance()->Pool()->SpawnedCount(); }
    int Colors() const { return static_cast<int>(Kesto::LevelManager::Instance()->LevelDetail().Colors().size()); }

private:
    void Hold(bool down) {
        if (down == held_) return;
        if (down) runtime_.Pointer().Down(kFrame);
        else runtime_.Pointer().Up(kFrame);
        held_ = down;
    }
    void Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) frame_();
        if (!done()) throw std::runtime_error("the level did not get there");
    }
    Kesto::UI::YarnButton* Highlighted() const {
        for (auto* b : step_->yarnSelector->YarnButtons())
            if (b->finger->ActiveSelf()) return b;
        return nullptr;
    }

    Engine::Runtime& runtime_;
    std::function<void()> frame_;
    Kesto::Steps::TuftStep* step_ = nullptr;
    bool held_ = false;
    int tap_ = 0;
    glm::vec2 tapAt_{0.f};
};

// A fresh data folder of its own per level played.
struct DataDir {
    DataDir() : path(scratch.Path()) { setenv("KESTO_DATA_DIR", path.c_str(), 1); }
    ScratchFolder scratch;
    std::filesystem::path path;
};

}  // namespace Bench
