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

// Like Letterbox, but any aspect from tallest to widest (width / height) fills the whole
// window; a window outside that range gets bars down to the nearest one. A phone taller than
// the content's aspect is used to its edges.
ContentRect FitContent(int windowWidth, int windowHeight, float tallest, float widest);

// Parts of the window the display covers (a notch, rounded corners, a home bar), in window
// pixels from each edge.
struct Insets {
    float top = 0.f, right = 0.f, bottom = 0.f, left = 0.f;
};

// The part of the content area clear of the insets, in content pixels (origin bottom-left)
// of a content of contentSize: min and max corners.
void SafeAreaInContent(const ContentRect& rect, int windowWidth, int windowHeight, const Insets& insets,
                       glm::vec2 contentSize, glm::vec2& safeMin, glm::vec2& safeMax);

// The largest window of the content's aspect that fits in usable (the screen less its
// panels and the window's frame): as tall as usable unless that makes it too wide.
// {0, 0} when usable is empty.
glm::ivec2 FitWindow(glm::ivec2 usable, float aspect);

// A window size asked for (--window): kept where it fits in usable, else the largest of its
// own aspect that does.
glm::ivec2 FitAskedWindow(glm::ivec2 asked, glm::ivec2 usable);

// A window point (pixels, origin top-left as windows report them) to content pixels
// (origin bottom-left) of a content of contentSize. Points outside map outside.
glm::vec2 WindowToContent(const ContentRect& rect, glm::vec2 windowPoint, int windowHeight, glm::vec2 contentSize);

}  // namespace Engine
