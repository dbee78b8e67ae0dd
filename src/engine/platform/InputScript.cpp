/*
 * Turns script text into a list of pointer events and replays them into the runtime's pointer
 * queue, or builds such a list from live input and writes it out as text. Positions are held in
 * reference space: Apply scales them to the screen and Record scales them back. Replay keeps a
 * cursor that only moves forward, so Apply expects rising frame numbers, and Parse is what rewinds
 * it.
 */
#include "engine/platform/InputScript.h"

#include <fstream>
#include <sstream>

#include "engine/core/Runtime.h"

namespace Engine {

bool InputScript::Parse(const std::string& text, std::string& error) {
    // Parsing replaces earlier events and rewinds the replay, even if the new text turns out to be
    // bad.
    events_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    glm::vec2 last{0.f};
    long lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + " (\"" + line + "\")";
            // A bad line drops the events already read, so a script is never half loaded.
            events_.clear();
            return false;
        };
        Event e;
        try {
            size_t used = 0;
            e.frame = std::stol(first, &used);
            // stol stops at the first character that is not part of the number: "12x" uses 2 of 3
            // characters and is refused here. Text without digits, or a number too big for long,
            // throws instead.
            if (used != first.size()) return fail("the frame must be a whole number");
        } catch (const std::exception&) {
            return fail("the frame must be a whole number");
        }
        if (e.frame < 1) return fail("frames count from 1");
        // Apply stops at the first event beyond its frame and LastFrame reads the final entry, so
        // both rely on this order. Several events may share a frame.
        if (e.frame < lastFrame) return fail("frames must not go backwards");
        std::string kind;
        if (!(words >> kind)) return fail("expected down, move or up");
        if (kind == "down" || kind == "move") {
            e.kind = kind == "down" ? Event::Kind::Down : Event::Kind::Move;
            if (!(words >> e.position.x >> e.position.y)) return fail("expected two coordinates");
            last = e.position;
        } else if (kind == "up") {
            e.kind = Event::Kind::Up;
            // An "up" line has no coordinates, so the finger lifts where it last was, or at the
            // origin if nothing came before.
            e.position = last;
        } else {
            return fail("unknown event \"" + kind + "\"");
        }
        std::string extra;
        if (words >> extra) return fail("unexpected \"" + extra + "\"");
        lastFrame = e.frame;
        events_.push_back(e);
    }
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    if (!Parse(ss.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::Apply(long frame, Runtime& runtime) {
    const Screen& s = runtime.GetScreen();
    // On a 540 x 960 screen both factors are 0.5, so (600, 800) in the script lands at (300, 400).
    const glm::vec2 scale{s.width / kReferenceWidth, s.height / kReferenceHeight};
    // Events from frames that were skipped are caught up here, in script order.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        const glm::vec2 p = e.position * scale;
        switch (e.kind) {
            case Event::Kind::Down: runtime.Pointer().Down(p); break;
            case Event::Kind::Move: runtime.Pointer().Move(p); break;
            case Event::Kind::Up: runtime.Pointer().Up(p); break;
        }
    }
}

void InputScript::Record(long frame, const std::vector<PointerEvent>& events, const Screen& screen) {
    // The inverse of the scale in Apply; the screen's width and height must not be zero.
    const glm::vec2 scale{kReferenceWidth / static_cast<float>(screen.width), kReferenceHeight / static_cast<float>(screen.height)};
    for (const PointerEvent& p : events) {
        if (p.finger != 0) continue;
        Event e;
        e.frame = frame;
        e.kind = p.kind == PointerEvent::Kind::Down ? Event::Kind::Down
                 : p.kind == PointerEvent::Kind::Move ? Event::Kind::Move
                                                      : Event::Kind::Up;
        e.position = p.position * scale;
        // Events are appended as they come, so calls need frames from 1 upwards that never
        // decrease, or Parse will refuse the saved text.
        events_.push_back(e);
    }
}

std::string InputScript::Text() const {
    std::ostringstream out;
    out.precision(9);   // floats round-trip
    for (const Event& e : events_) {
        out << e.frame;
        // Coordinates are left out because Parse rejects extra words after "up".
        if (e.kind == Event::Kind::Up) out << " up\n";
        else out << (e.kind == Event::Kind::Down ? " down " : " move ") << e.position.x << ' ' << e.position.y << '\n';
    }
    return out.str();
}

bool InputScript::Save(const std::string& path, std::string& error) const {
    std::ofstream f(path);
    f << Text();
    // Flushing first brings buffered write errors to light; a failed open also leaves the stream
    // bad, so the one test below covers both.
    f.flush();
    if (!f) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace Engine
