/*
 * Collects a frame's quads in one flat vector and marks each layer as a start index and count into
 * it, so growth of the vector never invalidates a layer. Clear starts the frame; layers and quads
 * must then arrive in draw order.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>

namespace Engine {

UiRect UiRect::Intersect(const UiRect& o) const {
    UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
    // Without overlap min passes max: x 0..10 with 20..30 gives 20..10, stored as 20..20.
    if (r.Empty()) r.max = r.min;
    return r;
}

UiRect UiRect::Unbounded() {
    const float big = std::numeric_limits<float>::max();
    return {{-big, -big}, {big, big}};
}

void UiDrawList::Clear(glm::vec2 screenSize) {
    screen_ = screenSize;
    layers_.clear();
    quads_.clear();
}

void UiDrawList::BeginLayer(UiLayer::Space space, const glm::mat4& world, int order) {
    EndLayer();
    UiLayer layer;
    layer.space = space;
    layer.world = space == UiLayer::Space::World ? world : glm::mat4(1.f);
    layer.order = order;
    layer.firstQuad = static_cast<std::uint32_t>(quads_.size());
    layers_.push_back(layer);
}

UiQuad& UiDrawList::AddQuad() {
    if (layers_.empty()) BeginLayer(UiLayer::Space::Screen, glm::mat4(1.f), 0);
    ++layers_.back().quadCount;
    // The reference lasts only until the next AddQuad, which may move the storage.
    return quads_.emplace_back();
}

void UiDrawList::EndLayer() {
    if (!layers_.empty() && layers_.back().quadCount == 0) layers_.pop_back();
}

}  // namespace Engine
