/*
 * Checks that render components described in JSON become live components with their mesh, material
 * and other settings, and that wrong entries are reported usefully. The fixture writes one
 * material file, registers the render component types and builds an empty scene; Instantiate then
 * parses a template text and creates its object there. The first test also follows the components
 * into the RenderRegistry and out again, the second looks at the error messages.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderRegistry.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// Holds what an instantiation needs: a scene, a content folder and a registry of component types.
struct RenderContent : ::testing::Test {
    Testing::SceneHarness h;
    Testing::TempDir dir;
    std::unique_ptr<ContentReader> content;
    ComponentRegistry registry;

    void SetUp() override {
        // The material has to be on disk before a template that names it is instantiated: "Wood"
        // stands for Materials/Wood.mat.json.
        std::filesystem::create_directories(dir.Path() / "Materials");
        std::ofstream(dir.Path() / "Materials" / "Wood.mat.json")
            << R"({"shader": "lit", "colors": {"_BaseColor": [0.6, 0.4, 0.2, 1]}})";
        content = std::make_unique<ContentReader>(dir.Path());
        // Without this the registry would not know the type names used in the templates below.
        RegisterRenderComponents(registry);
        h.Build("S", [](SceneManager&) {});
    }
    // Runs parsing and instantiation in one call, so a test sees errors from either step.
    // "Frame.json" is merely a label for messages; no such file is written.
    SceneObject* Instantiate(const std::string& text) {
        ObjectTemplate t = ObjectTemplate::Parse(nlohmann::json::parse(text), "Frame.json");
        return t.Instantiate(h.Scenes(), nullptr, registry, content.get());
    }
};

TEST_F(RenderContent, ObjectsComeWithMeshesMaterialsLinesAndLight) {
    SceneObject* o = Instantiate(R"({"name": "Frame", "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "roundedBox", "size": [2, 1, 0.5], "radius": 0.1},
         "material": "Wood", "tint": [1, 0.5, 0.5, 1]},
        {"type": "LineRenderer", "points": [[0, 0, 0], [1, 1, 0]], "width": 0.2, "loop": true},
        {"type": "DirectionalLight", "color": [1, 1, 1], "intensity": 0.5}]})");
    auto* r = o->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->materials.size(), 1u);
    // The _BaseColor of the material file arrives as the material's main color. The tint stays a
    // separate value on the renderer, so it does not change the material.
    EXPECT_EQ(r->GetMaterial()->MainColor(), glm::vec4(0.6f, 0.4f, 0.2f, 1.f));
    EXPECT_EQ(r->tint, glm::vec4(1, 0.5f, 0.5f, 1));
    EXPECT_FALSE(r->mesh->indices.empty());
    auto* l = o->GetComponent<LineRenderer>();
    EXPECT_EQ(l->points.size(), 2u);
    EXPECT_TRUE(l->loop);
    EXPECT_FLOAT_EQ(o->GetComponent<DirectionalLight>()->intensity, 0.5f);
    // Live components are listed for the renderer, and leave the list when deactivated.
    auto& reg = h.Runtime().Service<RenderRegistry>();
    // The fixture's scene is empty apart from this object, so the lists hold just its components.
    EXPECT_EQ(reg.meshes.size(), 1u);
    EXPECT_EQ(reg.lines.size(), 1u);
    // Deactivating the object must clear the lists; otherwise the renderer would go on drawing
    // something inactive.
    o->SetActive(false);
    EXPECT_TRUE(reg.meshes.empty());
    EXPECT_TRUE(reg.lines.empty());
    EXPECT_TRUE(reg.lights.empty());
}

TEST_F(RenderContent, BadEntriesNameTheFileAndField) {
    struct Case {
        const char* entry;
        const char* field;
    };
    // Covers an unknown choice, a negative size, a missing field, a point with two coordinates
    // instead of three, and a negative intensity.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "mesh": {"shape": "cone"}, "material": "Wood"})", "shape"},
        {R"({"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": -1}, "material": "Wood"})", "radius"},
        {R"({"type": "MeshRenderer", "mesh": {"shape": "box"}})", "material"},
        {R"({"type": "LineRenderer", "points": [[0, 0]]})", "points"},
        {R"({"type": "DirectionalLight", "intensity": -2})", "intensity"},
    };
    for (const Case& c : cases) {
        try {
            // Puts the entry into a complete one-object template, so that the entry is the sole
            // reason for the error.
            Instantiate(std::string(R"({"name": "X", "components": [)") + c.entry + "]}");
            // Reached when nothing was thrown. An exception of another type isn't caught here, and
            // the test framework reports it as a failure.
            ADD_FAILURE() << "no error for " << c.entry;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The message must contain both the label given to Parse and the field's name, so that
            // a content author can find the place.
            EXPECT_NE(what.find("Frame.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

}  // namespace
