// The colour symbols in the real level scene: on the yarn buttons, in the gun's aim and at the
// outline's start, following the setting the moment it flips.
#include <gtest/gtest.h>

#include <set>

#include <glm/geometric.hpp>

#include "engine/render/MeshRenderer.h"
#include "game/core/SaveAndLoad.h"
#include "game/level/MainGameAtStep.h"
#include "game/level/steps/DrawStep.h"
#include "game/level/steps/TuftStep.h"
#include "game/tools/TuftGunTracer.h"
#include "game/ui/ColourSymbolMark.h"
#include "game/ui/hud/YarnSelector.h"
#include "support/UiTap.h"

using namespace Kesto;
using Kesto::UI::ColourSymbolMark;
using Kesto::UI::ColourSymbols;

namespace {

constexpr int kCatFace = 6;   // five colours

struct Tufting {
    Testing::MainGameAtStep level;
    Steps::TuftStep* step = nullptr;

    explicit Tufting(bool symbolsOn)
        : level("TuftStep", {}, [symbolsOn](PlayerData& record) {
              record.Level = kCatFace;
              if (symbolsOn) SaveAndLoad::ToggleColourSymbols();
          }) {
        step = level.stepObject->GetComponent<Steps::TuftStep>();
        // Up to the first colour's button waiting for its tap.
        level.h.StepUntil([&] { return Highlighted() >= 0; }, 300);
    }
    const std::vector<UI::YarnButton*>& Buttons() { return step->yarnSelector->YarnButtons(); }
    int Highlighted() {
        for (UI::YarnButton* b : Buttons())
            if (b->IsInteractable()) return b->Index();
        return -1;
    }
    ColourSymbolMark* Aim() { return step->tuftGun->aimSymbol; }
    // Every button and the aim show their symbols, or none does.
    void ExpectShown(bool shown) {
        ASSERT_EQ(Buttons().size(), 5u);
        for (UI::YarnButton* b : Buttons()) {
            EXPECT_EQ(b->symbol->Shown(), shown) << b->Index();
            EXPECT_EQ(b->symbol->symbol->ActiveInHierarchy(), shown) << b->Index();
        }
        EXPECT_EQ(Aim()->Shown(), shown);
    }
};

}  // namespace

TEST(ColourSymbolMark, TuftStepShowsNoSymbolsWhileTheSettingIsOff) {
    Tufting t(false);
    ASSERT_EQ(t.Highlighted(), 0);
    t.ExpectShown(false);
}

TEST(ColourSymbolMark, EachButtonAndTheAimShowTheirColoursSymbolAndFollowTheSettingMidLevel) {
    Tufting t(true);
    ASSERT_EQ(t.Highlighted(), 0);
    t.ExpectShown(true);
    std::set<const Engine::Texture*> pictures;
    for (UI::YarnButton* b : t.Buttons()) {
        EXPECT_EQ(b->symbol->ColorIndex(), b->Index());
        EXPECT_EQ(b->symbol->Symbol(), ColourSymbols::For(b->Index()));
        pictures.insert(b->symbol->image->GetTexture().get());
    }
    EXPECT_EQ(pictures.size(), 5u);   // a picture of its own for each colour
    // The aim carries the yarn the gun has taken up: the same picture as that colour's button.
    EXPECT_EQ(t.Aim()->ColorIndex(), t.step->tuftGun->ColorIndex());
    EXPECT_EQ(t.Aim()->material->GetTexture("_BaseMap")->Name(),
              t.Buttons()[static_cast<size_t>(t.Aim()->ColorIndex())]->symbol->image->GetTexture()->Name());

    // Switched off and on again in the middle of the step: in the same frame, everything follows.
    SaveAndLoad::ToggleColourSymbols();
    t.ExpectShown(false);
    SaveAndLoad::ToggleColourSymbols();
    t.ExpectShown(true);
    t.level.h.Step(3);
    t.ExpectShown(true);
}

TEST(ColourSymbolMark, TheAimFollowsTheYarnTheGunTakesUp) {
    Tufting t(true);
    // The player taps the highlighted button and holds on the frame until the next colour is asked for.
    Testing::Tap(t.level.h, t.Buttons()[0]->Object());
    ASSERT_TRUE(t.level.h.StepUntil([&] { return !t.step->yarnSelector->guardImage->RaycastTarget(); }, 120));
    t.level.h.Press({540.f, 1000.f});
    const bool next = t.level.h.StepUntil([&] { return t.Highlighted() == 1; }, 60 * 60);
    t.level.h.Release();
    ASSERT_TRUE(next);
    EXPECT_EQ(t.step->tuftGun->ColorIndex(), 1);
    EXPECT_EQ(t.Aim()->ColorIndex(), 1);
    EXPECT_EQ(t.Aim()->Symbol(), ColourSymbols::For(1));
    EXPECT_TRUE(t.Aim()->Shown());
}

TEST(ColourSymbolMark, TheOutlineStartCarriesTheSymbolOfTheRugThere) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Testing::MainGameAtStep level("DrawStep", {}, [on](PlayerData&) {
            if (on) SaveAndLoad::ToggleColourSymbols();
        });
        auto* step = level.stepObject->GetComponent<Steps::DrawStep>();
        ColourSymbolMark* start = step->startSymbol;
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(level.h.StepUntil([&] { return start->ColorIndex() >= 0 && level.stepObject->ActiveInHierarchy(); }, 120));
        ASSERT_FALSE(step->pen->Paths().empty());
        // The heart has one colour; the symbol lies on it just inside the edge where the
        // outline begins, off the line the marker draws.
        EXPECT_EQ(start->ColorIndex(), 0);
        const glm::vec3 begin = step->pen->Paths().front()->Object().transform.Position();
        const glm::vec3 at = start->GetTransform().Position();
        EXPECT_NEAR(glm::distance(glm::vec2(at), glm::vec2(begin)), 0.45f, 1e-3f);
        EXPECT_EQ(at.z, 0.f);
        const Engine::TexturePtr picture = level.Level()->LevelDetail().AlbedoTexture();
        const glm::vec2 uv = glm::vec2(at) / 9.f + 0.5f;
        EXPECT_EQ(picture->GetPixel(int(uv.x * picture->Width()), int(uv.y * picture->Height())).a, 255);
        EXPECT_EQ(start->Shown(), on);
        EXPECT_EQ(start->symbol->ActiveInHierarchy(), on);
        SaveAndLoad::ToggleColourSymbols();
        EXPECT_EQ(start->Shown(), !on);
    }
}
