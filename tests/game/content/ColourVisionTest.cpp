// The colour-vision check of the content generator: the colour difference against published
// reference values, the simulated visions on a table of colour pairs, and the shipped designs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ColourVision.h"
#include "Design.h"
#include "Generate.h"
#include "game/ui/ColourSymbols.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

namespace {

using ContentGen::ClosePair;
using ContentGen::Vision;

TEST(ColourVision, DeltaE2000MatchesTheReferenceData) {
    // Pairs 1, 17, 18 and 34 of the formula's published test data.
    struct Case {
        glm::vec3 a, b;
        float expected;
    };
    const Case cases[] = {
        {{50.f, 2.6772f, -79.7751f}, {50.f, 0.f, -82.7485f}, 2.0425f},
        {{50.f, 2.5f, 0.f}, {73.f, 25.f, -18.f}, 27.1492f},
        {{50.f, 2.5f, 0.f}, {61.f, -5.f, 29.f}, 22.8977f},
        {{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ContentGen::DeltaE2000(c.a, c.b), c.expected, 1e-3f);
        EXPECT_NEAR(ContentGen::DeltaE2000(c.b, c.a), c.expected, 1e-3f);
    }
    EXPECT_FLOAT_EQ(ContentGen::DeltaE2000({40.f, 10.f, -20.f}, {40.f, 10.f, -20.f}), 0.f);
}

TEST(ColourVision, SrgbWhiteAndBlackInLab) {
    const glm::vec3 white = ContentGen::SrgbToLab({1.f, 1.f, 1.f});
    EXPECT_NEAR(white.x, 100.f, 0.01f);
    EXPECT_NEAR(white.y, 0.f, 0.01f);
    EXPECT_NEAR(white.z, 0.f, 0.01f);
    EXPECT_NEAR(ContentGen::SrgbToLab({0.f, 0.f, 0.f}).x, 0.f, 0.01f);
}

TEST(ColourVision, GreysLookTheSameUnderEveryVision) {
    for (Vision v : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
        const glm::vec3 grey = ContentGen::SimulateVision({0.5f, 0.5f, 0.5f}, v);
        EXPECT_NEAR(grey.r, 0.5f, 0.01f) << ContentGen::VisionName(v);
        EXPECT_NEAR(grey.g, 0.5f, 0.01f) << ContentGen::VisionName(v);
        EXPECT_NEAR(grey.b, 0.5f, 0.01f) << ContentGen::VisionName(v);
    }
}

glm::vec4 Hex(const char* hex) { return ContentGen::ParseHexColor(hex); }

std::set<Vision> CloseUnder(const char* a, const char* b) {
    std::set<Vision> visions;
    for (const ClosePair& p : ContentGen::CheckColourVision({Hex(a), Hex(b)})) {
        EXPECT_EQ(p.first, 0);
        EXPECT_EQ(p.second, 1);
        EXPECT_LT(p.deltaE, ContentGen::kMinColourDifference);
        visions.insert(p.vision);
    }
    return visions;
}

TEST(ColourVision, PairsThatLookAlike) {
    struct Case {
        const char* a;
        const char* b;
        std::set<Vision> close;
    };
    const Case cases[] = {
        {"#ff0000", "#00a000", {Vision::Deuteranopia}},       // red and green
        {"#d62839", "#5d7a2a", {Vision::Deuteranopia}},       // cherry and leaf
        {"#0000ff", "#ffff00", {}},                           // blue and yellow stay apart
        {"#1f77b4", "#ffd700", {}},
        {"#00c0ff", "#60d080", {Vision::Tritanopia}},         // sky blue and green: only without blue cones
        {"#ff80c0", "#ff8080", {Vision::Tritanopia}},         // pink and salmon
        {"#f1e3c8", "#fffaf0",                                // cream and white: close for everyone
         {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}},
        {"#264653", "#f4e9cd", {}},                           // dark and light
    };
    for (const Case& c : cases) EXPECT_EQ(CloseUnder(c.a, c.b), c.close) << c.a << " " << c.b;
}

TEST(ColourVision, ReportsEveryClosePairOfADesignInOrder) {
    // Red, green, blue, and a second red: 0-1 alike without green cones, 0-3 alike always.
    const std::vector<glm::vec4> colors{Hex("#ff0000"), Hex("#00a000"), Hex("#0000ff"), Hex("#f00808")};
    const auto pairs = ContentGen::CheckColourVision(colors);
    ASSERT_FALSE(pairs.empty());
    for (size_t i = 1; i < pairs.size(); ++i) {
        const auto& p = pairs[i - 1];
        const auto& q = pairs[i];
        EXPECT_TRUE(std::tie(p.first, p.second, p.vision) < std::tie(q.first, q.second, q.vision));
    }
    EXPECT_EQ(pairs.front().first, 0);
    EXPECT_EQ(pairs.front().second, 1);
    EXPECT_EQ(pairs.front().vision, Vision::Deuteranopia);
    int sameRed = 0;
    for (const auto& p : pairs) sameRed += p.first == 0 && p.second == 3;
    EXPECT_EQ(sameRed, 4);
    EXPECT_EQ(ContentGen::Describe(pairs.front(), colors).rfind("colours 0 #ff0000 and 1 #00a000 look alike under deuteranopia", 0),
              0u);
    // A stricter eye finds nothing.
    EXPECT_TRUE(ContentGen::CheckColourVision({Hex("#ff0000"), Hex("#00a000")}, 1.f).empty());
}

// Every shipped design keeps its colours apart with normal vision, and under each dichromacy
// either by colour or by symbol; the generator refuses anything else.
TEST(ColourVision, ShippedDesignsAreToldApartByColourOrSymbol) {
    namespace fs = std::filesystem;
    int designs = 0;
    for (const auto& e : fs::directory_iterator(fs::path(KESTO_SOURCE_DIR) / "contentgen" / "designs")) {
        if (e.path().extension() != ".json") continue;
        const ContentGen::Design d = ContentGen::ReadDesign(e.path().string(), "L00");
        ++designs;
        EXPECT_TRUE(ContentGen::CheckColours(d).refused.empty()) << e.path();
        for (const ClosePair& p : ContentGen::CheckColourVision(d)) {
            EXPECT_NE(p.vision, Vision::Normal) << e.path();
            EXPECT_NE(Kesto::UI::ColourSymbols::For(p.first), Kesto::UI::ColourSymbols::For(p.second)) << e.path();
        }
    }
    EXPECT_GE(designs, 12);
}

std::vector<glm::vec4> Colours(std::initializer_list<const char*> hexes) {
    std::vector<glm::vec4> out;
    for (const char* h : hexes) out.push_back(Hex(h));
    return out;
}

// What the designer is told: colours no one could tell apart are refused with their ΔE00;
// colours only the symbols keep apart under a dichromacy are noted, once per vision.
TEST(ColourVision, CheckColoursRefusesWhatNoOneCanTellApartAndNotesWhatOnlySymbolsKeepApart) {
    struct Case {
        const char* what;
        std::vector<glm::vec4> colors;
        std::vector<std::string> refused, notes;
    };
    const Case cases[] = {
        {"two reds all but the same",
         Colours({"#d62839", "#d8293a"}),
         {"colours 0 #d62839 and 1 #d8293a look alike with normal vision (\u0394E00 0.49, under 10): no player "
          "could tell their yarns apart"},
         {}},
        {"cherry and leaf",
         Colours({"#d62839", "#5d7a2a"}),
         {},
         {"under deuteranopia only the colour symbols keep colours 0 #d62839 (circle) and 1 #5d7a2a (triangle) "
          "apart (\u0394E00 5.3)"}},
        {"blue and yellow", Colours({"#0000ff", "#ffff00"}), {}, {}},
        {"a ninth colour takes the first one's symbol again",
         Colours({"#ff0000", "#0000ff", "#000000", "#ffffff", "#00ffff", "#ff00ff", "#ffff00", "#808080", "#00a000"}),
         {"colours 0 #ff0000 and 8 #00a000 look alike under deuteranopia (\u0394E00 5.0), and their colour symbols "
          "are the same (circle)"},
         {"under protanopia only the colour symbols keep colours 3 #ffffff (star) and 4 #00ffff (diamond) apart "
          "(\u0394E00 6.6)"}},
    };
    for (const Case& c : cases) {
        const ContentGen::ColourReport report = ContentGen::CheckColours(c.colors);
        EXPECT_EQ(report.refused, c.refused) << c.what;
        EXPECT_EQ(report.notes, c.notes) << c.what;
    }
}

// A design that is refused says so with its file and every line, when the levels are built.
TEST(ColourVision, BuildingTheLevelsRefusesADesignWithColoursAlike) {
    Testing::TempDir designs;
    Testing::WriteText(designs.Path() / "01_reds.json", R"({"colors": ["#d62839", "#d8293a"], "shapes": [
        {"type": "circle", "center": [0, 0], "radius": 3, "color": 0},
        {"type": "circle", "center": [0, 0], "radius": 1.5, "color": 1}]})");
    try {
        ContentGen::BuildLevels(designs.Str());
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("01_reds.json: colours 0 #d62839 and 1 #d8293a look alike with normal vision"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
