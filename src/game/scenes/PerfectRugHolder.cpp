#include "game/scenes/PerfectRugHolder.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"

namespace Kesto {

void PerfectRugHolder::Initialize() {
    GameDirector* director = GameDirector::Instance();
    if (!director || director->LevelDetails().empty()) return;
    const int level = PlayerData::Load().Level;
    if (level < 0 || level >= director->TotalLevels()) return;
    const MasterData::LevelDetail& detail = director->LevelDetails()[static_cast<size_t>(level)];
    level_ = level;
    // The finished rug is cut to its shape: on a copy, since the catalogue shares the level's
    // material with the next round of the level scene, which starts uncut.
    if (const auto& rug = detail.RugMaterial()) {
        surfaceInstance_ = rug->Instantiate();
        surfaceInstance_->SetFloat("_GrassCut", 1.f);
        surfaceInstance_->SetFloat("_Shaved", 1.f);   // finished: the pile as the shaver left it
        if (surface) surface->SetMaterial(surfaceInstance_);
    }
    if (const auto& source = director->LevelDetailMasterData()->RugBackgroundMaterial()) {
        bgInstance_ = source->Instantiate();
        bgInstance_->SetTexture("_BaseMap", detail.AlbedoTexture());
        bgInstance_->SetFloat("_GrassCut", 1.f);
        if (bg) bg->SetMaterial(bgInstance_);
    }
}

void PerfectRugHolder::OnDestroy() {
    if (bg && bg->GetMaterial() == bgInstance_) bg->SetMaterial(nullptr);
    if (surface && surface->GetMaterial() == surfaceInstance_) surface->SetMaterial(nullptr);
    bgInstance_.reset();
    surfaceInstance_.reset();
}

}  // namespace Kesto
