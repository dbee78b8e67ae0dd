#pragma once
#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

namespace Engine {

// The content area inside a window: the largest rectangle of the content's aspect
// ratio, centred, in window pixels with the origin at the bottom-left.
struct ContentRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// aspect = width / height of the content (9:16 for the game).
ContentRect Letterbox(int windowWidth, int windowHeight, float aspect);

// The largest window of the content's aspect that fits in usable (the screen less its
// panels and the window's frame): as tall as usable unless that makes it too wide.
// {0, 0} when usable is empty.
glm::ivec2 FitWindow(glm::ivec2 usable, float aspect);

// A window point (pixels, origin top-left as windows report them) to content pixels
// (origin bottom-left) of a content of contentSize. Points outside map outside.
glm::vec2 WindowToContent(const ContentRect& rect, glm::vec2 windowPoint, int windowHeight, glm::vec2 contentSize);

}  // namespace Engine
