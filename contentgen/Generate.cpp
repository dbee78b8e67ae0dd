/*
 * Turns a folder of design files into the game's content folder. Each design is read, its yarn
 * colours are judged and its level is built, in file name order; GenerateAll starts writing only
 * after every level has been built, so one refused design stops the run with the content folder
 * untouched. Close colour pairs become either refusals, which leave BuildLevels as an exception,
 * or notes, which collect in one list that GenerateAll returns to its caller.
 */
#include "Generate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "Catalogues.h"
#include "ColourVision.h"
#include "game/ui/ColourSymbols.h"

namespace ContentGen {

namespace fs = std::filesystem;

ColourReport CheckColours(const std::vector<glm::vec4>& colors) {
    using Kesto::UI::ColourSymbols;
    auto hex = [&](int i) {
        // The clamp keeps each channel at two hex digits: 0.2 becomes 51 and prints as 33, and 1.3
        // prints as ff. Alpha is left out.
        const glm::vec4 c = glm::round(glm::clamp(colors[size_t(i)], 0.f, 1.f) * 255.f);
        return fmt::format("#{:02x}{:02x}{:02x}", int(c.r), int(c.g), int(c.b));
    };
    auto symbol = [](int i) { return ColourSymbols::Name(ColourSymbols::For(i)); };
    ColourReport report;
    std::vector<std::pair<int, int>> alike;   // with normal vision: nothing more to say of them
    for (const ClosePair& p : CheckColourVision(colors)) {
        const std::pair<int, int> pair{p.first, p.second};
        // Relies on CheckColourVision giving the visions of a pair in enumeration order, Normal
        // first: the pair is then already in `alike` when its dichromacy entries arrive, and those
        // are skipped.
        if (p.vision == Vision::Normal) {
            alike.push_back(pair);
            report.refused.push_back(fmt::format(
                "colours {} {} and {} {} look alike with normal vision (\u0394E00 {:.2f}, under {:g}): "
                "no player could tell their yarns apart",
                p.first, hex(p.first), p.second, hex(p.second), p.deltaE, kMinColourDifference));
        } else if (std::find(alike.begin(), alike.end(), pair) != alike.end()) {
            continue;
        } else if (ColourSymbols::For(p.first) == ColourSymbols::For(p.second)) {
            // Symbols go by colour index, so here neither the colour nor the symbol separates the
            // two yarns.
            report.refused.push_back(
                fmt::format("{}, and their colour symbols are the same ({})", Describe(p, colors), symbol(p.first)));
        } else {
            report.notes.push_back(fmt::format(
                "under {} only the colour symbols keep colours {} {} ({}) and {} {} ({}) apart (\u0394E00 {:.1f})",
                VisionName(p.vision), p.first, hex(p.first), symbol(p.first), p.second, hex(p.second),
                symbol(p.second), p.deltaE));
        }
    }
    return report;
}

ColourReport CheckColours(const Design& design) {
    std::vector<glm::vec4> colors;
    for (const DesignColor& c : design.colors) colors.push_back(c.rgba);
    return CheckColours(colors);
}

std::vector<Level> BuildLevels(const std::string& designsDir, std::vector<std::string>* notes) {
    std::vector<fs::path> files;
    if (!fs::is_directory(designsDir)) throw std::runtime_error(designsDir + ": no designs folder");
    for (auto& e : fs::directory_iterator(designsDir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified, and the order here decides each level's index. The sort is
    // by text, so "10_a.json" comes before "9_b.json"; leading zeros keep it numeric.
    std::sort(files.begin(), files.end());
    std::vector<Level> levels;
    for (auto& f : files) {
        std::string stem = f.stem().string();
        size_t digits = 0;
        while (digits < stem.size() && std::isdigit(static_cast<unsigned char>(stem[digits]))) ++digits;
        if (digits == 0 || digits >= stem.size() || stem[digits] != '_')
            throw std::runtime_error(f.string() + ": design files are named <number>_<name>.json");
        // "05_fish" has two leading digits, giving 5 and then "L05". "5_cat" gives the same
        // folder, so the duplicate test below compares folders and not file names.
        std::string folder = fmt::format("L{:02}", std::stoi(stem.substr(0, digits)));
        for (auto& l : levels)
            if (l.folder == folder) throw std::runtime_error(f.string() + ": level " + folder + " is designed twice");
        Design d = ReadDesign(f.string(), folder);
        const ColourReport colours = CheckColours(d);
        if (!colours.refused.empty())
            throw std::runtime_error(fmt::format("{}: {}", d.file, fmt::join(colours.refused, "\n" + d.file + ": ")));
        if (notes)
            for (const std::string& n : colours.notes) notes->push_back(d.file + ": " + n);
        // The index is the level's place in the sorted list, counted from 0, not the number in its
        // file name.
        levels.push_back(BuildLevel(d, int(levels.size())));
    }
    if (levels.empty()) throw std::runtime_error(designsDir + ": no designs");
    return levels;
}

std::vector<std::string> GenerateAll(const std::string& designsDir, const std::string& contentRoot,
                                     const SoundOptions& sound) {
    std::vector<std::string> notes;
    auto levels = BuildLevels(designsDir, &notes);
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
    return notes;
}

}  // namespace ContentGen
