/*
 * Works out where content sits in a window and converts window measurements into content pixels.
 * Letterbox fits one aspect ratio, and FitContent hands it only the windows that fall outside its
 * allowed range. The rectangle they return is what SafeAreaInContent and WindowToContent subtract
 * and scale by, so it must come from the same window size. Nothing here keeps state, and sizes are
 * checked before they are divided by.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace Engine {

ContentRect Letterbox(int windowWidth, int windowHeight, float aspect) {
    ContentRect r;
    if (windowWidth <= 0 || windowHeight <= 0 || aspect <= 0.f) return r;
    const float windowAspect = static_cast<float>(windowWidth) / windowHeight;
    if (windowAspect > aspect) {
        // Too wide: bars left and right.
        r.height = windowHeight;
        // For 9:16 in a 1920 x 1080 window this is 607.5, rounded to 608, and x becomes 656. A
        // very thin result still keeps one pixel, so later divisions by the size hold.
        r.width = std::max(1, static_cast<int>(std::lround(windowHeight * aspect)));
    } else {
        r.width = windowWidth;
        r.height = std::max(1, static_cast<int>(std::lround(windowWidth / aspect)));
    }
    // An odd leftover pixel goes to the right or top bar, since the division drops the half.
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

ContentRect FitContent(int windowWidth, int windowHeight, float tallest, float widest) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const float windowAspect = static_cast<float>(windowWidth) / windowHeight;
    if (windowAspect > widest) return Letterbox(windowWidth, windowHeight, widest);
    if (windowAspect < tallest) return Letterbox(windowWidth, windowHeight, tallest);
    return {0, 0, windowWidth, windowHeight};
}

void SafeAreaInContent(const ContentRect& rect, int windowWidth, int windowHeight, const Insets& insets,
                       glm::vec2 contentSize, glm::vec2& safeMin, glm::vec2& safeMax) {
    safeMin = {0.f, 0.f};
    safeMax = contentSize;
    if (rect.width <= 0 || rect.height <= 0) return;
    // The clear part of the window, origin bottom-left, then clipped to the content.
    const float x0 = std::max(insets.left, 0.f) - rect.x;
    const float x1 = windowWidth - std::max(insets.right, 0.f) - rect.x;
    const float y0 = std::max(insets.bottom, 0.f) - rect.y;
    const float y1 = windowHeight - std::max(insets.top, 0.f) - rect.y;
    const glm::vec2 scale = contentSize / glm::vec2(rect.width, rect.height);
    // An inset that lies wholly inside a bar gives a negative x0 or y0, which clamps to 0 and so
    // costs the content nothing.
    safeMin = glm::clamp(glm::vec2(x0, y0), glm::vec2(0.f), glm::vec2(rect.width, rect.height)) * scale;
    safeMax = glm::clamp(glm::vec2(x1, y1), glm::vec2(0.f), glm::vec2(rect.width, rect.height)) * scale;
    // Insets that overlap leave an empty area, never one with its corners swapped.
    safeMax = glm::max(safeMax, safeMin);
}

glm::ivec2 FitWindow(glm::ivec2 usable, float aspect) {
    if (usable.x <= 0 || usable.y <= 0 || aspect <= 0.f) return {0, 0};
    // Rounded down both ways so the window never spills over the usable area.
    int h = usable.y;
    int w = static_cast<int>(std::floor(h * aspect));
    if (w > usable.x) {
        w = usable.x;
        h = static_cast<int>(std::floor(w / aspect));
    }
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 FitAskedWindow(glm::ivec2 asked, glm::ivec2 usable) {
    if (asked.x <= 0 || asked.y <= 0) return {0, 0};
    if (asked.x <= usable.x && asked.y <= usable.y) return asked;
    // Asking for 2000 x 1000 in 1600 x 900 keeps the 2:1 shape: full height would need a width of
    // 1800, so it becomes 1600 x 800.
    return FitWindow(usable, static_cast<float>(asked.x) / static_cast<float>(asked.y));
}

glm::vec2 WindowToContent(const ContentRect& rect, glm::vec2 windowPoint, int windowHeight, glm::vec2 contentSize) {
    if (rect.width <= 0 || rect.height <= 0) return {0.f, 0.f};
    // Windows count y downwards and the rectangle counts it upwards, so y is flipped before the
    // rectangle's corner is taken off.
    const float fromBottom = static_cast<float>(windowHeight) - windowPoint.y;
    const glm::vec2 local{windowPoint.x - rect.x, fromBottom - rect.y};
    return local * contentSize / glm::vec2(rect.width, rect.height);
}

}  // namespace Engine
