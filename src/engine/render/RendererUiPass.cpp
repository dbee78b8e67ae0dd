// The renderer's UI pass: the UI's quads, layer by layer, in runs that share their textures.
#include "engine/render/Renderer.h"

#include "engine/render/GlHeaders.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GpuProgram.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/VertexLayout.h"

namespace Engine {

// Works in three steps that must agree on order: split each layer into runs, write all quads to
// one buffer, then walk the layers again and draw their runs. Returns before touching GL state
// when there is no source, list or quad.
void Renderer::DrawUi(int width, int height) {
    if (!uiSource_) return;
    const UiDrawList* list = uiSource_();
    if (!list || list->QuadCount() == 0) return;
    GpuProgram& p = ProgramFor("ui");
    glUseProgram(p.id);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);

    // A list without a screen size is laid out in viewport pixels. The projection puts y = 0 at
    // the bottom edge.
    const glm::vec2 screen = list->ScreenSize().x > 0 ? list->ScreenSize() : glm::vec2(width, height);
    const glm::mat4 ortho = glm::ortho(0.f, screen.x, 0.f, screen.y, -1.f, 1.f);
    const glm::mat4 viewProj = view_.ViewProjection();

    // Consecutive quads of a layer share a draw while they need at most kUiTextures textures:
    // each quad says which of the run's units it samples (0: none, it is its colour alone).
    uiRuns_.clear();
    uiSlots_.assign(list->QuadCount(), 0.f);
    for (const UiLayer& layer : list->Layers()) {
        const UiQuad* quads = list->LayerQuads(layer);
        std::uint32_t at = 0;
        while (at < layer.quadCount) {
            UiRun r;
            r.first = layer.firstQuad + at;
            // Gives each quad the place of its texture in the run, counted from 1. With four
            // units, textures A, B, none, A, C, D get 1, 2, 0, 1, 3, 4; a following E finds no
            // place and starts the next run.
            for (; at < layer.quadCount; ++at) {
                const TexturePtr& t = quads[at].texture;
                int slot = 0;
                if (t) {
                    while (slot < r.used && r.textures[slot].get() != t.get()) ++slot;
                    // Tested before the texture is stored, so the array is never overrun. The
                    // break leaves the quad uncounted for the next run, whose empty slots always
                    // take it, so the loop moves on.
                    if (slot == kUiTextures) break;
                    if (slot == r.used) r.textures[r.used++] = t;
                    ++slot;
                }
                uiSlots_[layer.firstQuad + at] = static_cast<float>(slot);
            }
            r.count = layer.firstQuad + at - r.first;
            uiRuns_.push_back(std::move(r));
        }
    }

    // All quads go into one buffer.
    scratch_.clear();
    // Six vertices a quad, each with position 2, uv 2, colour 4, clip 4 and slot 1: 13 floats.
    scratch_.reserve(list->QuadCount() * 6 * VertexLayout::kUiFloats);
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must go round the
    // quad.
    static const int kCorner[6] = {0, 1, 2, 0, 2, 3};
    const std::vector<UiQuad>& all = list->Quads();
    for (size_t i = 0; i < all.size(); ++i) {
        const UiQuad& q = all[i];
        const UiRect clip = q.clip;
        for (int k : kCorner) {
            scratch_.insert(scratch_.end(), {q.corners[k].x, q.corners[k].y, q.uvs[k].x, q.uvs[k].y, q.color.r,
                                             q.color.g, q.color.b, q.color.a, clip.min.x, clip.min.y, clip.max.x,
                                             clip.max.y, uiSlots_[i]});
        }
    }
    glBufferData(GL_ARRAY_BUFFER, scratch_.size() * sizeof(float), scratch_.data(), GL_STREAM_DRAW);

    // Runs on across layers, because uiRuns_ holds the runs in the same layer order. A layer's run
    // counts add up to its quadCount, which ends the inner loop exactly at its last run.
    size_t run = 0;
    for (const UiLayer& layer : list->Layers()) {
        if (layer.quadCount == 0) continue;
        const bool world = layer.space == UiLayer::Space::World;
        const glm::mat4 transform = world ? viewProj * layer.world : ortho;
        // World layers can be hidden by the scene; screen layers ignore depth and cover it.
        if (world) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glUniformMatrix4fv(p.transform, 1, GL_FALSE, glm::value_ptr(transform));
        for (std::uint32_t drawn = 0; drawn < layer.quadCount; ++run) {
            const UiRun& r = uiRuns_[run];
            drawn += r.count;
            // The shader samples all the units whatever the slot, so those the run leaves empty
            // get white_.
            for (int unit = 0; unit < kUiTextures; ++unit) BindTexture(unit, r.textures[unit], white_);
            // Quads become vertices by six: a run of 3 quads from quad 10 draws 18 vertices from
            // vertex 60.
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first * 6), static_cast<GLsizei>(r.count * 6));
            ++stats_.drawCalls;
        }
    }
    // Binding the run's textures left the last unit active.
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

}  // namespace Engine
