/*
 * Takes JSON content through ObjectTemplate's stages: Parse checks the document, CheckTypes looks
 * at component types against a registry, and Instantiate builds scene objects in a SceneHarness.
 * The registry knows one component, Spinner, which records in OnCreate what its fields held, so a
 * test can tell whether waking came after loading. Bad documents take the same path and must end
 * in a ContentError that names the file and the field. The last tests cover the object limit and a
 * build that fails halfway.
 */
#include <gtest/gtest.h>

#include <cctype>

#include <string>

#include "engine/assets/ContentLimits.h"
#include "engine/assets/ObjectTemplate.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// A component whose fields come from content and which notes what it saw when it woke.
struct Spinner : Component {
    float speed = 0.f;
    std::string label;
    SceneObject* partner = nullptr;
    // Stays -1 until OnCreate runs. A woken Spinner would hold its speed instead, 0 at the
    // default, and no template here uses a negative one, so -1 proves that it was not woken.
    float speedAtCreate = -1.f;
    bool partnerAtCreate = false;
    void OnCreate() override {
        speedAtCreate = speed;
        partnerAtCreate = partner != nullptr;
    }
};

ComponentRegistry TestRegistry() {
    ComponentRegistry r;
    // Reads one Spinner entry. Speed is required, so a missing or non-numeric value ends in a
    // ContentError, while label falls back to an empty string.
    r.Register<Spinner>("Spinner", [](Spinner& s, const JsonField& e, ComponentContext& ctx) {
        s.speed = e["speed"].Float();
        s.label = e.String("label", "");
        if (e.Has("partner")) {
            JsonField ref = e["partner"];
            // The partner may be an object that is not built yet, as when the root points to its
            // own grandchild, so the lookup waits until the tree exists. ref is copied because it
            // is local to this block; s and ctx are held by reference and must still be alive when
            // the callback runs.
            ctx.AfterBuild([&s, ref, &ctx] { s.partner = ctx.FindObject(ref); });
        }
    });
    return r;
}

// The root's partner lies two levels down and Path_0 is inactive, so this one document exercises
// late references, nested paths and an object that must not wake.
const char* kTemplate = R"({
  "name": "Tuft_Paths", "tag": "Paths", "layer": 3, "position": [1, 2, 3], "euler": [0, 90, 0],
  "components": [ { "type": "Spinner", "speed": 2.5, "partner": "Path_1/Tip" } ],
  "children": [
    { "name": "Path_0", "active": false, "scale": [2, 2, 2],
      "components": [ { "type": "Spinner", "speed": 1, "label": "first" } ] },
    { "name": "Path_1", "position": [0, -1, 0],
      "children": [ { "name": "Tip", "components": [ { "type": "Spinner", "speed": 3 } ] } ] }
  ] })";

TEST(ObjectTemplateTest, RoundTripsAndInstantiatesNestedChildrenWithComponents) {
    auto json = nlohmann::json::parse(kTemplate);
    ObjectTemplate t = ObjectTemplate::Parse(json, "Levels/L01/Tuft_Paths.json");
    ObjectTemplate again = ObjectTemplate::Parse(t.ToJson(), "Levels/L01/Tuft_Paths.json");
    // Compares two ToJson results rather than ToJson with the source text, so a difference in how
    // the JSON was first written does not matter.
    EXPECT_EQ(again.ToJson(), t.ToJson());
    ASSERT_EQ(again.children.size(), 2u);
    EXPECT_EQ(again.children[1].children[0].name, "Tip");

    Testing::SceneHarness h;
    h.Build("S", [](SceneManager&) {});
    ComponentRegistry registry = TestRegistry();
    SceneObject* root = again.Instantiate(h.Scenes(), nullptr, registry);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Tag(), "Paths");
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_NEAR(root->transform.LocalPosition().z, 3.f, 1e-5f);
    EXPECT_NEAR(root->transform.LocalEulerAngles().y, 90.f, 1e-3f);
    SceneObject* p0 = root->Find("Path_0");
    SceneObject* tip = root->Find("Path_1/Tip");
    ASSERT_TRUE(p0 && tip);
    EXPECT_FALSE(p0->ActiveSelf());
    EXPECT_TRUE(tip->ActiveInHierarchy());
    EXPECT_EQ(p0->transform.LocalScale(), glm::vec3(2.f));
    Spinner* rootSpin = root->GetComponent<Spinner>();
    EXPECT_EQ(rootSpin->partner, tip);
    // Lifecycle calls came after every field and reference was set.
    EXPECT_EQ(rootSpin->speedAtCreate, 2.5f);
    EXPECT_TRUE(rootSpin->partnerAtCreate);
    EXPECT_EQ(tip->GetComponent<Spinner>()->speedAtCreate, 3.f);
    EXPECT_EQ(p0->GetComponent<Spinner>()->label, "first");
    EXPECT_EQ(p0->GetComponent<Spinner>()->speedAtCreate, -1.f);   // inactive: not woken
}

// Both pointers refer to string literals, so copies of a case stay valid for the whole run.
struct BadCase {
    const char* json;
    const char* field;   // the field path the error must name
};

class MalformedTemplate : public ::testing::TestWithParam<BadCase> {};

