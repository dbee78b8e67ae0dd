/*
 * Builds UI objects from JSON templates and checks that they behave like components set up in
 * code. A valid template is parsed, instantiated under the fixture's canvas, stepped for a frame
 * and then tapped, while a template with an unknown enum word has to throw an error that names the
 * field and the file. In both cases the registry must be filled before Instantiate, which uses it
 * to turn type strings into components.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/ui/UiComponents.h"

using namespace Engine;

namespace {

TEST(UiComponents, TemplateBuildsAWorkingScrollList) {
    UiTesting::UiScene scene;
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    // The list spans 100..500 on both axes. Content stretches over that width and hangs from the
    // top edge, so two columns of 200 fill the 400 pixels exactly.
    const auto json = nlohmann::json::parse(R"({
      "name": "List",
      "components": [
        {"type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [400, 400]},
        {"type": "UiImage", "color": [0, 0, 0, 0.5]},
        {"type": "CanvasGroup", "alpha": 0.5},
        {"type": "ScrollView", "content": "Content", "inertia": false}
      ],
      "children": [
        {"name": "Content",
         "components": [
           {"type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 900]},
           {"type": "GridLayout", "cellSize": [200, 100], "columns": 2}
         ],
         "children": [
           {"name": "A", "components": [{"type": "LayoutRect"}, {"type": "UiImage", "displayType": "Filled",
              "fillMethod": "Vertical", "fillAmount": 0.5}, {"type": "UiButton"}]},
           {"name": "B", "components": [{"type": "LayoutRect"}, {"type": "TextLabel", "text": "Hi", "alignH": "Left"}]}
         ]}
      ]
    })");
    ObjectTemplate t = ObjectTemplate::Parse(json, "List.json");
    SceneObject* list = t.Instantiate(scene.harness.Scenes(), scene.canvas, registry);
    auto* scroll = list->GetComponent<ScrollView>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->Content(), nullptr);
    // The template gives the content only as a string, so this proves it was resolved to the child
    // object of that name.
    EXPECT_EQ(&scroll->Content()->Object(), list->Find("Content"));
    EXPECT_FALSE(scroll->Inertia());
    // The grid places its cells during the frame, so the corners below are meaningful only after
    // this step.
    scene.harness.Step();
    // A is the grid's first cell: top-left of the viewport, half filled from the bottom.
    auto corners = list->Find("A")->GetComponent<LayoutRect>()->WorldCorners();
    EXPECT_NEAR(corners[3].x, 100.f, 1e-3f);
    EXPECT_NEAR(corners[3].y, 500.f, 1e-3f);
    EXPECT_EQ(list->Find("B")->GetComponent<TextLabel>()->HorizontalAlignment(), TextLabel::HAlign::Left);
    int clicks = 0;
    Connection counting = list->Find("A")->GetComponent<UiButton>()->OnClick().Listen([&] { ++clicks; });
    // Cell A covers x 100..300 and y 400..500, so both points of the tap fall inside it.
    scene.Tap({150, 420}, {150, 420});
    EXPECT_EQ(clicks, 1);
}

TEST(UiComponents, BadChoiceNamesTheField) {
    UiTesting::UiScene scene;
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    const auto json = nlohmann::json::parse(
        R"({"name": "X", "components": [{"type": "LayoutRect"}, {"type": "UiImage", "fillMethod": "Spiral"}]})");
    // Parse stays outside the try block because the unknown word is expected to surface from
    // Instantiate.
    ObjectTemplate t = ObjectTemplate::Parse(json, "X.json");
    try {
        t.Instantiate(scene.harness.Scenes(), scene.canvas, registry);
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("fillMethod"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("X.json"), std::string::npos) << e.what();
    }
}

}  // namespace
