/*
 * Builds draggable tools from JSON content and checks both that a drag works from touch to box
 * limit and that bad content is reported with its file and field. Valid content is driven through
 * a camera and harness touches; invalid fragments go through the same Instantiate helper, so an
 * error from parsing or from building is caught alike.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/input/DragComponents.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"
#include "support/SceneHarness.h"
#include "support/CaseName.h"

using namespace Engine;

namespace {

// Registry and template are locals that are gone on return, while the object lives on in the
// harness scenes. Callers must have built a scene first, and h must outlive the returned pointer.
SceneObject* Instantiate(Testing::SceneHarness& h, const char* text) {
    ComponentRegistry registry;
    RegisterDragComponents(registry);
    ObjectTemplate t = ObjectTemplate::Parse(nlohmann::json::parse(text), "Tools/Brush.json");
    return t.Instantiate(h.Scenes(), nullptr, registry);
}

TEST(DragComponents, ContentToolIsDraggedAndKeptInItsBox) {
    Testing::SceneHarness h;
    h.Build("S", [](SceneManager& s) {
        auto* cam = s.CreateObject("Camera");
        cam->transform.SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    });
    SceneObject* tool = Instantiate(h, R"({
      "name": "Brush",
      "components": [
        {"type": "ManualTranslate", "planeNormal": [0, 0, -1]},
        {"type": "ConstrainToBox", "space": "World", "center": [0, 0, 0], "size": [2, 2, 0]}
      ],
      "children": [{"name": "Hand", "components": [{"type": "MultiFingerUpdate", "translate": ""}]}]
    })");
    auto* multi = tool->Find("Hand")->GetComponent<MultiFingerUpdate>();
    ASSERT_NE(multi, nullptr);
    // Hand has no ManualTranslate of its own, so the reference must land on the one its parent
    // carries.
    EXPECT_EQ(multi->translate, tool->GetComponent<ManualTranslate>());
    h.Press({540, 960});
    h.Step();
    h.Move({2000, 960});
    h.Step();
    // The finger travels 1460 px to the right, nearly 9 units at depth 10, but a box 2 wide
    // centred on the origin stops the tool at x = 1. The zero depth of the box holds z at 0.
    EXPECT_EQ(tool->transform.Position(), glm::vec3(1, 0, 0));
}

// One invalid component: its JSON text, and the field name that the error message has to contain.
struct Bad {
    const char* component;
    const char* field;
};

class BadDragContent : public ::testing::TestWithParam<Bad> {};

TEST_P(BadDragContent, NamesTheFileAndField) {
    Testing::SceneHarness h;
    h.Build("S", [](SceneManager&) {});
    // The fragment becomes the sole component of an otherwise valid object, so nothing else in the
    // content can cause the error.
    std::string text = std::string(R"({"name": "Brush", "components": [)") + GetParam().component + "]}";
    try {
        Instantiate(h, text.c_str());
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Tools/Brush.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().field), std::string::npos) << e.what();
    }
}

// The last fragment stands on an object without any ManualTranslate, so there is nothing for it to
// drive. The index starts each case name because the field "translate" occurs twice and names must
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Drag, BadDragContent,
    ::testing::Values(Bad{R"({"type": "ConstrainToBox", "space": "Local"})", "space"},
                      Bad{R"({"type": "ManualTranslate", "planeNormal": [0, 1]})", "planeNormal"},
                      Bad{R"({"type": "ManualTranslate", "damping": -1})", "damping"},
                      Bad{R"({"type": "MultiFingerUpdate", "translate": "Nowhere"})", "translate"},
                      Bad{R"({"type": "MultiFingerUpdate", "translate": ""})", "translate"}),
    [](const auto& i) { return std::to_string(i.index) + "_" + Testing::CaseName(i.param.field); });

}  // namespace
