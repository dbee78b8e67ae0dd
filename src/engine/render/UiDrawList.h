#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Texture.h"

namespace Engine {

// An axis-aligned rectangle, min inclusive, max exclusive.
struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    UiRect Intersect(const UiRect& o) const;
    // A clip that lets everything through.
    static UiRect Unbounded();
};

// One textured, tinted quad of the UI, drawn as the triangles (0,1,2) and (0,2,3).
// Corners run counter-clockwise from the element's own bottom-left: bottom-left,
// bottom-right, top-right, top-left, so rotated and scaled elements keep their shape.
// A quad whose corners 2 and 3 coincide is a single triangle (radial fills use these).
struct UiQuad {
    std::array<glm::vec2, 4> corners{};  // layer space: screen pixels (origin bottom-left) or canvas units
    std::array<glm::vec2, 4> uvs{};      // per corner; v = 0 is the texture's bottom row
    TexturePtr texture;                  // nullptr: plain white
    glm::vec4 color{1.f};                // straight RGBA, multiplied with the texel; alpha-blended
    UiRect clip = UiRect::Unbounded();   // layer space; fragments outside it are not drawn
};

// A run of quads that share a space: one screen overlay or one world-space overlay.
struct UiLayer {
    enum class Space { Screen, World };
    Space space = Space::Screen;
    // World layers: canvas units (x right, y up, z = 0 plane) to world. Identity for screen layers.
    glm::mat4 world{1.f};
    int order = 0;             // the canvas's sort order; the list is already in draw order
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

// Everything the UI draws this frame: a render type, so the renderer draws it without knowing
// the UI. Rebuilt every frame in the after-update phase by the UI service (UiSystem::DrawList);
// the renderer reads it in the render phase and must not keep pointers across frames.
//
// Drawing: layers in list order. World layers come first, in the 3D scene's projection with
// their world matrix (depth test on, depth write off); then screen layers over the scene, with
// an orthographic projection of (0,0)..ScreenSize() and no depth. Within a layer quads are
// drawn in list order, later ones on top, with straight alpha blending. Text is ordinary
// quads over a glyph atlas texture (white texels, alpha = coverage), so one shader serves all.
class UiDrawList {
public:
    // Empties the list for a new frame; keeps the storage.
    void Clear(glm::vec2 screenSize);
    // Opens a layer; quads added afterwards belong to it until the next BeginLayer.
    void BeginLayer(UiLayer::Space space, const glm::mat4& world, int order);
    // A new quad in the open layer (opens a screen layer of order 0 if none is open).
    UiQuad& AddQuad();
    // Drops the last layer again when nothing was added to it.
    void EndLayer();

    glm::vec2 ScreenSize() const { return screen_; }
    const std::vector<UiLayer>& Layers() const { return layers_; }
    const std::vector<UiQuad>& Quads() const { return quads_; }
    const UiQuad* LayerQuads(const UiLayer& layer) const { return quads_.data() + layer.firstQuad; }
    size_t QuadCount() const { return quads_.size(); }
    // All quads in draw order, as a range.
    const UiQuad* begin() const { return quads_.data(); }
    const UiQuad* end() const { return quads_.data() + quads_.size(); }

private:
    glm::vec2 screen_{0.f};
    std::vector<UiLayer> layers_;
    std::vector<UiQuad> quads_;
};

}  // namespace Engine
