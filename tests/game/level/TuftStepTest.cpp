#include <gtest/gtest.h>

#include "engine/assets/WavWriter.h"
#include "engine/audio/SoundManager.h"
#include "engine/bus/MessageBus.h"
#include "game/core/Events.h"
#include "game/level/TuftFixture.h"
#include "game/level/MainGameAtStep.h"
#include "game/ui/hud/YarnButton.h"
#include "game/ui/hud/YarnSelector.h"
#include "game/authoring/MainGameScene.h"
#include "game/scenes/ScreenLayout.h"
#include "game/tools/YarnPixel.h"

using namespace Kesto;
using Testing::TuftLevel;

namespace {

// Two straight paths of the first colour, then one of the second.
std::vector<TuftLevel::Path> ThreePaths() {
    return {{{-2.f, 0.f, 0.f}, {{2.f, 0.f, 0.f}}, 1.f, 0},
            {{-2.f, 1.f, 0.f}, {{2.f, 1.f, 0.f}}, 1.f, 0},
            {{-2.f, 2.f, 0.f}, {{2.f, 2.f, 0.f}}, 1.f, 1}};
}

TEST(TuftStepTest, TheFirstLevelAsksToPickTheColourAndTheTapClearsIt) {
    TuftLevel t;
    t.Write(ThreePaths());
    ASSERT_TRUE(t.Reach());
    EXPECT_EQ(t.Hud()->descriptionLabel->Text(), "pick the color");
    EXPECT_TRUE(t.Hud()->descriptionLabel->Object().ActiveSelf());
    EXPECT_EQ(t.Hud()->targetImage->GetTexture(), t.Level()->LevelDetail().Reward().Thumbnail());
    EXPECT_EQ(t.Level()->Projector()->Texture(), t.Level()->LevelDetail().OutlineTexture());
    ASSERT_TRUE(t.TapHighlighted());
    EXPECT_FALSE(t.Hud()->descriptionLabel->Object().ActiveSelf());
}

TEST(TuftStepTest, AGunPlaysTheLevelColourByColourAndTheStepHandsOver) {
    TuftLevel t;
    t.Write(ThreePaths());
    ASSERT_TRUE(t.Reach());
    ASSERT_TRUE(t.TapHighlighted());
    // Path 0 and 1 share a colour: the selector stays down between them, the close-up stays.
    ASSERT_TRUE(t.HoldUntil([&] { return t.gun->PathIndex() == 1 && t.gun->PathTweener().IsActive(); }));
    EXPECT_EQ(t.selector->canvasGroup->Alpha(), 0.f);
    EXPECT_EQ(t.Cameras()->CurrentCamName(), "focus_vcam");
    // Path 2 has the other colour: the whole frame first, and the selector comes up.
    ASSERT_TRUE(t.h.StepUntil([&] { return t.gun->PathIndex() == 2; }, 600));
    EXPECT_EQ(t.Cameras()->CurrentCamName(), "front_vcam");
    EXPECT_EQ(t.selector->PrevIndex(), 1);
    EXPECT_EQ(t.selector->canvasGroup->Alpha(), 1.f);
    // Still holding: the guard catches the touch, so the gun waits for the colour.
    t.h.StepSeconds(1.0);
    EXPECT_FALSE(t.gun->PathTweener().IsActive());
    t.h.Release();
    ASSERT_TRUE(t.TapHighlighted());
    const int before = static_cast<int>(t.Pool().SpawnedCount());
    ASSERT_TRUE(t.HoldUntil([&] { return !t.selector->Object().ActiveSelf(); }, 600));
    EXPECT_GT(static_cast<int>(t.Pool().SpawnedCount()), before);
    EXPECT_FLOAT_EQ(t.Hud()->StepProgressBar()->Percentage(), 1.f);
    EXPECT_EQ(t.Level()->StepIndex(), 1);
    t.h.StepSeconds(2.0);
    EXPECT_EQ(t.Level()->StepIndex(), 2);   // next_step after the wrap-up
    EXPECT_EQ(t.Hud()->targetImage->GetTexture(), nullptr);
}

}  // namespace

namespace {

// Counts the accents the gun played: starts of the punch clip on the null backend.
int Accents(Testing::SceneHarness& h) {
    int n = 0;
    for (const auto& c : Engine::SoundManager::Of(h.Runtime()).NullBackend()->Calls())
        if (c.op == "start" && c.clip == "punch") ++n;
    return n;
}

}  // namespace

