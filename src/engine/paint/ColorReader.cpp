/*
 * Samples the texture's colour under a tool near a paint surface and reports it to listeners. Read
 * gives up early when something it needs is absent, the tool is too far away or it has moved too
 * little; otherwise it stores the colour in last_ and calls the listeners in the order they were
 * added.
 */
#include "engine/paint/ColorReader.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintSurface.h"

namespace Engine {

TexturePtr ColorReader::CurrentTexture() const {
    // A texture set directly takes precedence over the source function.
    if (texture_) return texture_;
    return source_ ? source_() : nullptr;
}

ColorReader::ListenerId ColorReader::AddListener(Listener fn) {
    ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void ColorReader::RemoveListener(ListenerId id) {
    for (auto& l : listeners_)
        if (l.first == id) l.second = nullptr;   // safe while the listeners are being called
}

bool ColorReader::Read() {
    PaintSurface* s = surface ? surface : GetComponent<PaintSurface>();
    TexturePtr tex = CurrentTexture();
    if (!s || !tool || !tex || tex->Empty()) return false;
    glm::vec3 pos = tool->transform.Position();
    PaintSurface::Hit hit = s->Locate(pos);
    // The distance limit applies on both sides of the surface.
    if (!hit.inside || std::fabs(hit.height) > maxDistance) return false;
    // lastPos_ stays put on a skipped read, so small steps add up: with minMove 0.1, steps of 0.04
    // in one direction report on the third.
    if (minMove > 0.f && hasLastPos_ && glm::length(pos - lastPos_) < minMove) return false;
    lastPos_ = pos;
    hasLastPos_ = true;
    glm::u8vec4 c = tex->Sample(hit.uv.x, hit.uv.y);
    last_ = glm::vec4(c) / 255.f;
    const size_t n = listeners_.size();   // listeners added now hear the next report
    // Goes by index because a listener that adds another may make the vector reallocate.
    for (size_t i = 0; i < n; ++i) {
        if (!listeners_[i].second) continue;
        auto fn = listeners_[i].second;   // a copy: the listener may remove itself
        fn(last_);
    }
    // Removed entries are erased only now, so indexes stay valid during the calls.
    std::erase_if(listeners_, [](auto& l) { return !l.second; });
    return true;
}

}  // namespace Engine
