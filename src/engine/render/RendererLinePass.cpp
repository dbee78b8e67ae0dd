// The renderer's line pass: each line a ribbon facing the camera, built on the CPU.
#include "engine/render/Renderer.h"

#include <vector>

#include "engine/render/GlHeaders.h"
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/VertexLayout.h"

namespace Engine {

// Builds all ribbons into one vertex array, uploads it once and draws each as its own triangle
// strip. The ranges remember which vertices belong to which line.
void Renderer::DrawLines() {
    if (registry_.lines.empty()) return;
    // Each line becomes a ribbon facing the camera, built on the CPU in world space.
    std::vector<Vertex> verts;
    struct Range {
        GLint first;
        GLsizei count;
        const LineRenderer* line;
    };
    std::vector<Range> ranges;
    for (const LineRenderer* l : registry_.lines) {
        // One point makes no segment. Skipping it also keeps pts.size() - 1 from being 0 in the
        // division below.
        if (l->points.size() < 2) continue;
        std::vector<glm::vec3> pts;
        pts.reserve(l->points.size() + 1);
        const glm::mat4& toWorld = l->GetTransform().LocalToWorld();
        for (const glm::vec3& p : l->points) pts.push_back(l->worldSpace ? p : glm::vec3(toWorld * glm::vec4(p, 1.f)));
        // A loop is closed by repeating its first point: 4 points become 5.
        if (l->loop) pts.push_back(pts.front());
        const GLint first = static_cast<GLint>(verts.size());
        const float half = l->width * 0.5f;
        for (size_t i = 0; i < pts.size(); ++i) {
            // An end point stands in for its own missing neighbour. Inner points take the
            // direction from the previous to the next, which smooths the bend.
            const glm::vec3 prev = pts[i > 0 ? i - 1 : i];
            const glm::vec3 next = pts[i + 1 < pts.size() ? i + 1 : i];
            glm::vec3 tangent = next - prev;
            // Coinciding neighbours give no direction, so a fixed axis is used.
            if (glm::length(tangent) < 1e-6f) tangent = {1, 0, 0};
            const glm::vec3 toEye = view_.position - pts[i];
            glm::vec3 side = glm::cross(tangent, toEye);
            // A line running straight at the eye gives a zero cross product, and normalising that
            // would produce NaN.
            if (glm::length(side) < 1e-6f) side = {0, 1, 0};
            side = glm::normalize(side) * half;
            // Runs from 0 to 1 by point and not by length: 5 points get 0, 0.25, 0.5, 0.75 and 1,
            // however far apart they are.
            const float u = static_cast<float>(i) / (pts.size() - 1);
            const glm::vec3 n = glm::length(toEye) > 0 ? glm::normalize(toEye) : glm::vec3(0, 0, -1);
            // Two vertices per point, one on each side, in the order a triangle strip needs. 5
            // points give 10 vertices and 8 triangles.
            verts.push_back({pts[i] - side, n, {u, 0.f}});
            verts.push_back({pts[i] + side, n, {u, 1.f}});
        }
        ranges.push_back({first, static_cast<GLsizei>(verts.size()) - first, l});
    }
    if (ranges.empty()) return;
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STREAM_DRAW);
    // All lines use the "line" program, whichever shader their material names; the material only
    // supplies its settings.
    GpuProgram& p = ProgramFor("line");
    glUseProgram(p.id);
    const glm::mat4 viewProj = view_.ViewProjection();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::mat4 identity(1.f);
    // The points are already in world space, so the model matrix is the identity, with a white
    // tint and zero variation after it. These constant values belong to the context and not to the
    // vertex array, so each pass sets them again.
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(VertexLayout::kInstanceLocation + i, glm::value_ptr(identity[i]));
    glVertexAttrib4f(VertexLayout::kInstanceLocation + 4, 1.f, 1.f, 1.f, 1.f);
    glVertexAttrib1f(VertexLayout::kInstanceLocation + 5, 0.f);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // * 1 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Range& r : ranges) {
        Material fallback("Line", "line");
        const Material& m = r.line->material ? *r.line->material : fallback;
        BindMaterial(p, m);
        glDrawArrays(GL_TRIANGLE_STRIP, r.first, r.count);
        ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
}

}  // namespace Engine