// Every stitch sounds: one accent per yarn pixel punched along the paths and per pixel the
// reveal shows, never two alike in a row.
TEST(TuftStepTest, EachPunchedPointPlaysOneVariedAccent) {
    TuftLevel t(1);
    Engine::AudioClip tick;
    tick.sampleRate = 8000;
    tick.samples.assign(80, 100);
    Engine::WriteWav(t.content.Path() / "Sounds/punch.wav", tick);
    Testing::EditJson(t.content.Path() / "Catalogue/sounds.json", [](nlohmann::json& j) {
        j["tuftPunchSfx"] = {{"clip", "Sounds/punch.wav"}, {"variation", {{"semitones", 2}, {"volume", 0.4}}}};
    });
    TuftLevel::Holder row{0, {}};
    for (int k = 0; k < 6; ++k) row.pixels.push_back({-1.f + 0.33f * k, 0.f, 2.f});
    t.Write({{{-2.f, 0.f, 0.f}, {{2.f, 0.f, 0.f}}, 1.f, 0}}, {row});
    ASSERT_TRUE(t.Reach());
    ASSERT_TRUE(t.TapHighlighted());
    const size_t spawnedBefore = t.Pool().SpawnedCount();
    ASSERT_EQ(Accents(t.h), 0);
    ASSERT_TRUE(t.HoldUntil([&] { return t.gun->PixelsHolderIndex() == 0; }, 600));
    const int alongThePath = static_cast<int>(t.Pool().SpawnedCount() - spawnedBefore);
    EXPECT_GT(alongThePath, 20);   // 4 units at 0.1 apart
    EXPECT_EQ(Accents(t.h), alongThePath);
    ASSERT_TRUE(t.h.StepUntil([&] { return t.Level()->StepIndex() == 1 && t.gun->PixelIndex() >= 5; }, 600));
    t.h.Release();
    EXPECT_EQ(Accents(t.h), alongThePath + t.gun->PixelIndex());
    std::vector<std::pair<float, float>> played;
    for (const auto& c : Engine::SoundManager::Of(t.h.Runtime()).NullBackend()->Calls())
        if (c.op == "start" && c.clip == "punch") played.push_back({c.pitch, c.gain});
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]);
}

namespace {

// The screen height of a world point as the main camera shows it.
float ScreenY(Testing::SceneHarness& h, glm::vec3 world) {
    return Engine::Camera::Main(h.Runtime())->WorldToScreenPoint(world).y;
}

}  // namespace

// Up, the yarn tray leaves the frame's lower bar and the gun waiting at the first level's
// first path (the heart's tip, low on the cloth) in sight, on a 9:16 screen and on a tall phone.
TEST(TuftStepLayoutTest, TheYarnTrayCoversNeitherTheFramesLowerBarNorTheGun) {
    for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1170, 2532)}) {
        SCOPED_TRACE(size.y);
        Testing::MainGameAtStep g("TuftStep");
        g.h.Runtime().GetScreen().Resize(size.x, size.y);
        auto* step = g.stepObject->GetComponent<Steps::TuftStep>();
        auto highlighted = [&] {
            for (auto* b : step->yarnSelector->YarnButtons())
                if (b->finger->ActiveSelf()) return true;
            return false;
        };
        ASSERT_TRUE(g.h.StepUntil(highlighted, 240));
        g.h.Step(30);   // the slide is over
        const Testing::ScreenBox tray = Testing::OfRect(g.h.Scenes().Find("YarnSelector")->Find("SafeArea/Panel"));
        const float bar = ScreenY(g.h, {0.f, -MainGameLayout::kBurlapSize * 0.5f - MainGameLayout::kFrameBar,
                                        -MainGameLayout::kFrameDepth * 0.5f});
        EXPECT_LE(tray.max.y, bar) << "tray " << tray.Str();
        Engine::SceneObject* gun = nullptr;
        for (auto* o : g.h.Scenes().Find("Shaker")->Children())
            if (o->ActiveSelf()) gun = o;
        ASSERT_NE(gun, nullptr);
        const Testing::ScreenBox shown = Testing::OfMeshes(g.h.Runtime(), gun);
        ASSERT_FALSE(shown.Empty());
        EXPECT_LE(tray.max.y, shown.min.y) << "tray " << tray.Str() << " gun " << shown.Str();
        EXPECT_GE(tray.min.y, 0.f);
    }
}
