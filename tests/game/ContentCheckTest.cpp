#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentReader.h"
#include "game/ContentCheck.h"
#include "game/core/GameContent.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

using Kesto::ContentCheck;
namespace fs = std::filesystem;

namespace {

std::string Truncated(const std::string& text) { return text.substr(0, text.size() / 2); }

std::string Edited(const std::string& text, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = nlohmann::json::parse(text);
    edit(j);
    return j.dump();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The levels of the shipped catalogue.
int ShippedLevels() {
    Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
    return static_cast<int>(Kesto::GameContent::ReadLevels(reader)->Entries().size());
}

}  // namespace

TEST(ContentCheckTest, TheShippedContentIsClean) {
    const auto report = ContentCheck::Run(KESTO_SOURCE_CONTENT);
    EXPECT_TRUE(report.Clean()) << Joined(report.problems);
    EXPECT_EQ(report.levels, ShippedLevels());
    // Four catalogues, the templates and materials beside them, and every level's files.
    EXPECT_GT(report.filesRead, ShippedLevels() * 8);
}

// Files nothing reads at boot are found too, each with its file and field, and one damaged
// file does not hide another.
TEST(ContentCheckTest, EveryDamagedFileIsListedWithItsFileAndField) {
    struct Damage { const char* file; std::function<std::string(const std::string&)> edit; const char* problem; };
    const Damage damages[] = {
        {"Levels/L01/L01_Yarn0.mat.json", Truncated, "Levels/L01/L01_Yarn0.mat.json: not valid JSON"},
        {"Levels/L02/Tuft_Paths.json", Truncated, "Levels/L02/Tuft_Paths.json: not valid JSON"},
        {"Levels/L03/Cutout_Paths.json",
         [](const std::string& t) { return Edited(t, [](nlohmann::json& j) {
             j["components"] = {{{"type", "UiImage"}, {"texture", "Levels/L03"}}}; }); },
         "Levels/L03/Cutout_Paths.json: components[0].texture: "},
        {"Levels/L04/Tuft_PixelHolders.json", [](const std::string&) { return std::string(100, '{'); },
         "Levels/L04/Tuft_PixelHolders.json: not valid JSON (nested deeper than 64 levels"},
        {"Levels/L05/target.png", Truncated, "Levels/L05/target.png: "},
        // A path field of a pooled template, read only when the first pixel is punched in play.
        {"Templates/YarnPixel_COL.json",
         [](const std::string& t) { return Edited(t, [](nlohmann::json& j) { j["components"][0]["material"] = "../../x"; }); },
         "Templates/YarnPixel_COL.json: components[0].material: "},
        {"Catalogue/levels.json",
         [](const std::string& t) { return Edited(t, [](nlohmann::json& j) { j["assetPathFormat"] = "{1:>1000000000}"; }); },
         "Catalogue/levels.json: assetPathFormat: not a usable format: only plain placeholders"},
    };
    Testing::TempDir content;
    Testing::CopyShippedContent(content.Path());
    for (const auto& d : damages) Testing::WriteText(content.Path() / d.file, d.edit(Testing::FileText(content.Path() / d.file)));

    const auto report = ContentCheck::Run(content.Path());
    const std::string all = Joined(report.problems);
    // The damaged picture is also named by the material that uses it: one line more.
    EXPECT_EQ(report.problems.size(), std::size(damages) + 1) << all;
    EXPECT_NE(all.find("Levels/L05/L05_Rug.mat.json: textures._BaseMap: cannot read the picture"), std::string::npos);
    for (const auto& d : damages) EXPECT_NE(all.find(d.problem), std::string::npos) << d.problem << "\n" << all;
    EXPECT_EQ(report.levels, ShippedLevels());   // found under Levels/ even though the catalogue failed
}
