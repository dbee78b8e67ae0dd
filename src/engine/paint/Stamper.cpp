/*
 * Turns contact between a tool's tip and a surface into paint: each call locates the tip, then
 * paints one disc or extends the current stroke.
 */
#include "engine/paint/Stamper.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"

namespace Engine {

int Stamper::Stamp() {
    PaintableTexture* paintable = target ? target->Target() : nullptr;
    if (!paintable) {
        touching_ = false;
        return 0;
    }
    const SceneObject& point = tip ? *tip : Object();
    PaintSurface::Hit hit = target->Locate(point.transform.Position());
    if (!hit.inside || std::fabs(hit.height) > contactDistance) {
        touching_ = false;
        return 0;
    }
    glm::vec2 at = target->UvToTexel(hit.uv);
    Brush brush{radius * target->TexelsPerWorldUnit(), color, hardness, opacity};
    int changed = 0;
    // The previous texel position means something only on the same target, so a new contact or a
    // switched target starts with a disc.
    if (touching_ && lastTarget_ == target) changed = paintable->Canvas().PaintLine(last_, at, brush, true);
    else changed = paintable->Canvas().PaintDisc(at, brush);
    touching_ = true;
    last_ = at;
    lastTarget_ = target;
    return changed;
}

}  // namespace Engine
