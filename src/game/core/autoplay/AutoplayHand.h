#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Runtime;
class SceneManager;
class SceneObject;
}  // namespace Engine

namespace Kesto {

// The autoplayer's finger and eyes. The finger is finger 0 of the runtime's pointer queue, in
// screen pixels (origin bottom-left); a tap goes down in one frame and up a few frames later, as
// a real one does. The eyes answer only what is on the screen: where a visible control or a
// visible 3D object is, and whether a control would take a touch at its centre.
class AutoplayHand {
public:
    explicit AutoplayHand(Engine::Runtime& runtime) : runtime_(runtime) {}

    // Call once per frame before acting: finishes a tap whose release is due.
    void Step();

    bool IsDown() const { return down_; }
    glm::vec2 Position() const { return position_; }
    // A tap (down, then up after `holdFrames`) is under way; the finger takes no other command.
    bool Busy() const { return tapFramesLeft_ > 0; }

    // Puts the finger down at p, or moves it there when it is already down.
    void Hold(glm::vec2 p);
    // Moves a finger that is down; does nothing when it is up.
    void MoveTo(glm::vec2 p);
    // Lifts the finger where it is.
    void Release();
    // Starts a tap at p; false (and nothing done) while a tap or a hold is under way.
    bool Tap(glm::vec2 p, int holdFrames = 2);

    // Screen geometry.
    glm::vec2 ScreenSize() const;
    // A point of the screen given as fractions of its width and height.
    glm::vec2 ScreenPoint(float fx, float fy) const;

    // The screen centre of the active UI object named `name` (first match, depth first) when a
    // touch there would land on it or on something inside it; nothing when it is hidden, off
    // screen or covered by another control.
    std::optional<glm::vec2> TappableUi(const std::string& name) const;
    // The same for an object already found.
    std::optional<glm::vec2> TappableUi(const Engine::SceneObject& object) const;
    // Where a world position shows on the screen, when it is in front of the camera and inside
    // the screen.
    std::optional<glm::vec2> OnScreen(glm::vec3 world) const;
    // The active scene object named `name` that a player would see (active in the hierarchy).
    // Once found, the eye remembers where the object is for as long as it lasts in this scene,
    // so a frame does not search the whole tree for every thing it looks at.
    Engine::SceneObject* Visible(const std::string& name) const;

private:
    Engine::SceneManager& Scenes() const;
    // The first object by that name (visible or not), remembered while it lives in this scene.
    Engine::SceneObject* Remembered(const std::string& name) const;

    struct Seen {
        Engine::SceneObject* object = nullptr;
        std::weak_ptr<void> life;
    };
    mutable std::unordered_map<std::string, Seen> seen_;
    mutable int seenInLoad_ = -1;

    Engine::Runtime& runtime_;
    bool down_ = false;
    glm::vec2 position_{0.f};
    int tapFramesLeft_ = 0;
};

}  // namespace Kesto
