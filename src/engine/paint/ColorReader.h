#pragma once
#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Texture.h"

namespace Engine {

class PaintSurface;
class SceneObject;

// Reports, each frame, the colour of a texture under a tool held over a surface (the
// colour of the target picture under the shaver). The texture is the one set, else the
// one the source function gives (a renderer's material, say). Listeners hear the colour
// (0..1 RGBA) in the after-update phase of every frame in which the tool is over the
// surface's rectangle, within maxDistance of its plane, and has moved at least minMove
// world units since the last report.
class ColorReader : public Component {
public:
    PaintSurface* surface = nullptr;     // null: the surface on this object
    SceneObject* tool = nullptr;
    float maxDistance = 1e30f;           // world units
    float minMove = 0.f;                 // world units

    void SetTexture(TexturePtr texture) { texture_ = std::move(texture); }
    void SetTextureSource(std::function<TexturePtr()> source) { source_ = std::move(source); }
    TexturePtr CurrentTexture() const;

    // Each report's colour.
    Signal<glm::vec4>& OnColor() { return onColor_; }

    // Reads now (what each frame does); true when a colour was reported.
    bool Read();
    glm::vec4 LastColor() const { return last_; }

protected:
    void OnAfterUpdate() override { Read(); }
    void OnDisable() override { hasLastPos_ = false; }

private:
    TexturePtr texture_;
    std::function<TexturePtr()> source_;
    Signal<glm::vec4> onColor_;
    glm::vec4 last_{0.f};
    glm::vec3 lastPos_{0.f};
    bool hasLastPos_ = false;
};

}  // namespace Engine
