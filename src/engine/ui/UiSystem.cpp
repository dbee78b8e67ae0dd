/*
 * Lays out the UI trees, gathers their quads into a draw list and routes finger events to buttons
 * and scroll views. Drawing (Walk) and hit testing (HitWalk) both start from RootState and go down
 * through Enter, so touches are judged by the same matrices, clips and groups as the picture.
 * After an update the full pass runs if the draw list was read since the last one; otherwise it is
 * marked stale and built on demand. One press at a time is kept in press_ from Down to Up, with
 * life tokens guarding its pointers because handlers may destroy objects.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include "engine/core/SceneObject.h"
#include "engine/input/Touch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiGraphic.h"

#ifndef KESTO_FONT_PATH
#define KESTO_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef KESTO_FONT_BOLD_PATH
#define KESTO_FONT_BOLD_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace Engine {

namespace {

// The axis-aligned box round the four transformed corners. For a rotated rectangle it is larger
// than the shape itself: a 100x100 square turned by 45 degrees gives a box about 141 wide, and a
// rotated scroll view clips to that box.
UiRect Bounds(const glm::mat3& m, const UiRect& r) {
    const glm::vec2 p[4] = {UiApply(m, r.min), UiApply(m, {r.max.x, r.min.y}), UiApply(m, r.max),
                            UiApply(m, {r.min.x, r.max.y})};
    UiRect b{p[0], p[0]};
    for (int i = 1; i < 4; ++i) {
        b.min = glm::min(b.min, p[i]);
        b.max = glm::max(b.max, p[i]);
    }
    return b;
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
    // The touch layer reads the raw events and hands each to the UI before its finger events.
    Touch& touch = Touch::Of(runtime_);
    touch.SetOverUiTest([this](glm::vec2 screen) { return IsOverUi(screen); });
    touch.SetUiHandler([this](const PointerEvent& e, const Finger& finger) {
        PointerEvent mapped = e;
        // The index from the touch layer replaces the event's own finger value, and HandlePointer
        // compares it to tie a press to one finger.
        mapped.finger = finger.index;
        HandlePointer(mapped);
    });
    hooks_.push_back(runtime_.AddHook(FramePhase::AfterUpdate, [this] { AfterUpdate(); }));
}

// The hooks and both touch callbacks capture this, so they must be taken back before the object
// goes. The touch service may be gone already, hence the lookup and test.
UiSystem::~UiSystem() {
    for (auto id : hooks_) runtime_.RemoveHook(id);
    if (Touch* touch = runtime_.FindService<Touch>()) {
        touch->SetOverUiTest(nullptr);
        touch->SetUiHandler(nullptr);
    }
}

// A face is loaded on first use, so a UI without bold text does not read the bold file.
UiFont& UiSystem::Font(bool bold) {
    auto& slot = bold ? bold_ : regular_;
    if (!slot) slot = std::make_unique<UiFont>(bold ? KESTO_FONT_BOLD_PATH : KESTO_FONT_PATH);
    return *slot;
}

void UiSystem::Register(UiCanvas* canvas) {
    // A canvas listed twice would be drawn twice, so a repeated registration is ignored.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::Unregister(UiCanvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UiSystem::Register(GridLayout* grid) {
    if (std::find(grids_.begin(), grids_.end(), grid) == grids_.end()) grids_.push_back(grid);
}

void UiSystem::Unregister(GridLayout* grid) { grids_.erase(std::remove(grids_.begin(), grids_.end(), grid), grids_.end()); }

void UiSystem::Rebuild() {
    Pass();
    drawListStale_ = false;
}

// Reading the list also asks for the next one: the next AfterUpdate then builds it ahead of time.
// If nobody reads that one, the update after it falls back to placing grids.
const UiDrawList& UiSystem::DrawList() {
    drawListRead_ = true;
    if (drawListStale_) Rebuild();
    return drawList_;
}

const UiDrawList* UiSystem::DrawListOf(Runtime& runtime) {
    UiSystem* ui = runtime.FindService<UiSystem>();
    return ui ? &ui->DrawList() : nullptr;
}

void UiSystem::AfterUpdate() {
    if (drawListRead_) {
        drawListRead_ = false;
        Rebuild();
        return;
    }
    // Nobody draws: only the grids, whose children's places are read between frames too.
    // A grid places only its own children, so their order does not matter.
    drawListStale_ = true;
    // The full pass applies grids while walking the tree; here they are applied straight from the
    // registered list.
    for (GridLayout* grid : grids_)
        if (!grid->Object().IsDestroyed()) grid->Apply();
}

void UiSystem::SortCanvases() {
    sorted_.clear();
    for (UiCanvas* c : canvases_)
        if (c->IsActiveAndEnabled() && c->IsRoot()) sorted_.push_back(c);
    // Sequences are unique, so this is a total order and std::sort needs no buffer.
    std::sort(sorted_.begin(), sorted_.end(), [](const UiCanvas* a, const UiCanvas* b) {
        if (a->IsScreenOverlay() != b->IsScreenOverlay()) return !a->IsScreenOverlay();
        if (a->Order() != b->Order()) return a->Order() < b->Order();
        return a->Sequence() < b->Sequence();
    });
}

UiSystem::NodeState UiSystem::RootState(const UiCanvas& canvas) const {
    const bool world = !canvas.IsScreenOverlay();
    NodeState root;
    root.matrix = canvas.RootMatrix();
    if (world) {
        auto* rect = canvas.Object().GetComponent<LayoutRect>();
        // Against an empty parent rectangle the anchors span nothing, so the size comes from the
        // size delta alone.
        root.rect = rect ? rect->ComputeRect(UiRect{}) : UiRect{};
    } else {
        root.rect = {{0.f, 0.f}, canvas.Size()};
    }
    root.clip = UiRect::Unbounded();
    root.alpha = 1.f;
    root.pixelsPerUnit = canvas.ScaleFactor();
    root.blocks = !world;   // world overlays are not touched through the UI
    root.interactable = true;
    return root;
}

void UiSystem::Pass() {
    SortCanvases();
    const Screen& screen = runtime_.GetScreen();
    drawList_.Clear({static_cast<float>(screen.width), static_cast<float>(screen.height)});
    for (UiCanvas* canvas : sorted_) {
        const bool world = !canvas->IsScreenOverlay();
        drawList_.BeginLayer(world ? UiLayer::Space::World : UiLayer::Space::Screen, canvas->LayerWorld(), canvas->Order());
        Walk(canvas->Object(), RootState(*canvas), true);
    }
    drawList_.EndLayer();
}

// Collects the object's UI components and works out its state from the parent's. False means the
// object is inactive or destroyed, and the callers then skip its whole subtree. For a kind that is
// kept once, the first match wins.
bool UiSystem::Enter(SceneObject& object, const NodeState& parent, bool isRoot, Node& node) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return false;
    node.rect = nullptr;
    node.group = nullptr;
    node.scroll = nullptr;
    node.grid = nullptr;
    node.graphicCount = 0;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        UiElement* e = AsElement(c.get());
        if (!e) continue;
        switch (e->Kind()) {
            // A LayoutRect counts even when disabled, so switching it off does not move the
            // object; the other kinds gathered here must be enabled.
            case UiKind::Rect: if (!node.rect) node.rect = static_cast<LayoutRect*>(e); break;
            case UiKind::Group: if (!node.group && e->Enabled()) node.group = static_cast<CanvasGroup*>(e); break;
            case UiKind::Scroll: if (!node.scroll && e->Enabled()) node.scroll = static_cast<ScrollView*>(e); break;
            case UiKind::Grid: if (!node.grid && e->Enabled()) node.grid = static_cast<GridLayout*>(e); break;
            case UiKind::Graphic:
                // At most four graphics are taken; further ones on the same object are neither
                // drawn nor touched.
                if (node.graphicCount < 4 && e->Enabled()) node.graphics[node.graphicCount++] = static_cast<UiGraphic*>(e);
                break;
            default: break;
        }
    }
    NodeState& s = node.state;
    s = parent;
    // The root's matrix and rectangle already come from RootState; applying its LayoutRect here
    // would place it twice.
    if (!isRoot) {
        if (node.rect) {
            s.matrix = parent.matrix * node.rect->ComputeLocalMatrix(parent.rect);
            s.rect = node.rect->ComputeRect(parent.rect);
        } else {
            // Without a LayoutRect the object moves its subtree but keeps the parent's rectangle,
            // so its children are laid out against that.
            s.matrix = parent.matrix * UiTransformMatrix(object);
        }
    }
    // Alpha multiplies down the tree (0.5 inside 0.5 gives 0.25), while the two flags can only be
    // turned off: a group cannot re-enable what one above it disabled.
    if (node.group) {
        s.alpha *= node.group->Alpha();
        s.interactable = s.interactable && node.group->Interactable();
        s.blocks = s.blocks && node.group->BlocksTouches();
    }
    // Intersecting means a nested scroll view can narrow the outer clip but not widen it. The
    // scroll view's own graphics are clipped as well.
    if (node.scroll) s.clip = s.clip.Intersect(Bounds(s.matrix, s.rect));
    return true;
}

void UiSystem::Walk(SceneObject& object, const NodeState& parent, bool isRoot) {
    Node node;
    if (!Enter(object, parent, isRoot, node)) return;
    const NodeState& s = node.state;
    for (int i = 0; i < node.graphicCount; ++i) {
        UiEmitContext ctx;
        ctx.matrix = s.matrix;
        ctx.rect = s.rect;
        ctx.clip = s.clip;
        ctx.alpha = s.alpha;
        ctx.pixelsPerUnit = s.pixelsPerUnit;
        ctx.system = this;
        node.graphics[i]->Emit(drawList_, ctx);
    }
    // This must come after the object's own state is known and before the children are walked,
    // because Enter reads the places the grid gives them.
    if (node.grid) node.grid->Apply();
    for (size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), s, false);
}

// Top-most first: later children are drawn over earlier ones and over their parent, so the
// walk goes through the children from the last, then the object's own graphics, and stops at
// the first that catches the point. A subtree whose clip leaves the point out, or that lets
// touches through, cannot catch it.
bool UiSystem::HitWalk(SceneObject& object, const NodeState& parent, bool isRoot, glm::vec2 screen) {
    Node node;
    if (!Enter(object, parent, isRoot, node)) return false;
    const NodeState& s = node.state;
    if (!s.blocks || !s.clip.Contains(screen)) return false;
    // Touches can arrive before the next pass has placed the children, so the grid is applied here
    // too.
    if (node.grid) node.grid->Apply();
    for (size_t i = object.ChildCount(); i-- > 0;)
        if (HitWalk(*object.Child(i), s, false, screen)) return true;
    for (int i = node.graphicCount; i-- > 0;) {
        UiGraphic* g = node.graphics[i];
        // A matrix scaled to nothing has no inverse, and such a graphic covers no area to touch.
        if (!g->RaycastTarget() || std::abs(glm::determinant(s.matrix)) <= 1e-12f) continue;
        const glm::mat3 inverse = glm::inverse(s.matrix);
        // The point is taken into the graphic's own space, so a rotated graphic is tested by its
        // true shape and not by its bounding box.
        if (!s.rect.Contains(UiApply(inverse, screen))) continue;
        // A graphic in a non-interactable group still catches the point and shields what lies
        // below; the flag merely keeps its button from reacting. The next hit overwrites hit_, so
        // a returned pointer is good until then.
        hit_ = {g, s.interactable};
        return true;
    }
    return false;
}

// Whether a type is a UiElement is the same for all its instances, so dynamic_cast runs once per
// concrete type and the answer is looked up afterwards. The typeid of a reference gives the
// object's actual type.
UiElement* UiSystem::AsElement(Component* component) {
    Component& c = *component;
    auto [it, added] = elementTypes_.try_emplace(&typeid(c), false);
    if (added) it->second = dynamic_cast<UiElement*>(component) != nullptr;
    return it->second ? static_cast<UiElement*>(component) : nullptr;
}

const UiSystem::Hit* UiSystem::TopHit(glm::vec2 screen) {
    SortCanvases();
    for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it)
        if ((*it)->IsScreenOverlay() && HitWalk((*it)->Object(), RootState(**it), true, screen)) return &hit_;
    return nullptr;
}

UiGraphic* UiSystem::GraphicAt(glm::vec2 screen) {
    const Hit* h = TopHit(screen);
    return h ? h->graphic : nullptr;
}

// The nearest button at or above the graphic wins even when it is not usable, so a disabled button
// does not pass its tap to an outer one.
UiButton* UiSystem::ButtonFor(const Hit* hit) const {
    if (!hit) return nullptr;
    for (SceneObject* o = &hit->graphic->Object(); o; o = o->Parent())
        if (auto* b = o->GetComponent<UiButton>()) return b;
    return nullptr;
}

void UiSystem::ResetPress() {
    if (!press_.buttonLife.expired() && press_.button) press_.button->SetPressed(false);
    press_ = Press{};
}

void UiSystem::DragTo(glm::vec2 screen) {
    ScrollView* scroll = press_.scrollLife.expired() ? nullptr : press_.scroll;
    if (!scroll) return;
    auto* viewRect = scroll->Object().GetComponent<LayoutRect>();
    const glm::mat3 m = viewRect ? viewRect->LayerMatrix() : glm::mat3(1.f);
    // Screen pixels to the viewport's own units (its overlay's scale, rotation and scale).
    const glm::mat2 linear(m[0][0], m[0][1], m[1][0], m[1][1]);
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return;
    const glm::mat2 inv = glm::inverse(linear);
    if (!press_.dragging) {
        const glm::vec2 moved = inv * (screen - press_.start);
        // Only axes the view scrolls along count: on a vertical list a move of (30, 5) measures 5,
        // so a sideways slip does not cancel a tap.
        const float dist = std::max(scroll->Vertical() ? std::abs(moved.y) : 0.f,
                                    scroll->Horizontal() ? std::abs(moved.x) : 0.f);
        if (dist <= dragThreshold_) return;
        press_.dragging = true;
        scroll->BeginDrag();
        // From here on the press is a drag, not a tap.
        if (press_.button && !press_.buttonLife.expired()) press_.button->SetPressed(false);
        press_.button = nullptr;
        press_.buttonLife.reset();
        // Going back to the start makes the first scroll step include the distance spent reaching
        // the threshold.
        press_.last = press_.start;
    }
    const glm::vec2 delta = inv * (screen - press_.last);
    scroll->ScrollBy(delta);
    // The floor keeps the divisions below finite when a frame has no duration.
    const float dt = std::max(runtime_.DeltaTime(), 1e-4f);
    const long frame = runtime_.FrameCount();
    // The first move of a frame is blended in at 80 percent: 100 followed by 200 gives 180.
    // Further moves in that frame add their share, since they are divided by the same frame time:
    // one worth 50 makes it 230.
    press_.velocity = press_.lastMoveFrame == frame ? press_.velocity + delta / dt
                                                    : glm::mix(press_.velocity, delta / dt, 0.8f);
    press_.lastMoveFrame = frame;
    press_.last = screen;
}

bool UiSystem::HandlePointer(const PointerEvent& e) {
    switch (e.kind) {
        case PointerEvent::Kind::Down: {
            // A second finger is turned away while the first is down.
            if (press_.down && press_.finger != e.finger) return false;
            ResetPress();
            press_.down = true;
            press_.finger = e.finger;
            press_.start = press_.last = e.position;
            const Hit* h = TopHit(e.position);
            press_.onUi = h != nullptr;
            if (!h) return false;
            if (UiButton* b = ButtonFor(h)) {
                press_.button = b;
                press_.buttonLife = b->LifeToken();
                press_.buttonInteractable = h->interactable;
                if (b->IsUsable() && h->interactable) {
                    b->SetPressed(true);
                    b->OnPress().Fire();
                }
            }
            for (SceneObject* o = &h->graphic->Object(); o; o = o->Parent())
                if (auto* sv = o->GetComponent<ScrollView>(); sv && sv->IsActiveAndEnabled()) {
                    press_.scroll = sv;
                    press_.scrollLife = sv->LifeToken();
                    sv->StopMovement();   // a finger on a sliding list holds it
                    break;
                }
            return true;
        }
        case PointerEvent::Kind::Move: {
            if (!press_.down || press_.finger != e.finger) return false;
            // Runs before the button is looked at, because starting a drag drops the button from
            // the press.
            if (press_.scroll) DragTo(e.position);
            if (press_.button && !press_.buttonLife.expired()) {
                const Hit* h = TopHit(e.position);
                // Sliding off the button releases it and sliding back presses it again. The left
                // comparison also guards h: without a hit ButtonFor gives null, which cannot equal
                // the live button.
                press_.button->SetPressed(ButtonFor(h) == press_.button && h->interactable && press_.button->IsUsable());
            }
            press_.last = press_.dragging ? press_.last : e.position;
            return press_.onUi;
        }
        case PointerEvent::Kind::Up: {
            if (!press_.down || press_.finger != e.finger) return false;
            if (press_.scroll) DragTo(e.position);
            // Saved because ResetPress clears it before the return.
            const bool onUi = press_.onUi;
            if (press_.dragging) {
                if (!press_.scrollLife.expired()) {
                    const bool recent = runtime_.FrameCount() - press_.lastMoveFrame <= 1;
                    press_.scroll->EndDrag(recent ? press_.velocity : glm::vec2(0.f));
                }
            } else if (press_.button && !press_.buttonLife.expired()) {
                UiButton* b = press_.button;
                const Hit* h = TopHit(e.position);
                const bool over = ButtonFor(h) == b && h->interactable;
                b->SetPressed(false);
                press_.button = nullptr;
                // The press is cleared before the click fires, so a handler that destroys the
                // button or changes the UI leaves nothing here to tidy up. The hit is likewise
                // evaluated beforehand.
                ResetPress();
                if (over && b->IsUsable()) b->Click();
                return onUi;
            }
            ResetPress();
            return onUi;
        }
    }
    return false;
}

}  // namespace Engine
