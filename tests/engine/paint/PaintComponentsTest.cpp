/*
 * Loads paint components from JSON content and checks that values and references arrive. The
 * registry must know the paint types before Instantiate turns the parsed template into objects. A
 * second template with an opacity out of range checks that the error names the field.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/paint/PaintComponents.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/Projector.h"
#include "engine/paint/Stamper.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

TEST(PaintComponentsTest, ContentWiresSurfacesAndTools) {
    Testing::SceneHarness h;
    h.Build("S", [](SceneManager&) {});
    ComponentRegistry registry;
    RegisterPaintComponents(registry);
    // Targets name an object, and the test expects the PaintSurface found on it. The tip is a path
    // from below the root, so it starts at Marker and not at Frame.
    auto t = ObjectTemplate::Parse(nlohmann::json::parse(R"({"name": "Frame", "children": [
        {"name": "Burlap", "euler": [-90, 0, 0], "components": [
            {"type": "PaintableTexture", "width": 64, "height": 32, "fill": [1, 1, 1, 0]},
            {"type": "PaintSurface", "size": [9, 4.5]}]},
        {"name": "Marker", "children": [{"name": "Tip"}], "components": [
            {"type": "Stamper", "target": "Burlap", "tip": "Marker/Tip", "radius": 0.2,
             "color": [0, 0, 1], "hardness": 0.5, "opacity": 0.8}]},
        {"name": "Aim", "components": [{"type": "Projector", "target": "Burlap", "radius": 1, "opacity": 0.5}]}]})"),
        "Levels/L01/Frame.json");
    SceneObject* frame = t.Instantiate(h.Scenes(), nullptr, registry);
    auto* paint = frame->Find("Burlap")->GetComponent<PaintableTexture>();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->Texture()->Width(), 64);
    EXPECT_EQ(paint->Texture()->GetPixel(3, 3), glm::u8vec4(255, 255, 255, 0));
    auto* surface = frame->Find("Burlap")->GetComponent<PaintSurface>();
    EXPECT_EQ(surface->size, glm::vec2(9.f, 4.5f));
    auto* stamper = frame->Find("Marker")->GetComponent<Stamper>();
    EXPECT_EQ(stamper->target, surface);
    EXPECT_EQ(stamper->tip, frame->Find("Marker/Tip"));
    EXPECT_FLOAT_EQ(stamper->opacity, 0.8f);
    EXPECT_EQ(frame->Find("Aim")->GetComponent<Projector>()->target, surface);

    auto bad = ObjectTemplate::Parse(nlohmann::json::parse(
        R"({"name": "M", "components": [{"type": "Stamper", "opacity": 2}]})"), "m.json");
    // Parse stands outside the try, so the range error has to come from Instantiate. If nothing is
    // thrown, FAIL records that and leaves the test. The expected field includes the component's
    // index in the list.
    try {
        bad.Instantiate(h.Scenes(), nullptr, registry);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.Field(), "components[0].opacity");
    }
}

}  // namespace
