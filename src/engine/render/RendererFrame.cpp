// The renderer's CPU half: the frame gathered into batches and sorted, and its fingerprint.
#include "engine/render/Renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

// Works in a fixed order: the view first, because the distances need it, then the light, the
// gathering, the sorting and last the fingerprint. The results stay in members for Submit to read.
void Renderer::BuildFrame(int width, int height) {
    ++frame_;
    // A height of 0, as a minimised window may have, gives an aspect of 1 in place of a division
    // by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / height : 1.f;
    if (const Camera* cam = Camera::Main(runtime_)) {
        view_ = cam->View();
        view_.aspect = aspect;
    } else {
        view_ = DefaultView(aspect);
    }

    lightDir_ = glm::normalize(glm::vec3(0.35f, -0.55f, 0.75f));
    lightColor_ = glm::vec3(0.75f);
    // Only the first registered light counts; the values above stand when there is none.
    // RenderRegistry::Remove moves the last entry into the freed slot, so taking out the first of
    // three lights makes the third one the scene's light.
    if (!registry_.lights.empty()) {
        const DirectionalLight* l = registry_.lights.front();
        lightDir_ = glm::normalize(l->GetTransform().Forward());
        lightColor_ = l->color * l->intensity;
    }

    // Gather: one batch per mesh + material, transparent objects one by one.
    for (Batch& b : batches_) b.instances.clear();
    // Batches were only emptied, not removed, so batchIndex_ still holds and their storage is
    // reused. The transparent list starts over each frame.
    transparent_.clear();
    for (MeshRenderer* r : registry_.meshes) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        const glm::mat4& world = r->GetTransform().LocalToWorld();
        // Each material draws the whole mesh once: a renderer with two materials adds two
        // instances, in two batches.
        for (const MaterialPtr& m : r->materials) {
            if (!m) continue;
            if (m->transparent && !r->onGround) {
                // Measured to the object's origin, the translation column of its matrix, and not
                // to its nearest surface.
                const float d = glm::length(glm::vec3(world[3]) - view_.position);
                transparent_.push_back({r->mesh.get(), m.get(), r->mesh, m, {world, r->tint, r->variation}, d});
                continue;
            }
            auto key = std::make_pair(static_cast<const void*>(r->mesh.get()), static_cast<const void*>(m.get()));
            auto it = batchIndex_.find(key);
            size_t index;
            // The key is a pair of raw addresses. A batch holds shared references to both objects,
            // so neither address can be reused while the batch exists. The comparison also makes
            // sure the stored position still leads to the right batch.
            if (it == batchIndex_.end() || batches_[it->second].mesh != r->mesh.get() ||
                batches_[it->second].material != m.get()) {
                index = batches_.size();
                // Transparent objects off the ground have already gone their own way, so a
                // transparent material here means a ground batch.
                batches_.push_back({r->mesh.get(), m.get(), r->mesh, m, {}, 0, m->transparent});
                batchIndex_[key] = index;
            } else {
                index = it->second;
            }
            batches_[index].instances.push_back({world, r->tint, r->variation});
        }
    }
    // Batches that drew nothing this frame are dropped now and then, so freed meshes and
    // materials are not kept alive by the cache.
    if (frame_ % 120 == 0) PruneCaches();

    // These lists hold positions in batches_, so they are filled after the pruning, which can
    // renumber it.
    order_.clear();
    groundOrder_.clear();
    size_t total = 0;
    for (size_t i = 0; i < batches_.size(); ++i) {
        Batch& b = batches_[i];
        if (b.instances.empty()) continue;
        (b.ground ? groundOrder_ : order_).push_back(i);
        total += b.instances.size();
        if (!b.ground) continue;
        // Where they overlap they blend far to near, as the other transparent ones do.
        const glm::vec3 eye = view_.position;
        // Far to near, which leaves the nearest instance at the back for the line below. The
        // stable sort keeps instances at equal distance in the order they were gathered, so they
        // do not swap from frame to frame.
        std::stable_sort(b.instances.begin(), b.instances.end(), [&](const Instance& x, const Instance& y) {
            return glm::length(glm::vec3(x.model[3]) - eye) > glm::length(glm::vec3(y.model[3]) - eye);
        });
        const float nearest = glm::length(glm::vec3(b.instances.back().model[3]) - eye);
        // A size of 1 means the first ground batch of this frame, which overwrites last frame's
        // values. After that the smallest distance and the highest queue win: batches at 9 and 6
        // with queues 1 and 2 give 6 and 2.
        if (groundOrder_.size() == 1 || nearest < groundDistance_) groundDistance_ = nearest;
        if (groundOrder_.size() == 1 || b.material->renderQueue > groundQueue_) groundQueue_ = b.material->renderQueue;
    }
    // Puts batches with the same shader together, and within those the ones with the same
    // material. The address order means nothing beyond that grouping.
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const Material* ma = batches_[a].material;
        const Material* mb = batches_[b].material;
        if (ma->Shader() != mb->Shader()) return ma->Shader() < mb->Shader();
        return ma < mb;
    });
    // All batches are laid end to end in one array, opaque before ground. Batches of 3, 5 and 2
    // instances start at 0, 3 and 8, and the array holds 10. Without instancing the array keeps
    // its old contents.
    if (instancing) {
        instanceData_.resize(total);
        size_t at = 0;
        for (const std::vector<size_t>* list : {&order_, &groundOrder_})
            for (size_t i : *list) {
                Batch& b = batches_[i];
                b.firstInstance = at;
                std::copy(b.instances.begin(), b.instances.end(), instanceData_.begin() + static_cast<long>(at));
                at += b.instances.size();
            }
    }
    TakeFingerprint(width, height);
}

