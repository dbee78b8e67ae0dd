// `make level`: one design becomes a checked level at the end of the catalogue, or is refused
// with what failed and nothing changed. Always on copies of the content and the designs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <fmt/format.h>

#include "AddLevel.h"
#include "engine/assets/ContentReader.h"
#include "game/ContentCheck.h"
#include "game/core/GameContent.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

namespace {

namespace fs = std::filesystem;

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            out[fs::relative(e.path(), root).generic_string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    return out;
}

// A work folder holding copies of the shipped content and designs, and a design to add.
struct Workspace {
    Testing::TempDir dir;
    Workspace() {
        fs::create_directories(Content());
        Testing::CopyShippedContent(Content());
        fs::copy(fs::path(KESTO_SOURCE_CONTENT) / "Preview", Content() / "Preview", fs::copy_options::recursive);
        fs::copy(fs::path(KESTO_SOURCE_DIR) / "contentgen/designs", Designs(), fs::copy_options::recursive);
    }
    fs::path Content() const { return dir.Path() / "content"; }
    fs::path Designs() const { return dir.Path() / "designs"; }
    fs::path Preview() const { return dir.Path() / "preview"; }

    std::string Design(const std::string& name, const std::string& text) const {
        fs::path p = dir.Path() / name;
        Testing::WriteText(p, text);
        return p.string();
    }
    ContentGen::AddLevelResult Add(const std::string& design) const {
        ContentGen::AddLevelRequest rq;
        rq.design = design;
        rq.contentRoot = Content().string();
        rq.designsDir = Designs().string();
        rq.previewDir = Preview().string();
        return ContentGen::AddLevel(rq);
    }
    size_t Levels() const {
        Engine::ContentReader reader(Content());
        return Kesto::GameContent::ReadLevels(reader)->Entries().size();
    }
};

std::string Failures(const ContentGen::AddLevelResult& r) {
    std::string out;
    for (const auto& f : r.failures) out += "\n  " + f;
    return out;
}

const char* kLantern = R"({
  "title": "Lantern",
  "colors": ["#e76f51", {"rgb": "#ffd166", "holders": true}],
  "skipPixelsHolders": false,
  "shapes": [
    {"type": "roundrect", "center": [0, -0.3], "size": [4.6, 5.8], "radius": 1.4, "color": 0},
    {"type": "roundrect", "center": [0, 3.0], "size": [2.2, 1.0], "radius": 0.3, "color": 0},
    {"type": "roundrect", "center": [0, -0.3], "size": [2.4, 3.4], "radius": 0.8, "color": 1}
  ]
})";

TEST(AddLevel, AppendsACheckedLevelWithItsDesignAndCatalogue) {
    Workspace w;
    const size_t before = w.Levels();
    auto result = w.Add(w.Design("Lantern Light!.json", kLantern));
    ASSERT_TRUE(result.added) << Failures(result);
    const std::string folder = fmt::format("L{:02}", before + 1);
    EXPECT_EQ(result.folder, folder);
    EXPECT_EQ(w.Levels(), before + 1);
    Engine::ContentReader reader(w.Content());
    EXPECT_EQ(Kesto::GameContent::ReadLevels(reader)->Entries().back().FolderName(), folder);
    for (const char* file : {"target.png", "outline.png", "cutout.png", "perfect_cutout.png", "Draw_Paths.json",
                             "Tuft_Paths.json", "Tuft_PixelHolders.json", "Cutout_Paths.json"})
        EXPECT_TRUE(fs::is_regular_file(w.Content() / "Levels" / folder / file)) << file;
    // The design is kept beside the others under a plain name, so `make content` makes it again.
    EXPECT_EQ(fs::path(result.designFile), w.Designs() / fmt::format("{:02}_lantern_light.json", before + 1));
    EXPECT_EQ(Testing::FileText(result.designFile), kLantern);
    EXPECT_TRUE(fs::is_regular_file(result.preview));
    EXPECT_FALSE(result.measures.empty());
    auto read = Kesto::ContentCheck::Run(w.Content());
    EXPECT_TRUE(read.Clean()) << (read.problems.empty() ? "" : read.problems.front());
    EXPECT_EQ(read.levels, int(before) + 1);
    // Nothing of the staging is left beside the content.
    for (auto& e : fs::directory_iterator(w.dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".content-level"), std::string::npos) << e.path();
}

