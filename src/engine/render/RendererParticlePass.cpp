// The renderer's particle pass: each emitter's particles as camera-facing quads, instanced.
#include "engine/render/Renderer.h"

#include "engine/render/GlHeaders.h"
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GpuProgram.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

// Packs each emitter's particles into scratch_, uploads them and draws them with one instanced
// call. It sets its own program and blend state, and leaves depth writes on and blending off as it
// found them in Submit.
void Renderer::DrawParticles() {
    if (registry_.particles.empty()) return;
    GpuProgram& p = ProgramFor("particle");
    glUseProgram(p.id);
    const glm::mat4 viewProj = view_.ViewProjection();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.cameraRight, 1, glm::value_ptr(view_.Right()));
    glUniform3fv(p.cameraUp, 1, glm::value_ptr(view_.Up()));
    glBindVertexArray(particleVao_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    for (const ParticleRenderer* r : registry_.particles) {
        const ParticleSpan span = r->Span();
        if (!span.particles || span.count == 0) continue;
        scratch_.clear();
        // Twelve floats a particle fill the shader's three vec4 inputs, so 100 particles take 1200
        // floats.
        scratch_.reserve(span.count * 12);
        for (size_t i = 0; i < span.count; ++i) {
            const Particle& q = span.particles[i];
            const glm::vec4 c = q.color * span.tint;
            // Position and size, then colour, then rotation, turned from degrees to radians for
            // the shader's sin and cos. The three zeros pad the last vec4.
            scratch_.insert(scratch_.end(), {q.position.x, q.position.y, q.position.z, q.size, c.r, c.g, c.b, c.a,
                                             glm::radians(q.rotation), 0.f, 0.f, 0.f});
        }
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
        // Every emitter reuses this buffer; glBufferData replaces its contents without disturbing
        // draws already issued.
        glBufferData(GL_ARRAY_BUFFER, scratch_.size() * sizeof(float), scratch_.data(), GL_STREAM_DRAW);
        const glm::vec4 colour = r->Color();
        glUniform4fv(p.color, 1, glm::value_ptr(colour));
        const TexturePtr tex = r->Texture();
        // Without a picture the shader draws a soft disc instead: opaque to 0.375 from the centre,
        // fading to nothing at 0.5.
        glUniform1f(p.hasMap, tex && !tex->Empty() ? 1.f : 0.f);
        BindTexture(0, tex, white_);
        // Additive particles only brighten: the colour is added to what is there and the target's
        // alpha is kept.
        if (r->additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(span.count));
        ++stats_.drawCalls;
        stats_.instances += static_cast<long>(span.count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace Engine