// Whatever Submit reads goes in, in the order it draws.
void Renderer::TakeFingerprint(int width, int height) {
    // A new value that changes the picture must be added here as well; otherwise two different
    // frames could get the same fingerprint.
    FrameFingerprint& f = print_;
    f.Begin();
    f.Add(width);
    f.Add(height);
    f.Add(instancing);
    f.Add(view_.position);
    f.Add(view_.rotation);
    f.Add(view_.fieldOfView);
    f.Add(view_.nearClip);
    f.Add(view_.farClip);
    f.Add(view_.aspect);
    f.Add(lightDir_);
    f.Add(lightColor_);
    f.Add(registry_.ambient);
    f.Add(registry_.clearColor);
    auto addBatches = [&](const std::vector<size_t>& order) {
        for (size_t i : order) {
            const Batch& b = batches_[i];
            f.Add(b.meshRef);
            f.Add(*b.material);
            // Hashed as raw bytes, so Instance must stay free of padding, whose contents are
            // undefined. It is 21 floats now: 16 for the matrix, 4 for the tint and 1 for the
            // variation.
            f.AddBytes(b.instances.data(), b.instances.size() * sizeof(Instance));
        }
    };
    // The count goes in ahead of the list, so a batch moving from the opaque list to the ground
    // list cannot leave the same sequence of values.
    f.Add(order_.size());
    addBatches(order_);
    f.Add(groundOrder_.size());
    f.Add(groundDistance_);
    addBatches(groundOrder_);
    f.Add(transparent_.size());
    for (const Transparent& t : transparent_) {
        f.Add(t.meshRef);
        f.Add(*t.material);
        f.Add(t.instance);
        f.Add(t.distance);
    }
    f.Add(registry_.lines.size());
    for (const LineRenderer* l : registry_.lines) {
        f.AddBytes(l->points.data(), l->points.size() * sizeof(glm::vec3));
        f.Add(l->width);
        // Two flags in one byte: loop is bit 0 and worldSpace bit 1, so both together give 3.
        f.Add(static_cast<std::uint8_t>(l->loop | l->worldSpace << 1));
        // A world-space line ignores its object's transform, so moving that object must not count
        // as a change.
        if (!l->worldSpace) f.Add(l->GetTransform().LocalToWorld());
        f.Add(l->material != nullptr);
        if (l->material) f.Add(*l->material);
    }
    f.Add(registry_.particles.size());
    for (const ParticleRenderer* r : registry_.particles) {
        const ParticleSpan span = r->Span();
        // A span without particles counts as empty whatever its count says, which keeps the loop
        // off a null pointer.
        const size_t count = span.particles ? span.count : 0;
        f.Add(count);
        for (size_t i = 0; i < count; ++i) {
            const Particle& q = span.particles[i];
            f.Add(q.position);
            f.Add(q.color);
            f.Add(q.size);
            f.Add(q.rotation);
        }
        f.Add(span.tint);
        f.Add(r->Color());
        f.Add(r->Texture());
        f.Add(r->additive);
    }
    // The source may be unset or may return null. Either way the flag goes in, so a frame without
    // a UI differs from one with an empty UI.
    const UiDrawList* ui = uiSource_ ? uiSource_() : nullptr;
    f.Add(ui != nullptr);
    if (ui) {
        f.Add(ui->ScreenSize());
        f.Add(ui->Layers().size());
        for (const UiLayer& layer : ui->Layers()) {
            f.Add(layer.space);
            f.Add(layer.world);
            f.Add(layer.firstQuad);
            f.Add(layer.quadCount);
        }
        f.Add(ui->QuadCount());
        for (const UiQuad& q : ui->Quads()) {
            f.Add(q.corners);
            f.Add(q.uvs);
            f.Add(q.color);
            f.Add(q.clip);
            f.Add(q.texture);
        }
    }
    fingerprint_ = f.Finish();
}

}  // namespace Engine