// A design the generator makes but the game would play badly, or cannot make at all: refused
// naming the check, with the content and the designs as they were.
TEST(AddLevel, RefusesADesignThatFailsACheckAndChangesNothing) {
    struct Case {
        const char* check;
        const char* design;
    } cases[] = {
        // A stripe narrower than the gun's shortest row: no path can tuft it.
        {"coverage", R"({"colors": ["#2a9d8f", "#f4a261"], "shapes": [
            {"type": "circle", "center": [0, 0], "radius": 3.5, "color": 0},
            {"type": "roundrect", "center": [0, 0], "size": [0.17, 5.0], "color": 1}]})"},
        // A thread of yarn between two rows: the gun's pieces run well past it.
        {"spill", R"({"colors": ["#2a9d8f", "#f4a261"], "shapes": [
            {"type": "circle", "center": [0, 0], "radius": 3.5, "color": 0},
            {"type": "roundrect", "center": [0, 0.1], "size": [5.0, 0.3], "color": 1}]})"},
        // A slit too narrow for the scissors to go into.
        {"cut path", R"({"colors": ["#2a9d8f"], "shapes": [
            {"type": "roundrect", "center": [0, 0], "size": [6, 6], "radius": 0.5, "color": 0},
            {"type": "roundrect", "center": [0, 1.5], "size": [0.2, 3.2], "erase": true}]})"},
        // Holder dots smaller than one holder column.
        {"holder reveal", R"({"colors": ["#2a9d8f", {"rgb": "#ffffff", "holders": true}], "shapes": [
            {"type": "circle", "center": [0, 0], "radius": 3.5, "color": 0},
            {"type": "circle", "center": [-1, 1], "radius": 0.15, "color": 1},
            {"type": "circle", "center": [1, 1], "radius": 0.15, "color": 1}]})"},
        // Two reds all but the same (ΔE00 0.49): no player could tell their yarns apart.
        {"colours", R"({"colors": ["#d62839", "#d8293a", "#5d7a2a"], "shapes": [
            {"type": "circle", "center": [0, 0], "radius": 3.5, "color": 0},
            {"type": "circle", "center": [0, 0], "radius": 2.0, "color": 1},
            {"type": "circle", "center": [0, 0], "radius": 1.0, "color": 2}]})"},
        // Two rugs in one design: the scissors cut one line round one piece.
        {"generate", R"({"colors": ["#2a9d8f"], "shapes": [
            {"type": "circle", "center": [-2.5, 0], "radius": 1.5, "color": 0},
            {"type": "circle", "center": [2.5, 0], "radius": 1.5, "color": 0}]})"},
    };
    Workspace w;
    const auto content = Snapshot(w.Content()), designs = Snapshot(w.Designs());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        auto result = w.Add(w.Design("bad.json", c.design));
        EXPECT_FALSE(result.added);
        ASSERT_FALSE(result.failures.empty());
        bool named = false;
        for (const auto& f : result.failures) named |= f.rfind(std::string(c.check) + ":", 0) == 0;
        EXPECT_TRUE(named) << Failures(result);
        if (std::string(c.check) == "colours") {
            EXPECT_NE(Failures(result).find("colours 0 #d62839 and 1 #d8293a look alike with normal vision (\u0394E00 0.49"),
                      std::string::npos)
                << Failures(result);
            // What only the symbols keep apart is told too, without being a failure.
            ASSERT_FALSE(result.notes.empty());
            EXPECT_EQ(result.notes.front(), "colours: under deuteranopia only the colour symbols keep colours 0 #d62839 "
                                            "(circle) and 2 #5d7a2a (square) apart (\u0394E00 5.3)");
        }
        EXPECT_TRUE(Snapshot(w.Content()) == content) << "content changed";
        EXPECT_TRUE(Snapshot(w.Designs()) == designs) << "designs changed";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(w.dir.Path()), fs::directory_iterator()), 4) << "staging left behind";
}

// A design file that cannot be read stops with the file and the field, before anything is built.
TEST(AddLevel, AMalformedDesignIsAClearError) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"colors\": [\"#ffffff\"], \"shapes\": [", "bad.json: [json.exception.parse_error"},
        {R"({"colors": [], "shapes": [{"type": "circle", "center": [0, 0], "radius": 1, "color": 0}]})",
         "bad.json: colors: expected 1 to 6 colours"},
        {R"({"colors": ["#ffffff"], "shapes": [{"type": "blob", "color": 0}]})", "bad.json: shapes[0].type: unknown shape \"blob\""},
        {R"({"colors": ["#ffffff"], "shapes": [{"type": "circle", "center": [0, 0], "radius": 1, "color": 3}]})",
         "bad.json: shapes[0].color: 3 is not one of the 1 colours"},
        {R"({"colors": ["white"], "shapes": [{"type": "circle", "center": [0, 0], "radius": 1, "color": 0}]})",
         "colour \"white\": expected #rrggbb"},
    };
    Workspace w;
    const auto content = Snapshot(w.Content());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            w.Add(w.Design("bad.json", c.text));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(w.Add((w.dir.Path() / "missing.json").string()), std::runtime_error);
    EXPECT_TRUE(Snapshot(w.Content()) == content);
}

// Content that is not what its designs give (a design added by hand) is not appended to.
TEST(AddLevel, RefusesContentThatDoesNotMatchItsDesigns) {
    Workspace w;
    Testing::WriteText(w.Designs() / "99_extra.json", kLantern);
    try {
        w.Add(w.Design("lantern.json", kLantern));
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("run `make content` first"), std::string::npos) << e.what();
    }
}

}  // namespace
