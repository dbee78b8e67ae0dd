#include "game/scenes/PerfectRug.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/GeneralPool.h"
#include "game/tools/YarnPixel.h"

namespace Kesto {

void PerfectRug::OnStart() {
    GeneralPool* pool = GeneralPool::Instance();
    if (!colorMap || !pool) return;
    const int width = colorMap->Width(), height = colorMap->Height();
    // Whole texel steps of at least one: a zero or fractional size must not loop forever.
    const int sx = std::max(1, static_cast<int>(pixelSize.x));
    const int sy = std::max(1, static_cast<int>(pixelSize.y));
    const int columns = (width + sx - 1) / sx, rows = (height + sy - 1) / sy;
    Engine::Log::Debug(fmt::format("colorMap pixels: {0} x {1}", columns, rows));
    for (int c = 0; c < columns; ++c)
        for (int d = 0; d < rows; ++d) {
            // Each yarn pixel stands for its block of texels and sits at the block's centre, so
            // it is judged by the texel there: a corner texel would shift the shape half a block.
            const int x = std::min(width - 1, c * sx + sx / 2), y = std::min(height - 1, d * sy + sy / 2);
            if (colorMap->GetPixel(x, y).a < 255) continue;
            // Placed in the rug's own space, so the rug stands wherever it is put.
            Engine::Transform& t = pool->Spawn(GeneralPool::YarnPixel);
            t.SetParent(&GetTransform(), false);
            t.SetLocalPosition({intervalSize.x * float(c), 0.f, intervalSize.y * float(d)});
            t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            if (auto* pixel = t.Object().GetComponent<YarnPixel>()) pixel->Material(mat);
            ++count_;
        }
}

}  // namespace Kesto
