/*
 * Checks how the wood frame of the level scene is prepared, cut out, cleaned up and prepared
 * again. Each test starts on a booted scene whose HUD is already up, and works on the frame owned
 * by the level manager. ExpectPrepared holds the shared assertions and runs on a fresh frame as
 * well as after CleanUp followed by Initialize. The rule behind most checks is that the renderers
 * wear copies, so cutting or cleaning one frame must not change the catalogue's shared materials.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/paint/PaintableTexture.h"
#include "game/Game.h"
#include "game/authoring/MainGameScene.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelManager.h"
#include "game/ui/hud/GuiManager.h"
#include "support/SceneHarness.h"

using namespace Kesto;

namespace {

// Looks at the raw bytes, alpha included, so a single nonzero channel in one texel is enough to
// make it false. An empty pixel buffer counts as blank too.
bool Blank(const Engine::PaintableTexture* t) {
    const auto& px = t->Texture()->Pixels();
    return std::all_of(px.begin(), px.end(), [](std::uint8_t b) { return b == 0; });
}

// The frame of the real level scene, its first level prepared.
class WoodFrameTest : public ::testing::Test {
protected:
    // The HUD does not exist until the scene is up, hence the null test ahead of tapAndHold. The
    // frame is fetched only after that wait, and a timeout here keeps the test body from running.
    void SetUp() override {
        Game::BootOrThrow(h.Runtime(), {{}, kMainGameScene});
        ASSERT_TRUE(h.StepUntil([&] { return UI::CurrentHud() && UI::CurrentHud()->tapAndHold->Object().ActiveSelf(); },
                                180));
        frame = LevelManager::Instance()->WoodFrame();
    }
    const MasterData::LevelDetail& Detail() { return LevelManager::Instance()->LevelDetail(); }
    const MasterData::LevelDetailMasterData& Catalogue() { return *GameDirector::Instance()->LevelDetailMasterData(); }
    // The paint layer sits on the parent of the mask object, so it is reached from the mask.
    Engine::PaintableTexture* GlueLayer() {
        return frame->glueMask->Object().Parent()->GetComponent<Engine::PaintableTexture>();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so both callers run it
    // as their last step.
    void ExpectPrepared() {
        const Engine::TexturePtr picture = Detail().AlbedoTexture();
        ASSERT_TRUE(picture);
        struct Background { Engine::MeshRenderer* renderer; Engine::MaterialPtr source; };
        for (const Background& b : {Background{frame->rugColorBg, Catalogue().RugBackgroundMaterial()},
                                    Background{frame->rugBlackBg, Catalogue().RugOutlineMaterial()}}) {
            Engine::MaterialPtr m = b.renderer->GetMaterial();
            ASSERT_TRUE(m && b.source);
            EXPECT_NE(m, b.source);  // a copy: the catalogue's material stays as authored
            EXPECT_EQ(m->Name(), b.source->Name() + "_Instance");
            EXPECT_EQ(m->GetTexture("_BaseMap"), picture);
            // The source lacking the picture shows that the texture was set on the copy alone.
            EXPECT_NE(b.source->GetTexture("_BaseMap"), picture);
        }
        EXPECT_FALSE(frame->rugBlackBg->Object().ActiveSelf());
        // The rug surface wears a copy of the level's rug material, uncut.
        Engine::MaterialPtr rug = frame->rugSurface->GetMaterial();
        ASSERT_TRUE(rug && Detail().RugMaterial());
        EXPECT_NE(rug, Detail().RugMaterial());
        EXPECT_EQ(rug->Name(), Detail().RugMaterial()->Name() + "_Instance");
        EXPECT_EQ(rug->MainTexture(), Detail().RugMaterial()->MainTexture());
        // The fallback of -1 makes an unset property fail instead of passing for the uncut value
        // 0.
        EXPECT_EQ(rug->GetFloat("_GrassCut", -1.f), 0.f);
        EXPECT_EQ(frame->glueMask->Texture(), picture);
        EXPECT_EQ(frame->glueCounter->MaskTexture(), picture);
    }

    Testing::SceneHarness h;
    WoodFrame* frame = nullptr;
};

TEST_F(WoodFrameTest, InitializeShowsTheLevelPictureOnBothBackgroundsAndHidesTheBlackOne) { ExpectPrepared(); }

TEST_F(WoodFrameTest, CuttingOutAndBackRestoresTheUncutLook) {
    struct Case { bool value; float grassCut; bool blackShown; };
    // Goes through both states twice, so a look that only survives the first switch is caught.
    const Case sequence[] = {{true, 1.f, true}, {false, 0.f, false}, {true, 1.f, true}, {false, 0.f, false}};
    for (const Case& c : sequence) {
        frame->ShouldCutOut(c.value);
        h.Step();
        EXPECT_EQ(frame->rugSurface->GetMaterial()->GetFloat("_GrassCut", -1.f), c.grassCut) << c.value;
        EXPECT_EQ(frame->rugBlackBg->Object().ActiveSelf(), c.blackShown) << c.value;
    }
}

TEST_F(WoodFrameTest, AfterCleanUpTheSameFrameCanBePreparedAgain) {
    // Everything a level does to the frame: ink, glue and no-yarn paint, the cut-out look,
    // the turn of the cutout and shave steps, and the hidden frame at the end of cutting.
    frame->burlap->Canvas().PaintDisc({256.f, 256.f}, Engine::Brush{20.f, {0.1f, 0.1f, 0.4f, 1.f}});
    frame->noYarnTexture->Canvas().SetTexel(10, 10, {255, 0, 0, 255});
    GlueLayer()->Canvas().SetTexel(100, 100, {255, 255, 255, 255});
    // Makes sure there is paint to remove, otherwise the blank checks after Initialize would prove
    // nothing.
    ASSERT_FALSE(Blank(frame->burlap));
    frame->ShouldCutOut(true);
    frame->GetTransform().SetPosition({1.f, 2.f, 3.f});
    frame->GetTransform().SetEulerAngles({0.f, 180.f, 0.f});
    frame->Hide();
    h.Step();
    ASSERT_FALSE(frame->burlap->Object().ActiveSelf());
    ASSERT_FALSE(frame->frame->ActiveSelf());

    frame->CleanUp();
    for (Engine::MeshRenderer* r : {frame->rugSurface, frame->rugColorBg, frame->rugBlackBg})
        EXPECT_EQ(r->GetMaterial(), nullptr) << r->Object().Name();  // the copies are dropped
    frame->Initialize();
    h.Step();
    EXPECT_TRUE(frame->burlap->Object().ActiveSelf());
    EXPECT_TRUE(Blank(frame->burlap));
    EXPECT_TRUE(Blank(frame->noYarnTexture));
    EXPECT_TRUE(Blank(GlueLayer()));
    EXPECT_TRUE(frame->frame->ActiveSelf());
    EXPECT_EQ(frame->GetTransform().Position(), glm::vec3(0.f));
    const glm::quat r = frame->GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when unturned. The
    // 180 degree turn set above would give 0.
    EXPECT_FLOAT_EQ(std::abs(r.w), 1.f);
    ExpectPrepared();
}

// The catalogue caches the rug materials for the run: cutting one level's rug out must
// leave every level's shared material uncut, so the next level (or the same one again)
// starts with its tufted excess showing.
TEST_F(WoodFrameTest, ALevelPlayedAfterACutOutOneStartsUncut) {
    const auto& levels = Catalogue().Entries();
    // Records 1 and 0 are used as indices below, so two levels are needed.
    ASSERT_GE(levels.size(), 2u);
    frame->ShouldCutOut(true);
    EXPECT_EQ(frame->rugSurface->GetMaterial()->GetFloat("_GrassCut", -1.f), 1.f);
    // Here the fallback is 0, so a material that never had the property set also counts as uncut.
    for (const auto& level : levels) EXPECT_EQ(level.RugMaterial()->GetFloat("_GrassCut", 0.f), 0.f) << level.FolderName();
    frame->CleanUp();

    struct Case { int record; };
    // Level 1 stands for the next level, and going to level 0 afterwards replays the one that was
    // cut first.
    for (const Case c : {Case{1}, Case{0}}) {
        SCOPED_TRACE(c.record);
        PlayerData data = PlayerData::Load();
        data.Level = c.record;
        // The record has to be saved before the load, since the new scene picks its level from it.
        data.Save(false);
        h.Load(kMainGameScene);
        ASSERT_TRUE(h.StepUntil([&] { return UI::CurrentHud() && UI::CurrentHud()->tapAndHold->Object().ActiveSelf(); }, 180));
        // The reload builds a new scene, so the pointer from SetUp must be replaced before use.
        frame = LevelManager::Instance()->WoodFrame();
        ASSERT_EQ(Detail().FolderName(), levels[static_cast<size_t>(c.record)].FolderName());
        EXPECT_EQ(frame->rugSurface->GetMaterial()->GetFloat("_GrassCut", -1.f), 0.f);
        EXPECT_FALSE(frame->rugBlackBg->Object().ActiveSelf());
        // Cuts this level as well, so the following round again starts after a cut rug.
        frame->ShouldCutOut(true);
        frame->CleanUp();
    }
}

}  // namespace
