/*
 * Feeds a simulated finger into the runtime's pointer queue and works out where named objects can
 * be seen or touched. Hold, MoveTo and Release keep the down flag and position in step with the
 * events sent, while Tap starts a press that later Step calls lift. Lookups by name pass through
 * Remembered's cache, then Visible's activity check, and TappableUi adds the test of whether a
 * touch would land.
 */
#include "game/core/autoplay/AutoplayHand.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSystem.h"

namespace Kesto {

Engine::SceneManager& AutoplayHand::Scenes() const { return runtime_.Scenes(); }

// Counts a tap down to its release. With holdFrames 2, the first Step after the tap leaves 1 and
// the second reaches 0 and lifts the finger. A plain Hold leaves the counter at 0, so it is not
// lifted here.
void AutoplayHand::Step() {
    if (tapFramesLeft_ > 0 && --tapFramesLeft_ == 0) Release();
}

void AutoplayHand::Hold(glm::vec2 p) {
    if (down_) {
        MoveTo(p);
        return;
    }
    runtime_.Pointer().Down(p);
    down_ = true;
    position_ = p;
}

void AutoplayHand::MoveTo(glm::vec2 p) {
    // An unchanged position sends no event, so calling Hold every frame with the same point queues
    // a single press.
    if (!down_ || p == position_) return;
    runtime_.Pointer().Move(p);
    position_ = p;
}

void AutoplayHand::Release() {
    if (!down_) return;
    runtime_.Pointer().Up(position_);
    down_ = false;
    // Clearing the counter matters when a tap is cut short: a leftover count would make Step lift
    // the next hold.
    tapFramesLeft_ = 0;
}

bool AutoplayHand::Tap(glm::vec2 p, int holdFrames) {
    if (down_ || Busy()) return false;
    Hold(p);
    // At least one frame is kept, because a count of 0 would leave the finger down with no release
    // due.
    tapFramesLeft_ = holdFrames < 1 ? 1 : holdFrames;
    return true;
}

glm::vec2 AutoplayHand::ScreenSize() const {
    const Engine::Screen& s = runtime_.GetScreen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// On a 1080 by 1920 screen, (0.5, 0.45) gives (540, 864).
glm::vec2 AutoplayHand::ScreenPoint(float fx, float fy) const { return ScreenSize() * glm::vec2(fx, fy); }

Engine::SceneObject* AutoplayHand::Remembered(const std::string& name) const {
    Engine::SceneManager& scenes = Scenes();
    // A changed load count means the scene was loaded again, so everything cached from the
    // previous load is dropped.
    if (scenes.LoadCount() != seenInLoad_) {
        seen_.clear();
        seenInLoad_ = scenes.LoadCount();
    }
    if (auto it = seen_.find(name); it != seen_.end()) {
        const Seen& s = it->second;
        // The life token is tested first, since the raw pointer may be read only while the object
        // exists. The name is compared too, so a renamed object is searched for afresh.
        if (!s.life.expired() && !s.object->IsDestroyed() && s.object->Name() == name) return s.object;
        seen_.erase(it);
    }
    // Not found is not remembered: the thing may appear later.
    Engine::SceneObject* o = scenes.Find(name);
    if (o && !o->IsDestroyed()) seen_[name] = {o, o->LifeToken()};
    return o;
}

Engine::SceneObject* AutoplayHand::Visible(const std::string& name) const {
    Engine::SceneObject* o = Remembered(name);
    return o && o->ActiveInHierarchy() && !o->IsDestroyed() ? o : nullptr;
}

std::optional<glm::vec2> AutoplayHand::TappableUi(const std::string& name) const {
    Engine::SceneObject* o = Visible(name);
    if (!o) return std::nullopt;
    return TappableUi(*o);
}

std::optional<glm::vec2> AutoplayHand::TappableUi(const Engine::SceneObject& object) const {
    if (!object.ActiveInHierarchy()) return std::nullopt;
    auto* rect = object.GetComponent<Engine::LayoutRect>();
    if (!rect) return std::nullopt;
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 are diagonal opposites: (100, 200) and (300, 260) give the centre (200,
    // 230).
    glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    // A world-space overlay's corners are world positions: the eye sees them through the camera.
    const Engine::UiCanvas* root = nullptr;
    // The walk does not stop at the first match, so the outermost root canvas decides how the
    // corners are read.
    for (const Engine::SceneObject* p = &object; p; p = p->Parent())
        if (auto* c = p->GetComponent<Engine::UiCanvas>(); c && c->IsRoot()) root = c;
    if (root && !root->IsScreenOverlay()) {
        auto seen = OnScreen((corners[0] + corners[2]) * 0.5f);
        if (!seen) return std::nullopt;
        return seen;   // world overlays never catch touches; being on screen is all there is
    }
    const glm::vec2 size = ScreenSize();
    if (centre.x < 0.f || centre.y < 0.f || centre.x > size.x || centre.y > size.y) return std::nullopt;
    // Only what a touch there would reach counts: the top graphic must be this object or inside it.
    Engine::UiGraphic* top = runtime_.Service<Engine::UiSystem>().GraphicAt(centre);
    // Climbing from the top graphic lets a label or icon inside a button count as the button
    // itself, while a graphic from elsewhere means the control is covered.
    for (const Engine::SceneObject* p = top ? &top->Object() : nullptr; p; p = p->Parent())
        if (p == &object) return centre;
    return std::nullopt;
}

std::optional<glm::vec2> AutoplayHand::OnScreen(glm::vec3 world) const {
    Engine::Camera* camera = Engine::Camera::Main(runtime_);
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    const glm::vec2 size = ScreenSize();
    // A depth of zero or less is not in front of the camera, so x and y alone could not be trusted
    // to mean visible.
    if (p.z <= 0.f || p.x < 0.f || p.y < 0.f || p.x > size.x || p.y > size.y) return std::nullopt;
    return glm::vec2(p);
}

}  // namespace Kesto
