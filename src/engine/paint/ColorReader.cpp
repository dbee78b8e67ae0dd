/*
 * Samples a texture under a tool held near a paint surface and fires the colour to its listeners,
 * doing nothing when surface, tool or texture is absent.
 */
#include "engine/paint/ColorReader.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintSurface.h"

namespace Engine {

TexturePtr ColorReader::CurrentTexture() const {
    if (texture_) return texture_;
    return source_ ? source_() : nullptr;
}

bool ColorReader::Read() {
    PaintSurface* s = surface ? surface : GetComponent<PaintSurface>();
    TexturePtr tex = CurrentTexture();
    if (!s || !tool || !tex || tex->Empty()) return false;
    glm::vec3 pos = tool->transform.Position();
    PaintSurface::Hit hit = s->Locate(pos);
    if (!hit.inside || std::fabs(hit.height) > maxDistance) return false;
    if (minMove > 0.f && hasLastPos_ && glm::length(pos - lastPos_) < minMove) return false;
    // Stored only when reporting, so small steps add up: with minMove 1, straight steps of 0.4
    // report on the third.
    lastPos_ = pos;
    hasLastPos_ = true;
    glm::u8vec4 c = tex->Sample(hit.uv.x, hit.uv.y);
    last_ = glm::vec4(c) / 255.f;
    onColor_.Fire(last_);
    return true;
}

}  // namespace Engine
