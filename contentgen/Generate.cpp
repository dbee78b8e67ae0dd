/*
 * Runs the content build from a folder of design files to a folder of game data. BuildLevels
 * reads, checks and builds the levels in memory, and GenerateAll then writes them along with the
 * catalogues, settings and sounds. Since the building comes first, a design that is refused stops
 * the run before any output is written.
 */
#include "Generate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "Catalogues.h"
#include "ColourVision.h"
#include "game/ui/ColourSymbols.h"

namespace ContentGen {

namespace fs = std::filesystem;

void CheckColourSymbols(const Design& design) {
    std::vector<glm::vec4> colors;
    // Keeps the design's order, because the pairs refer to colours by their position in this list.
    for (const DesignColor& c : design.colors) colors.push_back(c.rgba);
    for (const ClosePair& pair : CheckColourVision(colors)) {
        using Kesto::UI::ColourSymbols;
        // A close pair is accepted as long as the symbols tell the two colours apart; the first
        // pair that shares a symbol stops the build.
        if (ColourSymbols::For(pair.first) == ColourSymbols::For(pair.second))
            throw std::runtime_error(fmt::format("{}: {}, and their colour symbols are the same ({})", design.file,
                                                 Describe(pair, colors),
                                                 ColourSymbols::Name(ColourSymbols::For(pair.first))));
    }
}

std::vector<Level> BuildLevels(const std::string& designsDir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(designsDir)) throw std::runtime_error(designsDir + ": no designs folder");
    for (auto& e : fs::directory_iterator(designsDir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified, and the position after sorting becomes the level's index.
    // The sort compares text, so "10_a" comes before "2_a" unless the numbers are padded with
    // zeros.
    std::sort(files.begin(), files.end());
    std::vector<Level> levels;
    for (auto& f : files) {
        std::string stem = f.stem().string();
        size_t digits = 0;
        while (digits < stem.size() && std::isdigit(static_cast<unsigned char>(stem[digits]))) ++digits;
        // "05_fish" has two digits followed by an underscore and passes; "fish", "05" and "05fish"
        // are refused.
        if (digits == 0 || digits >= stem.size() || stem[digits] != '_')
            throw std::runtime_error(f.string() + ": design files are named <number>_<name>.json");
        std::string folder = fmt::format("L{:02}", std::stoi(stem.substr(0, digits)));
        // Compares the finished folder names, since "5_a" and "05_b" both become L05 and would
        // overwrite each other.
        for (auto& l : levels)
            if (l.folder == folder) throw std::runtime_error(f.string() + ": level " + folder + " is designed twice");
        Design d = ReadDesign(f.string(), folder);
        CheckColourSymbols(d);
        levels.push_back(BuildLevel(d, int(levels.size())));
    }
    if (levels.empty()) throw std::runtime_error(designsDir + ": no designs");
    return levels;
}

void GenerateAll(const std::string& designsDir, const std::string& contentRoot, const SoundOptions& sound) {
    // Must stay ahead of the writing, so that a bad design throws while the old content is still
    // untouched.
    auto levels = BuildLevels(designsDir);
    fs::create_directories(contentRoot);
    for (auto& lv : levels) WriteLevel(lv, contentRoot);
    fs::create_directories(fs::path(contentRoot) / "Catalogue");
    WriteLevelCatalogue(levels, contentRoot);
    WriteRewards(contentRoot);
    WriteSoundTable(contentRoot);
    WriteTools(contentRoot);
    WriteSettings(contentRoot);
    WriteSharedMaterials(contentRoot);
    WriteSounds(contentRoot, sound);
    fs::create_directories(fs::path(contentRoot) / "Preview");
    WriteContactSheet(levels, (fs::path(contentRoot) / "Preview" / "contact_sheet.png").string());
}

}  // namespace ContentGen
