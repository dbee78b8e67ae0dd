#pragma once
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

// The input switches the game sets.
struct InputSettings {
    bool multiTouchEnabled = true;
};

// A raw pointer event from the platform: screen pixels, origin bottom-left, y up.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int finger = 0;
    glm::vec2 position{0.f};
};

// Raw events queued by the platform (window, script, test harness) for the input phase.
class PointerInput {
public:
    void Push(const PointerEvent& e) {
        events_.push_back(e);
        ++pushed_;
    }
    void Down(glm::vec2 p, int finger = 0) { Push({PointerEvent::Kind::Down, finger, p}); }
    void Move(glm::vec2 p, int finger = 0) { Push({PointerEvent::Kind::Move, finger, p}); }
    void Up(glm::vec2 p, int finger = 0) { Push({PointerEvent::Kind::Up, finger, p}); }
    // Hands this frame's events to the input layer.
    std::vector<PointerEvent> Take() {
        std::vector<PointerEvent> out;
        out.swap(events_);
        return out;
    }
    bool Pending() const { return !events_.empty(); }
    // This frame's events so far, not taken.
    const std::vector<PointerEvent>& PendingEvents() const { return events_; }
    // Events ever pushed: moves whenever a finger did something, taken or not.
    unsigned long Pushed() const { return pushed_; }

private:
    std::vector<PointerEvent> events_;
    unsigned long pushed_ = 0;
};

// Screen size in pixels and the safe area (the full screen on the desktop).
struct Screen {
    int width = 1080;
    int height = 1920;
    glm::vec2 safeMin{0.f, 0.f};   // pixels
    glm::vec2 safeMax{1080.f, 1920.f};
    void Resize(int w, int h) {
        width = w;
        height = h;
        safeMin = {0.f, 0.f};
        safeMax = {static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace Engine
