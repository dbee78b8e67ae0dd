#include "game/level/WoodFrame.h"

#include <glm/geometric.hpp>

#include "game/core/GameDirector.h"
#include "game/level/LevelManager.h"

namespace Kesto {

namespace {
// A copy of source named "<source>_Instance" showing picture through "_BaseMap".
Engine::MaterialPtr PictureCopy(const Engine::MaterialPtr& source, const Engine::TexturePtr& picture) {
    if (!source) return nullptr;
    Engine::MaterialPtr copy = source->Instantiate();
    copy->SetTexture("_BaseMap", picture);
    return copy;
}
}  // namespace

Engine::MeshRenderer* WoodFrame::GlueLayer() const {
    return glueCounter ? glueCounter->Object().GetComponent<Engine::MeshRenderer>() : nullptr;
}

float WoodFrame::CheckGlueRatio() const { return glueCounter ? glueCounter->Ratio(glueColor) : 0.f; }

void WoodFrame::Initialize() {
    LevelManager* level = LevelManager::Instance();
    GameDirector* director = GameDirector::Instance();
    if (!level || !director) return;
    const MasterData::LevelDetail& detail = level->LevelDetail();
    Engine::TexturePtr picture = detail.AlbedoTexture();
    // A copy of the level's rug material: the catalogue caches and shares it (the result scene
    // and the next round show it too), so the cut-out look of this round stays on this frame.
    if (rugSurface) rugSurface->SetMaterial(detail.RugMaterial() ? detail.RugMaterial()->Instantiate() : nullptr);
    ShouldCutOut(false);
    if (rugColorBg) rugColorBg->SetMaterial(PictureCopy(director->LevelDetailMasterData()->RugBackgroundMaterial(), picture));
    if (rugBlackBg) {
        rugBlackBg->SetMaterial(PictureCopy(director->LevelDetailMasterData()->RugOutlineMaterial(), picture));
        rugBlackBg->Object().SetActive(false);
    }
    if (glueMask) glueMask->SetTexture(picture);
    if (glueCounter) glueCounter->SetMaskTexture(picture);
}

void WoodFrame::SpreadGlue() {
    Engine::PaintableTexture* glue = glueCounter ? glueCounter->Target() : nullptr;
    if (!glue) return;
    Engine::PaintCanvas& canvas = glue->Canvas();
    const glm::vec2 size(canvas.Width(), canvas.Height());
    // One disc that reaches every corner.
    Engine::Brush brush;
    brush.radius = glm::length(size) * 0.5f + 1.f;
    brush.color = glueColor.color;
    canvas.PaintDisc(size * 0.5f, brush);
}

void WoodFrame::ShouldCutOut(bool value) {
    if (rugSurface)
        if (Engine::MaterialPtr m = rugSurface->GetMaterial()) m->SetFloat("_GrassCut", value ? 1.f : 0.f);
    if (rugBlackBg) rugBlackBg->Object().SetActive(value);
}

void WoodFrame::Hide() {
    if (burlap) burlap->Object().SetActive(false);
    if (glueCounter) glueCounter->Object().SetActive(false);
    if (frame) frame->SetActive(false);
}

void WoodFrame::CleanUp() {
    // The copies made by Initialize are owned here; dropping them frees them.
    if (rugSurface) rugSurface->SetMaterial(nullptr);
    if (rugBlackBg) rugBlackBg->SetMaterial(nullptr);
    if (rugColorBg) rugColorBg->SetMaterial(nullptr);
    if (noYarnTexture) noYarnTexture->Clear();
    if (burlap) {
        burlap->Object().SetActive(true);
        burlap->Clear();
    }
    if (frame) frame->SetActive(true);
    if (glueMask && glueMask->Object().Parent())
        if (auto* glue = glueMask->Object().Parent()->GetComponent<Engine::PaintableTexture>()) glue->Clear();
    GetTransform().SetPosition({0.f, 0.f, 0.f});
    GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace Kesto
