// Quads with different textures share a UI draw while they need at most four between them,
// and each still shows its own texture (or its colour alone, without one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "window/TestWindow.h"

namespace {

// Draws six full-height columns through a hand-made UI list and checks both the number of draw
// calls and the colour each column ends up with. The renderer asks the UI source for the list
// during Frame, which fills in the statistics and the picture read afterwards. The plain column
// sits among the textured ones, so it also shows that a quad without a texture does not break a
// shared draw.
TEST(UiRuns, QuadsOfFiveTexturesAndAPlainOneDrawInTwoCallsEachShowingItsOwn) {
    Engine::Runtime runtime;
    std::string error;
    auto window = Testing::OpenTestWindow(runtime, 270, 480, error);
    ASSERT_NE(window, nullptr) << error;
    // The scene holds a single bare object, so the draws counted below come from the UI list.
    runtime.Scenes().Register("Empty", [](Engine::SceneManager& s) { s.CreateObject("Nothing"); });
    runtime.Scenes().LoadNow("Empty");

    // Six columns: five solid textures with a plain quad (no texture, its colour) third.
    const std::vector<glm::u8vec4> colours = {{200, 20, 20, 255}, {20, 200, 20, 255}, {90, 60, 30, 255},
                                              {20, 20, 200, 255}, {200, 200, 20, 255}, {20, 200, 200, 255}};
    std::vector<Engine::TexturePtr> textures;
    // Index 2 stays null on purpose; its colour goes into the quad instead.
    for (size_t i = 0; i < colours.size(); ++i)
        textures.push_back(i == 2 ? nullptr
                                  : std::make_shared<Engine::Texture>("Solid" + std::to_string(i), 2, 2, colours[i]));
    // Lives outside the callback because the callback returns its address, and the renderer reads
    // it after the call has returned.
    Engine::UiDrawList list;
    window->GetRenderer().SetUiSource([&]() -> const Engine::UiDrawList* {
        const glm::vec2 screen{540.f, 960.f};   // layer units, stretched over the content area
        list.Clear(screen);
        list.BeginLayer(Engine::UiLayer::Space::Screen, glm::mat4(1.f), 0);
        // 540 / 6 = 90 layer units a column, which is 45 pixels in a picture 270 wide.
        const float w = screen.x / static_cast<float>(colours.size());
        for (size_t i = 0; i < colours.size(); ++i) {
            Engine::UiQuad& q = list.AddQuad();
            const float x0 = w * static_cast<float>(i), x1 = x0 + w;
            q.corners = {glm::vec2(x0, 0.f), glm::vec2(x1, 0.f), glm::vec2(x1, screen.y), glm::vec2(x0, screen.y)};
            q.uvs = {glm::vec2(0.f, 0.f), glm::vec2(1.f, 0.f), glm::vec2(1.f, 1.f), glm::vec2(0.f, 1.f)};
            q.texture = textures[i];
            // White leaves a texture's own colour unchanged. The plain quad carries its colour
            // itself, scaled to 0..1: 90 becomes about 0.353.
            q.color = textures[i] ? glm::vec4(1.f) : glm::vec4(glm::vec3(colours[i]) / 255.f, 1.f);
        }
        list.EndLayer();
        return &list;
    });
    ASSERT_TRUE(window->Frame());
    // Columns 0, 1, 3 and 4 use up the four textures, with the plain column 2 among them; column 5
    // needs a fifth and opens the second call.
    EXPECT_EQ(window->GetRenderer().Stats().drawCalls, 2) << "four textures and the plain quad, then the fifth";

    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = window->ReadPixels(width, height);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < colours.size(); ++i) {
        // The middle of the column, away from its edges: for column 2, 2.5 * 270 / 6 = 112.5, cut
        // to 112.
        const int x = static_cast<int>((static_cast<float>(i) + 0.5f) * width / colours.size());
        const std::uint8_t* p = &pixels[(static_cast<size_t>(height / 2) * width + x) * 4];
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], colours[i][c], 1) << "column " << i << ", channel " << c;
    }
}

}  // namespace
