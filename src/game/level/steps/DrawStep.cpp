#include "game/level/steps/DrawStep.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/async/Scheduler.h"
#include "game/level/LevelManager.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Steps {

namespace {

// The level colour nearest to the picture's yarn closest to a point of the cloth (within half
// a unit), -1 when the picture shows nothing there. The picture covers the projector's square.
int ColourNear(const MasterData::LevelDetail& level, glm::vec2 point) {
    const Engine::TexturePtr picture = level.AlbedoTexture();
    if (!picture || picture->Empty() || level.Colors().empty()) return -1;
    const float side = 2.f * level.ProjectorRadius();
    const int w = picture->Width(), h = picture->Height();
    const glm::vec2 texel = (point / side + 0.5f) * glm::vec2(w, h);
    const int reach = static_cast<int>(std::ceil(0.5f / side * w));
    float best = std::numeric_limits<float>::max();
    glm::u8vec4 found{0};
    for (int y = static_cast<int>(texel.y) - reach; y <= static_cast<int>(texel.y) + reach; ++y)
        for (int x = static_cast<int>(texel.x) - reach; x <= static_cast<int>(texel.x) + reach; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const glm::u8vec4 c = picture->GetPixel(x, y);
            const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - texel;
            if (c.a >= 250 && glm::dot(d, d) < best) {
                best = glm::dot(d, d);
                found = c;
            }
        }
    if (best == std::numeric_limits<float>::max()) return -1;
    int nearest = -1;
    float nearestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < level.Colors().size(); ++i) {
        const glm::vec3 d = glm::vec3(level.Colors()[i]) * 255.f - glm::vec3(found);
        if (glm::dot(d, d) < nearestDistance) {
            nearestDistance = glm::dot(d, d);
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

}  // namespace

Engine::Task<> DrawStep::Initialize() {
    if (!pen) throw std::logic_error("draw step without a marker");
    pen->onFinishedCallback = [this] { terminate_ = Terminate(); };
    co_await pen->Initialize();
    PlaceStartSymbol();
}

void DrawStep::PlaceStartSymbol() {
    if (!startSymbol) return;
    LevelManager* level = LevelManager::Instance();
    if (!level || pen->Paths().empty()) {
        startSymbol->SetColorIndex(-1);
        return;
    }
    const glm::vec3 start = pen->Paths().front()->Object().transform.Position();
    startSymbol->GetTransform().SetPosition({start.x, start.y, 0.f});
    startSymbol->SetColorIndex(ColourNear(level->LevelDetail(), {start.x, start.y}));
}

void DrawStep::AutoRun() {
    StepBase::AutoRun();
    if (LevelManager* level = LevelManager::Instance()) level->ShowProjection();
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(true);
    auto& touch = Engine::Touch::Of(GetRuntime());
    if (touchId_ == 0)
        touchId_ = touch.fingerDown.Subscribe([this](Engine::Finger& f) { OnUserTouchedScreen(f); }, LifeToken());
}

void DrawStep::OnUserTouchedScreen(Engine::Finger&) {
    Engine::Touch::Of(GetRuntime()).fingerDown.Unsubscribe(touchId_);
    touchId_ = 0;
    pen->ShowStartPoint();
    if (UI::Hud* hud = UI::CurrentHud()) {
        hud->ShowTapAndHold(false);
        if (hud->StepProgressBar()) hud->StepProgressBar()->CleanUp();
    }
}

void DrawStep::ShowOutline() {
    LevelManager* level = LevelManager::Instance();
    if (level && level->WoodFrame() && level->WoodFrame()->Burlap()) level->WoodFrame()->Burlap()->Clear();
    if (level) level->ShowPerfectOutline();
}

void DrawStep::RestoreFinished() { ShowOutline(); }

Engine::Task<> DrawStep::WillTerminate() {
    ShowOutline();
    LevelManager* level = LevelManager::Instance();
    co_await Engine::Seconds(1.0);
    if (level && level->WorldSpaceUi()) level->WorldSpaceUi()->LikeIt();
    co_await StepBase::WillTerminate();
}

void DrawStep::OnDestroy() {
    if (touchId_ != 0) Engine::Touch::Of(GetRuntime()).fingerDown.Unsubscribe(touchId_);
    touchId_ = 0;
}

}  // namespace Kesto::Steps
