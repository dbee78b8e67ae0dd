/*
 * Guides the player through tracing the outline with the marker and then swaps the ink for the
 * perfect outline. Initialize connects the pen's finish to the step's and places the start symbol,
 * for which LookAround samples the level's picture. AutoRun shows the projection and waits for a
 * touch before the pen's start point appears. ShowOutline gives the end state both to a traced
 * step and to a restored one.
 */
#include "game/level/steps/DrawStep.h"

#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/async/Scheduler.h"
#include "game/level/LevelManager.h"

namespace Kesto::Steps {

namespace {

// How far inside the edge the start's symbol lies, in cloth units.
constexpr float kStartSymbolInset = 0.45f;

struct RugNear {
    glm::vec2 at{0.f};   // where the symbol goes
    int color = -1;      // the level colour there; -1: the picture shows nothing near
};

// From a point of the outline, a little way into the rug (towards the middle of the yarn within
// half a unit), and the level colour nearest to the picture's yarn there. The picture covers
// the projector's square.
RugNear LookAround(const MasterData::LevelDetail& level, glm::vec2 point) {
    // Without a picture, texels or level colours there is nothing to match, and the default result
    // carries colour -1.
    const Engine::TexturePtr picture = level.AlbedoTexture();
    if (!picture || picture->Empty() || level.Colors().empty()) return {};
    const float side = 2.f * level.ProjectorRadius();
    const int w = picture->Width(), h = picture->Height();
    // Cloth units, centred on 0, become texels counted from the picture's corner. With a projector
    // radius of 8 the side is 16, so x = 4 in a 512-wide picture gives (4/16 + 0.5) * 512 = 384.
    const glm::vec2 texel = (point / side + 0.5f) * glm::vec2(w, h);
    // Half a cloth unit in texels, rounded up: 0.5 / 16 * 512 = 16 in the same example.
    const int reach = static_cast<int>(std::ceil(0.5f / side * w));
    float best = std::numeric_limits<float>::max();
    glm::u8vec4 found{0};
    glm::vec2 sum{0.f};
    int count = 0;
    for (int y = static_cast<int>(texel.y) - reach; y <= static_cast<int>(texel.y) + reach; ++y)
        for (int x = static_cast<int>(texel.x) - reach; x <= static_cast<int>(texel.x) + reach; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const glm::u8vec4 c = picture->GetPixel(x, y);
            const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - texel;
            // Nearly opaque texels count as yarn, and the distance test cuts the scanned square
            // down to a disc.
            if (c.a < 250 || glm::dot(d, d) > float(reach * reach)) continue;
            // The offsets add up to a vector pointing to the side where most of the yarn lies,
            // which serves as the inward direction.
            sum += d;
            ++count;
            if (glm::dot(d, d) < best) {
                best = glm::dot(d, d);
                found = c;
            }
        }
    if (count == 0) return {point, -1};
    RugNear near{point, -1};
    // Yarn spread evenly around the point cancels out to zero, which cannot be normalized; the
    // symbol then stays on the outline with the colour of the nearest yarn texel.
    if (glm::dot(sum, sum) > 0.f) {
        const glm::vec2 inward = glm::normalize(sum);
        near.at = point + inward * kStartSymbolInset;
        const glm::ivec2 t(glm::floor(texel + inward * (kStartSymbolInset / side * float(w))));
        // The texel under the moved symbol takes precedence over the nearest one, provided it lies
        // inside the picture and is yarn.
        if (t.x >= 0 && t.y >= 0 && t.x < w && t.y < h && picture->GetPixel(t.x, t.y).a >= 250) found = picture->GetPixel(t.x, t.y);
    }
    float nearestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < level.Colors().size(); ++i) {
        // Level colours run from 0 to 1 and texels from 0 to 255, hence the scaling. Alpha is left
        // out, and on a tie the lower index wins.
        const glm::vec3 d = glm::vec3(level.Colors()[i]) * 255.f - glm::vec3(found);
        if (glm::dot(d, d) < nearestDistance) {
            nearestDistance = glm::dot(d, d);
            near.color = static_cast<int>(i);
        }
    }
    return near;
}

}  // namespace

Engine::Task<> DrawStep::Initialize() {
    if (!pen) throw std::logic_error("draw step without a marker");
    // Set before the pen is initialized, so the callback is in place as soon as the pen can be
    // used. The symbol comes after the wait because it reads the pen's paths.
    pen->onFinishedCallback = [this] { Finish(); };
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
    const RugNear near = LookAround(level->LevelDetail(), {start.x, start.y});
    startSymbol->GetTransform().SetPosition({near.at.x, near.at.y, 0.f});
    startSymbol->SetColorIndex(near.color);
}

void DrawStep::AutoRun() {
    StepBase::AutoRun();
    if (LevelManager* level = LevelManager::Instance()) level->ShowProjection();
    ShowTapAndHold(true);
    AwaitFirstTouch([this] { OnUserTouchedScreen(); });
}

void DrawStep::OnUserTouchedScreen() {
    pen->ShowStartPoint();
    ShowTapAndHold(false);
    ResetProgress();
}

void DrawStep::ShowOutline() {
    if (WoodFrame* frame = Frame(); frame && frame->Burlap()) frame->Burlap()->Clear();
    if (LevelManager* level = LevelManager::Instance()) level->ShowPerfectOutline();
}

void DrawStep::RestoreFinished() { ShowOutline(); }

Engine::Task<> DrawStep::WillTerminate() {
    ShowOutline();
    // Leaves the finished outline on view for a second before the celebration.
    co_await Engine::Seconds(1.0);
    LikeIt();
    co_await StepBase::WillTerminate();
}

}  // namespace Kesto::Steps
