/*
 * Plays the shaving step inside the level scene and checks it from the frame's move into its pose
 * to the change to the result camera. ShaveLevel starts the level at the step; tests that shave
 * call AwaitPose before they press, because an earlier touch does not wake the shaver. The canvas
 * behind Shaved() ties the parts together: the shaver paints it, the rug reads it as its shave
 * map, and the colour counter turns it into the share that fills the bar. Further tests cover the
 * choice of shaver model, the materials, the particles and the hum.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "game/authoring/ToolSkins.h"

#include "engine/audio/SoundManager.h"
#include "engine/paint/PaintableTexture.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/GameDirector.h"
#include "game/level/MainGameAtStep.h"
#include "game/level/steps/ShaveStep.h"
#include "game/ui/hud/CameraMan.h"

using namespace Kesto;

namespace {

// The real level scene from its shaving step (the level's last).
struct ShaveLevel {
    explicit ShaveLevel(const std::filesystem::path& content = {}, std::function<void(PlayerData&)> record = {})
        : level("ShaveStep", content, std::move(record)) {
        step = level.stepObject->GetComponent<Steps::ShaveStep>();
    }
    bool HintShown() { return level.Level()->WorldSpaceUi()->infinityAndFinger->ActiveSelf(); }
    // The infinity hint appears once the frame has reached its pose, so it serves as the signal. A
    // failed ASSERT here ends only this helper, not the calling test.
    void AwaitPose() { ASSERT_TRUE(level.h.StepUntil([&] { return HintShown(); }, 120)); }
    // Leaves the finger down, so a test that needs a new press must call Release first.
    void Touch() {
        level.h.Press({540.f, 900.f});
        level.h.Step();
    }
    Engine::PaintableTexture* Shaved() { return step->colorCounter->Target(); }

    Testing::MainGameAtStep level;
    Steps::ShaveStep* step = nullptr;
};

TEST(ShaveStepTest, TheFrameTakesItsPoseUnderTheShaverCameraBeforeTheShaverWakes) {
    ShaveLevel shave;
    EXPECT_EQ(CameraMan::Instance()->CurrentCamName(), "shaver_vcam");
    EXPECT_TRUE(shave.step->colorCounter->Object().ActiveSelf());
    EXPECT_FALSE(shave.step->colorToRead->Object().ActiveSelf());
    EXPECT_FALSE(shave.step->shaver->IsInteractable());
    shave.Touch();   // too early: the frame is still on its way
    shave.level.h.Release();
    shave.AwaitPose();
    const Engine::Transform& frame = shave.level.Level()->WoodFrame()->GetTransform();
    EXPECT_LT(glm::distance(frame.Position(), shave.step->placeHolder->Position()), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value; above 0.99999
    // the two differ by about half a degree at most.
    EXPECT_GT(std::abs(glm::dot(frame.Rotation(), shave.step->placeHolder->Rotation())), 0.99999f);
    EXPECT_TRUE(shave.step->colorToRead->Object().ActiveSelf());
    EXPECT_TRUE(Engine::SoundManager::Of(shave.level.h.Runtime()).IsPlaying("shaver"));   // before any touch
    // Still not interactable although the frame is posed: the early touch was not stored up, and a
    // new one is needed.
    EXPECT_FALSE(shave.step->shaver->IsInteractable());
    EXPECT_EQ(shave.level.Hud()->descriptionLabel->Text(), "final touch!");
    shave.Touch();
    EXPECT_TRUE(shave.step->shaver->IsInteractable());
    EXPECT_FALSE(shave.HintShown());
    EXPECT_FALSE(shave.level.Hud()->descriptionLabel->Object().ActiveSelf());
}

TEST(ShaveStepTest, TheBarIsTheShavedShareOverTheThresholdAndCompletesAtIt) {
    ShaveLevel shave;
    shave.AwaitPose();
    shave.Touch();
    const int size = shave.Shaved()->Canvas().Width();
    // With 1000 opaque texels one painted texel is exactly 0.001 of the shape, so the cases can
    // sit right at the threshold and just below it.
    auto mask = Testing::CountingMask(size, 1000);
    shave.step->colorCounter->SetMaskTexture(mask);
    shave.step->cutOutMask->SetTexture(mask);
    struct Case { int shaved; float bar; bool completes; };
    // The bar is the shaved share divided by 0.9: 450 of 1000 is 0.45 and gives 0.5, 899 gives
    // about 0.9989 and leaves the step running, 900 gives 1 and completes it.
    const Case cases[] = {{450, 0.5f, false}, {899, 0.899f / 0.9f, false}, {900, 1.f, true}};
    int painted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shaved);
        // The count carries over between cases, so only the missing texels are added. They follow
        // the mask's own order, rows from the top: on a canvas 512 wide, texel 600 would be x 88,
        // y 510. Another order could land outside the 1000 that count.
        for (; painted < c.shaved; ++painted) shave.Shaved()->Canvas().SetTexel(painted % size, size - 1 - painted / size, {255, 0, 255, 255});
        shave.level.h.Step();
        EXPECT_NEAR(shave.level.Hud()->StepProgressBar()->Percentage(), c.bar, 1e-5f);
        EXPECT_EQ(shave.level.CurrentDotDone(), c.completes);
        EXPECT_EQ(shave.step->perfectCutout->Object().ActiveSelf(), c.completes);
        EXPECT_EQ(shave.step->shaver->Object().ActiveSelf(), !c.completes);
        EXPECT_EQ(shave.step->colorCounter->Object().ActiveSelf(), !c.completes);
    }
    EXPECT_FALSE(Engine::SoundManager::Of(shave.level.h.Runtime()).IsPlaying("shaver"));
    // The last step: the level goes on to its result.
    shave.level.h.StepSeconds(shave.step->delayBeforeTerminate + 0.05);
    EXPECT_EQ(CameraMan::Instance()->CurrentCamName(), "result_vcam");
}

// The shaver's layer is the rug's shave map, so the pile is shaved where it passed; the
// surface the colour is read from is never drawn over it; the perfect cut-out is the pile
// shaved all over.
TEST(ShaveStepTest, TheRugSurfaceShavesWhereTheShaverPaintsAndTheFinishedRugIsShavedAllOver) {
    ShaveLevel shave;
    const Engine::MaterialPtr rug = shave.level.Level()->WoodFrame()->rugSurface->GetMaterial();
    ASSERT_TRUE(rug);
    // Compared by pointer: the rug must share the painted texture itself, as a copy would not show
    // later strokes.
    EXPECT_EQ(rug->GetTexture("_ShaveMap"), shave.Shaved()->Texture());
    EXPECT_FALSE(shave.step->colorToRead->Enabled());
    const Engine::MaterialPtr perfect = shave.step->perfectCutout->GetMaterial();
    ASSERT_TRUE(perfect);
    EXPECT_EQ(perfect->Shader(), "rug");
    EXPECT_EQ(perfect->GetFloat("_Shaved", 0.f), 1.f);
    EXPECT_EQ(perfect->GetFloat("_GrassCut", 0.f), 1.f);
}

TEST(ShaveStepTest, ThePerfectCutOutFallsBackToTheCutOutPicture) {
    // Declared outside the loop so the folder outlives the level that reads from it.
    Testing::TempDir content;
    Testing::WriteTestCatalogue(content.Path(), 1);
    struct Case { const char* name; std::filesystem::path content; bool perfect; };
    for (const Case& c : {Case{"shipped", {}, true}, Case{"no perfect cut-out", content.Path(), false}}) {
        SCOPED_TRACE(c.name);
        ShaveLevel shave(c.content);
        const MasterData::LevelDetail& detail = shave.level.Level()->LevelDetail();
        // Confirms the premise of the case before anything depends on it: the written catalogue
        // has no perfect cut-out texture, the shipped one has.
        ASSERT_EQ(detail.PerfectCutoutTexture() != nullptr, c.perfect);
        Engine::MaterialPtr m = shave.step->perfectCutout->GetMaterial();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetTexture("_BaseMap"), c.perfect ? detail.PerfectCutoutTexture() : detail.CutoutTexture());
        const auto& catalogue = *GameDirector::Instance()->LevelDetailMasterData();
        EXPECT_EQ(m->Name(), catalogue.PerfectCutout()->Name() + "_Instance");
        EXPECT_EQ(shave.step->colorToRead->GetMaterial()->GetTexture("_MainTex"), detail.AlbedoTexture());
        EXPECT_EQ(shave.step->colorCounter->MaskTexture(), detail.AlbedoTexture());
        EXPECT_EQ(shave.step->cutOutMask->Texture(), detail.AlbedoTexture());
        EXPECT_FALSE(shave.step->perfectCutout->Object().ActiveSelf());
    }
}

TEST(ShaveStepTest, TheShaverOfTheItemInUseShowsModelZeroOtherwise) {
    struct Case { const char* name; std::vector<Inventory> shavers; int shown; };
    // Item 1 in use shows model 1. Item 2 owned but not in use shows model 0, and so does item 5
    // in use, since it has no model.
    const Case cases[] = {
        {"item 1 in use", {{0, "SHAVER", "LEVEL", false, ""}, {1, "SHAVER", "LEVEL", true, ""}}, 1},
        {"none in use", {{2, "SHAVER", "LEVEL", false, ""}}, 0},
        {"index beyond the models", {{5, "SHAVER", "LEVEL", true, ""}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShaveLevel shave({}, [&](PlayerData& d) {
            // The record's own shavers are removed first, so the items of the case alone decide
            // the model.
            std::erase_if(d.Inventories, [](const Inventory& e) { return e.Type == "SHAVER"; });
            for (const Inventory& e : c.shavers) d.Inventories.push_back(e);
        });
        ASSERT_EQ(shave.step->shaverModels.size(), std::size(Kesto::ToolSkins::kShavers)) << "one model per skin";
        for (size_t i = 0; i < std::size(Kesto::ToolSkins::kShavers); ++i)
            EXPECT_EQ(shave.step->shaverModels[i]->ActiveSelf(), int(i) == c.shown) << i;
    }
}

TEST(ShaveStepTest, ShowParticlesStartsWhatIsNotPlayingTintsAllAndVibratesOncePerEffect) {
    ShaveLevel shave;
    ASSERT_EQ(shave.step->particles.size(), 3u);
    // One effect is set playing beforehand, so the call meets both kinds: two to start and one
    // already running. All three must still vibrate.
    shave.step->particles[1]->Play();
    shave.level.h.Step();
    ASSERT_TRUE(shave.step->particles[1]->IsPlaying());
    shave.level.Haptics().ClearRecord();
    const glm::vec4 colour{0.9f, 0.2f, 0.3f, 1.f};
    shave.step->ShowParticles(colour);
    for (auto* fx : shave.step->particles) {
        EXPECT_TRUE(fx->IsEmitting());
        EXPECT_EQ(fx->Tint(), colour);   // one shared material
    }
    EXPECT_EQ(shave.level.Haptics().Played(), std::vector<std::string>(3, "Failure"));
}

// Rubbing the shaver over the rug paints the shaved colour inside the rug's shape only, and the
// colour read under it tints the fluff.
TEST(ShaveStepTest, RubbingTheShaverShavesTheRugAndTintsTheFluffWithItsColour) {
    ShaveLevel shave;
    shave.AwaitPose();
    glm::vec2 finger{540.f, 900.f};
    shave.level.h.Press(finger);
    shave.level.h.Step();
    // Measured after the press, which may itself have shaved some, so the gain below comes from
    // the movement.
    const float before = shave.step->colorCounter->Ratio(shave.step->cutOutColor);
    // From the corner it waits by towards the middle of the rug.
    for (int i = 0; i < 40; ++i) {
        // Forty steps of (-9, 9) take the finger from (540, 900) to (180, 1260).
        finger += glm::vec2(-9.f, 9.f);
        shave.level.h.Move(finger);
        shave.level.h.Step();
    }
    EXPECT_GT(shave.step->colorCounter->Ratio(shave.step->cutOutColor), before);
    EXPECT_GT(shave.level.Hud()->StepProgressBar()->Percentage(), 0.f);
    // No shaved colour outside the rug's shape.
    const auto& picture = *shave.level.Level()->LevelDetail().AlbedoTexture();
    const Engine::Texture& shaved = *shave.Shaved()->Texture();
    for (int y = 0; y < shaved.Height(); y += 3)
        for (int x = 0; x < shaved.Width(); x += 3) {
            // Adding the half moves to the texel's centre, and the division makes the position
            // independent of size, so the picture may have another resolution than the canvas.
            const float u = (x + 0.5f) / shaved.Width(), v = (y + 0.5f) / shaved.Height();
            if (shaved.GetPixel(x, y).a > 0) {
                ASSERT_GT(picture.Sample(u, v).a, 0) << x << ", " << y;
            }
        }
    const glm::vec4 tint = shave.step->particles.front()->Tint();
    EXPECT_GT(tint.a, 0.5f);   // a colour of the rug, not of the empty picture round it
    // The fluff's material wears what the reader found under the shaver last.
    ASSERT_NE(shave.step->colorReader, nullptr);
    ASSERT_TRUE(shave.step->particleMat);
    const glm::vec4 read = shave.step->colorReader->LastColor();
    EXPECT_GT(read.a, 0.5f);
    // The fallback of -1 cannot equal the colour read, whose alpha is above 0.5, so a missing
    // parameter fails too.
    EXPECT_EQ(shave.step->particleMat->GetColor(shave.step->materialColorParameter, glm::vec4(-1.f)), read);
}

}  // namespace

namespace {

// The shaver's hum under a scripted finger: louder and higher the faster it shaves, silent
// while the finger holds it still, back when it moves again.
TEST(ShaveStepTest, TheHumFollowsTheFingersSpeedAndIsSilentWhenItStops) {
    ShaveLevel shave;
    shave.AwaitPose();
    shave.Touch();
    auto& sound = Engine::SoundManager::Of(shave.level.h.Runtime());
    glm::vec2 at{540.f, 900.f};
    struct Phase { const char* what; float pixels; };   // finger movement per frame, for 0.5 s
    // At 30 frames each, y goes from 900 to 990, then to 1410, stays there, and returns to 1320.
    // The last phase is as fast as the first but reversed, so it shows that speed counts and not
    // direction.
    const Phase phases[] = {{"slow", 3}, {"fast", 14}, {"held still", 0}, {"slow again", -3}};
    std::vector<float> volume, pitch;
    for (const Phase& p : phases) {
        for (int f = 0; f < 30; ++f) {
            at.y += p.pixels;
            shave.level.h.Move(at);
            shave.level.h.Step();
        }
        volume.push_back(sound.VolumeOf("shaver"));
        pitch.push_back(sound.PitchOf("shaver"));
    }
    EXPECT_TRUE(sound.IsPlaying("shaver"));   // the clip plays on: only its level follows the hand
    EXPECT_GT(volume[0], 0.02f);
    // The finger moves 14 / 3, about 4.7, times as fast, but the volume need only rise by more
    // than half, so the exact curve is left open.
    EXPECT_GT(volume[1], volume[0] * 1.5f);
    EXPECT_EQ(volume[2], 0.f);
    EXPECT_NEAR(volume[3], volume[0], 0.03f);
    EXPECT_GT(pitch[1], pitch[0]);
}

}  // namespace

namespace {

TEST(ShaveStepTest, TheColourReadAndTheCutOutWearCopiesOfTheCataloguesMaterials) {
    ShaveLevel shave;
    const auto& catalogue = *GameDirector::Instance()->LevelDetailMasterData();
    struct Pair {
        const char* name;
        Engine::MaterialPtr worn;
        const Engine::MaterialPtr& source;
        const char* texture;
    };
    const Pair pairs[] = {{"colour read", shave.step->colorToRead->GetMaterial(), catalogue.ColorToRead(), "_MainTex"},
                          {"perfect cut-out", shave.step->perfectCutout->GetMaterial(), catalogue.PerfectCutout(), "_BaseMap"}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.worn, nullptr);
        ASSERT_NE(p.source, nullptr);
        EXPECT_NE(p.worn, p.source) << "a level's picture never reaches the shared material";
        EXPECT_EQ(p.worn->Name(), p.source->Name() + "_Instance");
        EXPECT_NE(p.worn->GetTexture(p.texture), nullptr);
        // The source must not hold the level's picture, or whatever else uses the shared material
        // would show it.
        EXPECT_NE(p.source->GetTexture(p.texture), p.worn->GetTexture(p.texture));
    }
}

}  // namespace
