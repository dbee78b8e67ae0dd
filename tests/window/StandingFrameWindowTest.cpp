// A frame that shows what the last drawn one showed is not drawn or presented again; any
// change that reaches the screen draws again, and the picture read back is always the current one.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Material.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCanvas.h"

namespace {

// Builds a small scene with one of each kind of thing that can alter the picture, and checks that
// the window draws only when one of them does. Loading the scene fills the pointers held here, and
// each Change uses them to alter a single thing. The test first lets the scene come to rest, then
// applies its Change and expects exactly one new drawn frame before the window rests again.
// Presented and DrawnFrames tell whether a frame was drawn, while the pixels tell whether the
// result is right.
struct Standing {
    Engine::Runtime runtime;
    std::unique_ptr<Engine::WindowPlatform> window;
    Engine::SceneObject* camera = nullptr;
    Engine::SceneObject* box = nullptr;
    Engine::SceneObject* shadow = nullptr;
    Engine::MaterialPtr colour;
    Engine::MeshPtr mesh;
    Engine::TexturePtr paint;
    Engine::TextLabel* label = nullptr;

    // A constructor cannot use ASSERT, which returns from a void function, so a failed open is
    // recorded with EXPECT and the scene is left unbuilt. The test must therefore check window
    // before it uses anything else.
    Standing() {
        const char* display = std::getenv("DISPLAY");
        // The last argument, 0, keeps a driver already chosen in the environment.
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::WindowOptions o;
        o.width = 270;
        o.height = 480;
        o.fixedStep = true;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        window = Engine::WindowPlatform::Open(runtime, o, error);
        EXPECT_NE(window, nullptr) << error;
        if (!window) return;
        // The builder captures this and writes the members when LoadNow runs it, so the object has
        // to stay at the same address, and the pointers are null until then.
        runtime.Scenes().Register("Standing", [this](Engine::SceneManager& s) {
            auto build = s.Build();
            camera = s.CreateObject("Camera");
            camera->AddComponent<Engine::Camera>();
            camera->transform.SetPosition({0.f, 0.f, -10.f});
            s.CreateObject("Light")->AddComponent<Engine::DirectionalLight>();
            colour = std::make_shared<Engine::Material>("Box", "lit");
            colour->SetColor("_BaseColor", {0.8f, 0.2f, 0.2f, 1.f});
            box = s.CreateObject("Box");
            box->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Box({1.f, 1.f, 1.f}), colour);
            box->transform.SetPosition({-1.f, 1.f, 0.f});
            auto painted = std::make_shared<Engine::Material>("Painted", "unlit");
            paint = std::make_shared<Engine::Texture>("Paint", 4, 4, glm::u8vec4(20, 120, 200, 255));
            // Without filtering, a single repainted texel keeps its full colour instead of being
            // mixed with its neighbours.
            paint->linearFilter = false;
            painted->SetTexture("_BaseMap", paint);
            // The mesh is kept as a member so that a Change can edit the very vertices the quad
            // draws.
            mesh = Engine::Primitives::Quad(2.f, 2.f);
            Engine::SceneObject* quad = s.CreateObject("Quad");
            quad->AddComponent<Engine::MeshRenderer>(mesh, painted);
            quad->transform.SetPosition({1.f, -1.f, 0.f});
            auto dark = std::make_shared<Engine::Material>("Shadow", "unlit");
            dark->SetColor("_BaseColor", {0.f, 0.f, 0.f, 0.5f});
            dark->transparent = true;
            shadow = s.CreateObject("Shadow");
            auto* onGround = shadow->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Quad(1.f, 1.f), dark);
            onGround->onGround = true;
            shadow->transform.SetPosition({1.f, 1.f, 0.f});
            Engine::SceneObject* ui = s.CreateObject("Canvas");
            ui->AddComponent<Engine::LayoutRect>();
            ui->AddComponent<Engine::UiCanvas>();
            Engine::SceneObject* text = s.CreateObject("Text", ui);
            text->AddComponent<Engine::LayoutRect>()->Place({0.5f, 0.f}, {0.5f, 0.f}, {0.f, 100.f}, {900.f, 200.f});
            label = text->AddComponent<Engine::TextLabel>();
            label->SetText("Standing");
            label->SetFontSize(120.f);
        });
        runtime.Scenes().LoadNow("Standing");
    }

    // The size is dropped because comparing the vectors compares their lengths too: a picture of
    // another size differs by that alone.
    std::vector<std::uint8_t> Pixels() {
        int w = 0, h = 0;
        return window->ReadPixels(w, h);
    }
};

