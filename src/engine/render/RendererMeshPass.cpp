// The renderer's mesh passes: opaque batches, then transparent objects and ground shadows far to near.
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/GlHeaders.h"
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/DetailMaps.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/VertexLayout.h"

namespace Engine {

namespace {

// Looks for the tiling under "_BaseMap_ST" first, then "_MainTex_ST"; with neither set, (1, 1, 0,
// 0) leaves the uv as it is. The shaders use xy as scale and zw as offset: with (2, 2, 0.25, 0), u
// = 0.5 samples at 0.5 * 2 + 0.25 = 1.25.
glm::vec4 TextureST(const Material& m) {
    for (const char* key : {"_BaseMap_ST", "_MainTex_ST"})
        if (m.HasColor(key)) return m.GetColor(key);
    return {1.f, 1.f, 0.f, 0.f};
}

}  // namespace

// Draws one frame in a fixed order: opaque batches, lines, blended objects with the ground batches
// slotted among them, particles, UI. The opaque batches write the depth that the blended passes
// test against, so they must come first. GL objects are created on the first call, so a GL context
// must be current by then.
void Renderer::Submit(int width, int height) {
    if (!glReady_) CreateGlObjects();
    stats_ = {};
    const glm::mat4 viewProj = view_.ViewProjection();
    if (instancing && !instanceData_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Allocates fresh storage before filling it, so the driver need not wait for draws still
        // reading the last frame's instances. All batches share this one buffer and find their
        // part through firstInstance.
        glBufferData(GL_ARRAY_BUFFER, instanceData_.size() * sizeof(Instance), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, instanceData_.size() * sizeof(Instance), instanceData_.data());
    }

    glViewport(0, 0, width, height);
    const glm::vec4 cc = registry_.clearColor;
    glClearColor(cc.r, cc.g, cc.b, cc.a);
    // glClear obeys the depth mask, so depth writes must be on here or the old depth values would
    // survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    GpuProgram* current = nullptr;
    // Switches program only when the shader changes. Uniform values belong to a program, so the
    // frame's camera and light are uploaded at each switch; a location below 0 means the shader
    // has no such uniform.
    auto use = [&](const std::string& shader) -> GpuProgram& {
        GpuProgram& p = ProgramFor(shader);
        if (current != &p) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            if (p.lightDir >= 0) glUniform3fv(p.lightDir, 1, glm::value_ptr(lightDir_));
            if (p.lightColor >= 0) glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor_));
            if (p.ambient >= 0) glUniform3fv(p.ambient, 1, glm::value_ptr(registry_.ambient));
            if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, glm::value_ptr(view_.position));
            current = &p;
        }
        return p;
    };

    auto drawBatch = [&](Batch& b) {
        GpuProgram& p = use(b.material->Shader());
        BindMaterial(p, *b.material);
        GpuMesh& g = MeshFor(b.meshRef);
        DrawBatch(p, g, b);
        ++stats_.batches;
        stats_.instances += static_cast<long>(b.instances.size());
        // Multiplies before dividing: 10 instances of a 36-index mesh count as 360 / 3 = 120
        // triangles.
        stats_.triangles += static_cast<long>(b.instances.size()) * g.indexCount / 3;
    };
    for (size_t i : order_) drawBatch(batches_[i]);

    DrawLines();
    // Forgets the cached program, so the next use() binds and fills its program again whatever
    // DrawLines left bound.
    current = nullptr;

    if (!transparent_.empty() || !groundOrder_.empty()) {
        // Lower render queues draw first and, within a queue, farther objects first, as blending
        // needs. The stable sort keeps the existing order of objects equal in both, so they do not
        // swap from frame to frame.
        std::stable_sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
            if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        });
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where the colour factors would give only 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces still test depth but do not write it, so they are hidden by opaque ones
        // without cutting holes in each other.
        glDepthMask(GL_FALSE);
        // The ground's shadows go in at the nearest one's turn: each darkens what lies under it
        // farther away, as when they were drawn one by one.
        bool groundDrawn = groundOrder_.empty();
        auto drawGround = [&] {
            for (size_t i : groundOrder_) drawBatch(batches_[i]);
            groundDrawn = true;
        };
        for (const Transparent& t : transparent_) {
            // The ground goes in just before the first object that sorts after it. With the ground
            // at distance 5 and objects of the same queue at 8, 5 and 3, the order is 8, 5,
            // ground, 3; the strict comparison puts the tie before the ground.
            if (!groundDrawn && (groundQueue_ < t.material->renderQueue ||
                                 (groundQueue_ == t.material->renderQueue && groundDistance_ > t.distance)))
                drawGround();
            GpuProgram& p = use(t.material->Shader());
            BindMaterial(p, *t.material);
            GpuMesh& g = MeshFor(t.meshRef);
            glBindVertexArray(g.vao);
            // DrawSingle passes the instance as constant attribute values, which GL reads only
            // while the arrays are off.
            SetInstanceArrays(g, false);
            DrawSingle(g, t.instance);
            ++stats_.instances;
            stats_.triangles += g.indexCount / 3;
        }
        // Reached when no object sorts after the ground, including when there are no transparent
        // objects at all.
        if (!groundDrawn) drawGround();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    DrawParticles();
    DrawUi(width, height);
    glBindVertexArray(0);
}

