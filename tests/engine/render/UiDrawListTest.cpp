// The UI's draw list as the renderer reads it: layers and their quads.
#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>

#include "engine/render/UiDrawList.h"

namespace {

using namespace Engine;

TEST(UiDrawListData, EmptyLayersAreDroppedAndQuadsCounted) {
    UiDrawList list;
    list.Clear({100, 200});
    list.BeginLayer(UiLayer::Space::Screen, glm::mat4(1.f), 0);
    list.BeginLayer(UiLayer::Space::World, glm::mat4(2.f), 1);
    list.AddQuad();
    list.AddQuad();
    // The first Screen layer got no quad before the next BeginLayer, and this one gets none before
    // EndLayer, so both vanish. The World layer with its two quads is left and so moves to index
    // 0.
    list.BeginLayer(UiLayer::Space::Screen, glm::mat4(3.f), 2);
    list.EndLayer();
    ASSERT_EQ(list.Layers().size(), 1u);
    EXPECT_EQ(list.Layers()[0].space, UiLayer::Space::World);
    EXPECT_EQ(list.Layers()[0].quadCount, 2u);
    EXPECT_EQ(list.QuadCount(), 2u);
    EXPECT_EQ(list.ScreenSize(), glm::vec2(100, 200));
}

}  // namespace
