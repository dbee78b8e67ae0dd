#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace Engine {

class Runtime;

// Scripted finger 0 for repeatable runs. One event per line:
//   <frame> down <x> <y>
//   <frame> move <x> <y>
//   <frame> up
// Frames count from 1 (the first frame ticked); coordinates are in the 1080 x 1920
// reference space, origin bottom-left, and are scaled to the screen when applied.
// Blank lines and lines starting with '#' are ignored.
class InputScript {
public:
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;

    struct Event {
        long frame = 0;
        enum class Kind { Down, Move, Up } kind = Kind::Down;
        glm::vec2 position{0.f};   // reference space; for Up the last known position
    };

    // Parses the text; on a bad line returns false and sets error to "line N: ...".
    bool Parse(const std::string& text, std::string& error);
    // Reads and parses a file; errors name the file.
    bool Load(const std::string& path, std::string& error);

    const std::vector<Event>& Events() const { return events_; }
    // Pushes this frame's events (frame = the number the runtime is about to tick)
    // into the runtime's pointer queue, in screen pixels.
    void Apply(long frame, Runtime& runtime);
    // The last frame that has an event (0 when empty).
    long LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

    // Recording: adds finger 0's events queued for `frame` (screen pixels on this screen),
    // in reference space; the other fingers are left out.
    void Record(long frame, const std::vector<PointerEvent>& events, const Screen& screen);
    // The events as script text, which Parse reads back to the same events.
    std::string Text() const;
    bool Save(const std::string& path, std::string& error) const;

private:
    std::vector<Event> events_;
    size_t next_ = 0;
};

}  // namespace Engine