// Selects the unit first, because a texture bind acts on the active one. The unit stays active
// afterwards, so callers go back to GL_TEXTURE0 when they are done. A null or empty texture gets
// the fallback.
void Renderer::BindTexture(int unit, const TexturePtr& t, unsigned fallback) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (t && !t->Empty()) TextureName(t);
    else glBindTexture(GL_TEXTURE_2D, fallback);
}

// Uploads the material's values to the program in use, so use() must have run for p first. Each
// map keeps a fixed unit: 0 main, 1 cutout, 2 projection, 3 mask, 4 detail, 5 shave. Maps and
// values the shader does not have are skipped by their negative locations.
void Renderer::BindMaterial(GpuProgram& p, const Material& m) {
    const glm::vec4 c = m.MainColor();
    glUniform4fv(p.color, 1, glm::value_ptr(c));
    if (p.mapST >= 0) glUniform4fv(p.mapST, 1, glm::value_ptr(TextureST(m)));
    // The default of 0 discards nothing, since the shader drops only alpha below the cutoff.
    if (p.alphaCutoff >= 0) glUniform1f(p.alphaCutoff, m.GetFloat("_Cutoff", 0.f));
    const bool burlap = p.shader == "burlap";
    // Burlap mixes its main texture over the cloth by alpha, so an opaque fallback would hide the
    // weave and the projection; other shaders multiply by it, where white changes nothing.
    BindTexture(0, m.MainTexture(), burlap ? clear_ : white_);
    if (p.cutout >= 0) {
        BindTexture(1, m.HasTexture("_CutoutMap") ? m.GetTexture("_CutoutMap") : m.MainTexture(), white_);
        glUniform1f(p.grassCut, m.GetFloat("_GrassCut", 0.f));
        glUniform4fv(p.grassColor, 1, glm::value_ptr(m.GetColor("_GrassColor", {0.92f, 0.89f, 0.82f, 1.f})));
    }
    if (p.mask >= 0) BindTexture(3, m.GetTexture("_MaskMap"), white_);
    if (p.detail >= 0) {
        // Yarn's plies by default; surfaces with a shave map are pile.
        const TexturePtr detail = m.HasTexture("_DetailMap") ? m.GetTexture("_DetailMap")
                                  : p.shave >= 0                ? DetailMaps::Pile()
                                                                : DetailMaps::Yarn();
        BindTexture(4, detail, white_);
        glUniform1f(p.detailScale, m.GetFloat("_DetailScale", 1.f));
    }
    if (p.shave >= 0) {
        BindTexture(5, m.GetTexture("_ShaveMap"), clear_);
        glUniform1f(p.shaved, m.GetFloat("_Shaved", 0.f));
    }
    if (p.projection >= 0) BindTexture(2, m.GetTexture("_ProjectionMap"), clear_);
    if (p.weave >= 0) glUniform1f(p.weave, m.GetFloat("_Weave", 48.f));
    glActiveTexture(GL_TEXTURE0);
}

// Whether an attribute array is enabled is stored in the vertex array object, so g.vao must be
// bound. The flag on the mesh mirrors that state and saves the GL calls when nothing changes.
void Renderer::SetInstanceArrays(GpuMesh& g, bool on) {
    if (g.instanceArrays == on) return;
    for (GLuint i = 0; i < VertexLayout::kInstanceAttributes; ++i) {
        if (on) glEnableVertexAttribArray(VertexLayout::kInstanceLocation + i);
        else glDisableVertexAttribArray(VertexLayout::kInstanceLocation + i);
    }
    g.instanceArrays = on;
}

// Sends one instance as constant attributes: four matrix columns, then tint, then variation, at
// the same locations the arrays use. The mesh's vertex array must be bound with its instance
// arrays off.
void Renderer::DrawSingle(GpuMesh& g, const Instance& in) {
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(VertexLayout::kInstanceLocation + i, glm::value_ptr(in.model[i]));
    glVertexAttrib4fv(VertexLayout::kInstanceLocation + 4, glm::value_ptr(in.tint));
    glVertexAttrib1f(VertexLayout::kInstanceLocation + 5, in.variation);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
}

// Draws the whole batch in one call when instancing is on, otherwise one call per instance. Both
// ways feed the same shader inputs, so the shaders need no variant.
void Renderer::DrawBatch(GpuProgram&, GpuMesh& g, const Batch& b) {
    glBindVertexArray(g.vao);
    if (!instancing) {
        SetInstanceArrays(g, false);
        for (const Instance& in : b.instances) DrawSingle(g, in);
        return;
    }
    SetInstanceArrays(g, true);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this bind must
    // come before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The pointers are set again for each batch because the start moves with firstInstance. A
    // matrix takes four locations, one per column, so column 2 lies 2 * 16 = 32 bytes into the
    // model.
    const size_t base = b.firstInstance * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(VertexLayout::kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + i * sizeof(glm::vec4)));
    glVertexAttribPointer(VertexLayout::kInstanceLocation + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    glVertexAttribPointer(VertexLayout::kInstanceLocation + 5, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, variation)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    ++stats_.drawCalls;
}

}  // namespace Engine
