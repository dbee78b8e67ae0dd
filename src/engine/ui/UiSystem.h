#pragma once
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

class UiCanvas;
class UiGraphic;
class UiButton;
class ScrollView;
class GridLayout;
class LayoutRect;
class CanvasGroup;
class UiFont;
class SceneObject;
class Component;
class UiElement;

// The UI service (runtime.Service<UiSystem>(), made by the first canvas): keeps the active
// canvases, lays them out and builds the draw list once per frame in the after-update phase
// (after the components' after-update calls, before rendering) while somebody reads it (a
// renderer does every frame; headless, nobody does), answers the touch layer's
// "is this point over the UI", and turns the frame's pointer events, which the touch layer
// hands over one by one in the input phase, into presses, clicks and scroll drags.
//
// Fingers: only one finger drives the UI at a time (the first one down). A press goes to the
// top-most graphic that catches touches under it (later in the hierarchy is on top; screen
// overlays by their order); its nearest button above or on it is pressed and its nearest
// scroll view drags. World-space overlays are drawn but never catch touches.
class UiSystem {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // This frame's quads (valid from the after-update phase to the next one). Reading it keeps
    // it built in the next after-update; when the last one skipped it, it is built here.
    const UiDrawList& DrawList();
    // The draw list of runtime's UI service, or nullptr while the scene has no UI: what the
    // platform hands its renderer (Renderer::SetUiSource).
    static const UiDrawList* DrawListOf(Runtime& runtime);
    // Lays out every canvas and rebuilds the draw list now.
    void Rebuild();

    // The top-most active graphic that catches touches at a screen point (pixels, origin
    // bottom-left), or nullptr.
    UiGraphic* GraphicAt(glm::vec2 screen);
    bool IsOverUi(glm::vec2 screen) { return GraphicAt(screen) != nullptr; }

    // Feeds one pointer event; the touch layer (Engine::Touch) calls it for every raw event
    // before that event's finger-down/up fires. Returns true when the event belongs to a press
    // that began over the UI.
    bool HandlePointer(const PointerEvent& e);

    // Movement (canvas units of the scroll view's overlay) past which a press becomes a drag.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float units) { dragThreshold_ = units; }

    UiFont& Font(bool bold);

    // By the canvases.
    void Register(UiCanvas* canvas);
    void Unregister(UiCanvas* canvas);
    // By the grids: the ones that are live are applied every frame, drawn or not.
    void Register(GridLayout* grid);
    void Unregister(GridLayout* grid);
    long NextSequence() { return ++sequence_; }

private:
    struct Hit {
        UiGraphic* graphic;
        bool interactable;
    };
    struct NodeState {
        glm::mat3 matrix;
        UiRect rect;
        UiRect clip;
        float alpha;
        float pixelsPerUnit;
        bool blocks;
        bool interactable;
    };
    // One object's UI components and its state for its children.
    struct Node {
        LayoutRect* rect;
        CanvasGroup* group;
        ScrollView* scroll;
        GridLayout* grid;
        UiGraphic* graphics[4];
        int graphicCount;
        NodeState state;
    };
    void AfterUpdate();
    void SortCanvases();
    NodeState RootState(const UiCanvas& canvas) const;
    void Pass();
    // False when the object is inactive or destroyed (then it and its subtree are skipped).
    bool Enter(SceneObject& object, const NodeState& parent, bool isRoot, Node& node);
    void Walk(SceneObject& object, const NodeState& parent, bool isRoot);
    bool HitWalk(SceneObject& object, const NodeState& parent, bool isRoot, glm::vec2 screen);
    UiElement* AsElement(Component* component);
    const Hit* TopHit(glm::vec2 screen);
    UiButton* ButtonFor(const Hit* hit) const;
    void DragTo(glm::vec2 screen);
    void ResetPress();

    Runtime& runtime_;
    std::vector<Runtime::HookId> hooks_;
    std::vector<UiCanvas*> canvases_;
    std::vector<UiCanvas*> sorted_;
    std::vector<GridLayout*> grids_;
    // Per dynamic type, whether it is a UI element: learnt with one cast per type, not one
    // per component and visit.
    std::unordered_map<const std::type_info*, bool> elementTypes_;
    UiDrawList drawList_;
    bool drawListRead_ = false;   // read since the last after-update
    bool drawListStale_ = false;  // the last after-update skipped it
    Hit hit_{};   // the last TopHit's answer
    float dragThreshold_ = 20.f;
    long sequence_ = 0;
    std::unique_ptr<UiFont> regular_;
    std::unique_ptr<UiFont> bold_;

    // The finger that drives the UI.
    struct Press {
        bool down = false;
        int finger = 0;
        bool onUi = false;
        glm::vec2 start{0.f};
        glm::vec2 last{0.f};
        UiButton* button = nullptr;
        std::weak_ptr<void> buttonLife;
        bool buttonInteractable = false;
        ScrollView* scroll = nullptr;
        std::weak_ptr<void> scrollLife;
        bool dragging = false;
        glm::vec2 velocity{0.f};   // canvas units per second
        long lastMoveFrame = 0;
    } press_;
};

}  // namespace Engine