// The three calls share one try block because errors surface at different stages. Parse is not
// given the registry, so it cannot know that "Wobbler" is unregistered, and a partner such as
// "Nope" can be looked up only once the objects exist.
TEST_P(MalformedTemplate, ErrorNamesTheFileAndTheField) {
    const BadCase bc = GetParam();
    Testing::SceneHarness h;
    h.Build("S", [](SceneManager&) {});
    ComponentRegistry registry = TestRegistry();
    try {
        ObjectTemplate t = ObjectTemplate::Parse(nlohmann::json::parse(bc.json), "Levels/L02/Broken.json");
        t.CheckTypes(registry);
        t.Instantiate(h.Scenes(), nullptr, registry);
        FAIL() << "accepted " << bc.json;
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "Levels/L02/Broken.json");
        EXPECT_EQ(e.Field(), bc.field) << e.what();
        EXPECT_NE(std::string(e.what()).find("Levels/L02/Broken.json"), std::string::npos);
    }
}

// Paths start below the root and count from zero, so a bad speed in the second child's first
// component is children[1].components[0].speed. An array of the wrong length is reported by its
// own name, as in position, and a bad element with its index, as in scale[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTemplate,
    ::testing::Values(BadCase{R"({"active": true})", "name"},
                      BadCase{R"({"name": "Paths 1"})", "name"},
                      BadCase{R"({"name": "A", "children": [{"name": "../up"}]})", "children[0].name"},
                      BadCase{R"({"name": "A", "position": [1, 2]})", "position"},
                      BadCase{R"({"name": "A", "scale": [1, "x", 1]})", "scale[1]"},
                      BadCase{R"({"name": "A", "layer": 40})", "layer"},
                      BadCase{R"({"name": "A", "children": [{"name": "B", "position": [1.8e19, 0, 0]}]})",
                              "children[0].position[0]"},
                      BadCase{R"({"name": "A", "position": [0, -101, 0]})", "position[1]"},
                      BadCase{R"({"name": "A", "scale": [1, 1, 1e9]})", "scale[2]"},
                      BadCase{R"({"name": "A", "euler": [0, 1e12, 0]})", "euler[1]"},
                      BadCase{R"({"name": "A", "colour": [1, 0, 0]})", "colour"},
                      BadCase{R"({"name": "A", "components": [{"speed": 1}]})", "components[0].type"},
                      BadCase{R"({"name": "A", "components": [{"type": "Wobbler"}]})", "components[0].type"},
                      BadCase{R"({"name": "A", "children": [{"name": "B"}, {"name": "C",
                                  "components": [{"type": "Spinner", "speed": "fast"}]}]})",
                              "children[1].components[0].speed"},
                      BadCase{R"({"name": "A", "components": [{"type": "Spinner", "speed": 1, "partner": "Nope"}]})",
                              "components[0].partner"}),
    // Named by the field the error must name, so the test names stay the same from run to run.
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // The index keeps names unique, since several cases share a field. Test names may hold
        // only letters, digits and underscores, so case 4, scale[1], becomes 4_scale_1_.
        std::string name = std::to_string(info.index) + "_";
        for (const char* c = info.param.field; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ObjectTemplateTest, ATemplateOfMoreObjectsThanALevelHoldsIsRefused) {
    nlohmann::json children = nlohmann::json::array();
    // The root counts as an object too, so the loop stops one short of the limit: with a limit of
    // 4 it would add 3 children.
    for (size_t i = 0; i + 1 < ContentLimits::kTemplateObjects; ++i) children.push_back({{"name", "P"}});
    nlohmann::json doc = {{"name", "A"}, {"children", children}};
    EXPECT_EQ(ObjectTemplate::Parse(doc, "Levels/L02/Many.json").children.size(), ContentLimits::kTemplateObjects - 1);
    doc["children"].push_back({{"name", "One_too_many"}});
    try {
        ObjectTemplate::Parse(doc, "Levels/L02/Many.json");
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        // The children already there take indexes 0 to limit - 2, so the extra one sits at limit -
        // 1, and the error must point at it and not at the root.
        EXPECT_EQ(e.Field(), "children[" + std::to_string(ContentLimits::kTemplateObjects - 1) + "]");
        EXPECT_NE(std::string(e.what()).find("objects in one template"), std::string::npos) << e.what();
    }
}

// A is complete, but its child B lacks the required speed. Parse accepts that, and the error comes
// when Instantiate runs the Spinner reader, with part of the tree already built.
TEST(ObjectTemplateTest, FailedInstantiationWakesNothing) {
    Testing::SceneHarness h;
    h.Build("S", [](SceneManager&) {});
    ComponentRegistry registry = TestRegistry();
    auto t = ObjectTemplate::Parse(nlohmann::json::parse(R"({"name": "A",
        "components": [{"type": "Spinner", "speed": 1}],
        "children": [{"name": "B", "components": [{"type": "Spinner"}]}]})"), "x.json");
    EXPECT_THROW(t.Instantiate(h.Scenes(), nullptr, registry), ContentError);
    auto roots = h.Scenes().Roots();
    ASSERT_EQ(roots.size(), 1u);                 // freed at the end of the frame
    EXPECT_TRUE(roots[0]->IsDestroyed());
    // The destroyed root keeps its components until the frame ends, so its Spinner can still be
    // inspected here, before Step.
    ASSERT_NE(roots[0]->GetComponent<Spinner>(), nullptr);
    EXPECT_EQ(roots[0]->GetComponent<Spinner>()->speedAtCreate, -1.f);   // never woken
    // Find must pass over the destroyed root even while Roots still lists it.
    EXPECT_EQ(h.Scenes().Find("A"), nullptr);
    h.Step();
    EXPECT_TRUE(h.Scenes().Roots().empty());
}

}  // namespace