// The text serves both as the failure message and, stripped to letters and digits, as the test's
// name; make runs between two frames, once the scene is at rest.
struct Change {
    const char* what;
    std::function<void(Standing&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Change.
// Without it, a failing parameter would be printed as raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class StandingFrame : public ::testing::TestWithParam<Change> {};

TEST_P(StandingFrame, IsSkippedUntilSomethingOnScreenChanges) {
    // Each parameter gets a scene of its own, so no change carries over into the next case.
    Standing s;
    ASSERT_NE(s.window, nullptr);
    ASSERT_TRUE(s.window->Frame());
    ASSERT_TRUE(s.window->Frame());   // the scene's first frame settles the layout
    const std::vector<std::uint8_t> before = s.Pixels();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(s.window->Frame());
        EXPECT_FALSE(s.window->Presented()) << "a standing frame, " << i;
    }
    // None of the five frames above was presented, so this read has to return the picture kept
    // from the last drawn one.
    EXPECT_TRUE(s.Pixels() == before) << "the kept picture is still the one shown";
    const long drawn = s.window->Target().DrawnFrames();

    GetParam().make(s);
    ASSERT_TRUE(s.window->Frame());
    EXPECT_TRUE(s.window->Presented()) << GetParam().what;
    // Exactly one more: the change must be drawn, and drawn once, within the single frame that
    // follows it.
    EXPECT_EQ(s.window->Target().DrawnFrames(), drawn + 1);
    const std::vector<std::uint8_t> after = s.Pixels();
    EXPECT_TRUE(after != before) << GetParam().what << " shows in the picture read back";

    // One frame has to be enough to settle. A change that left something marked as altered would
    // be presented again here.
    ASSERT_TRUE(s.window->Frame());
    EXPECT_FALSE(s.window->Presented()) << "standing again after " << GetParam().what;
    EXPECT_TRUE(s.Pixels() == after);
}

// A new entry must change at least one pixel as well as the scene's state, because the test
// compares the pictures too.
INSTANTIATE_TEST_SUITE_P(
    Changes, StandingFrame,
    ::testing::Values(
        Change{"a moved object", [](Standing& s) { s.box->transform.SetPosition({-1.2f, 1.f, 0.f}); }},
        Change{"a material colour", [](Standing& s) { s.colour->SetColor("_BaseColor", {0.2f, 0.8f, 0.2f, 1.f}); }},
        Change{"a painted texel", [](Standing& s) { s.paint->SetPixel(1, 2, {250, 250, 0, 255}); }},
        Change{"a mesh changed in place",
               [](Standing& s) {
                   // Halving the positions shrinks the 2 x 2 quad to 1 x 1 about its own origin.
                   // The vertices are written directly, so MarkChanged follows to announce the
                   // edit.
                   for (Engine::Vertex& v : s.mesh->vertices) v.position *= 0.5f;
                   s.mesh->MarkChanged();
               }},
        Change{"a UI text", [](Standing& s) { s.label->SetText("Standing?"); }},
        Change{"the camera", [](Standing& s) { s.camera->transform.SetPosition({0.3f, 0.f, -10.f}); }},
        Change{"the clear colour",
               [](Standing& s) { s.runtime.Service<Engine::RenderRegistry>().clearColor = {0.5f, 0.1f, 0.1f, 1.f}; }},
        Change{"a moved ground shadow", [](Standing& s) { s.shadow->transform.SetPosition({1.2f, 1.f, 0.f}); }},
        Change{"a hidden object", [](Standing& s) { s.box->SetActive(false); }},
        Change{"a resized window", [](Standing& s) { s.window->ResizeWindow(360, 640); }}),
    [](const ::testing::TestParamInfo<Change>& info) {
        // GoogleTest wants names that are unique, not empty and free of spaces, so "a UI text"
        // becomes "aUItext". Two texts that differ only in spaces or punctuation would clash. The
        // cast matters because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
