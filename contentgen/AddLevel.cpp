/*
 * Appends one level to a finished content folder and hands the outcome of the checks back to the
 * caller. AddLevel first proves that designs and catalogue agree, builds the new level in memory,
 * then writes and checks it inside a staging copy that Staging clears away afterwards. Renames
 * carry the results into place only once the failures list is empty. A refusal by a check travels
 * back in AddLevelResult, while an unreadable design or mismatched content throws. The catalogue
 * moves last because it names files moved before it.
 */
#include "AddLevel.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "Catalogues.h"
#include "Generate.h"
#include "Level.h"
#include "LevelCheck.h"
#include "engine/assets/ContentReader.h"
#include "game/ContentCheck.h"
#include "game/core/GameContent.h"

namespace ContentGen {

namespace fs = std::filesystem;

namespace {

// The design's name as the designs folder keeps it: its file name without a leading number,
// in lower case letters, digits, '-' and '_' only.
std::string DesignName(const fs::path& design) {
    // For 07_My Cat!.json the digits and the '_' after them go, the space becomes '_', and the '_'
    // left by '!' is trimmed, giving my_cat.
    std::string stem = design.stem().string();
    size_t at = 0;
    while (at < stem.size() && std::isdigit(static_cast<unsigned char>(stem[at]))) ++at;
    while (at < stem.size() && stem[at] == '_') ++at;
    std::string out;
    for (char ch : stem.substr(at)) {
        // The cctype functions need a value that fits unsigned char; a negative plain char would
        // be undefined behaviour.
        unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) out += char(std::tolower(c));
        else if (ch == '-' || ch == '_') out += ch;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    // A name such as 12.json has nothing left after its number, so it falls back to a fixed word.
    return out.empty() ? "design" : out;
}

// Finds the highest number that starts a design's file name, or 0 when there is none. Gaps are not
// filled: 3_a.json and 12_b.json give 12, so the next level is 13.
int LastDesignNumber(const fs::path& designsDir) {
    int last = 0;
    for (auto& e : fs::directory_iterator(designsDir)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::string stem = e.path().stem().string();
        size_t digits = 0;
        while (digits < stem.size() && std::isdigit(static_cast<unsigned char>(stem[digits]))) ++digits;
        // Five digits at most fit an int, so stoi cannot overflow; longer runs of digits are
        // ignored.
        if (digits > 0 && digits < 6) last = std::max(last, std::stoi(stem.substr(0, digits)));
    }
    return last;
}

// Removes the staging folder however the addition ends.
struct Staging {
    fs::path path;
    ~Staging() {
        // The error_code overload reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

}  // namespace

AddLevelResult AddLevel(const AddLevelRequest& rq) {
    const fs::path content = fs::absolute(rq.contentRoot), designs = fs::absolute(rq.designsDir);
    if (!fs::is_regular_file(rq.design)) throw std::runtime_error(rq.design + ": no such design file");
    ReadDesign(rq.design, "new");   // a malformed design stops here, before anything else is read

    // The content must be what its designs give, or the new catalogue would drop levels.
    std::vector<Level> levels = BuildLevels(designs.string());
    Engine::ContentReader reader(content);
    auto catalogue = Kesto::GameContent::ReadLevels(reader);
    bool matches = catalogue->Entries().size() == levels.size();
    // Order counts as well as number, since the new level takes its index from levels.size() and
    // its entry goes last. Unequal sizes leave matches false, so the loop never indexes past the
    // shorter list.
    for (size_t i = 0; matches && i < levels.size(); ++i) matches = catalogue->Entries()[i].FolderName() == levels[i].folder;
    if (!matches)
        throw std::runtime_error(fmt::format("{}: its {} levels are not the {} of {}: run `make content` first", content.string(),
                                             catalogue->Entries().size(), levels.size(), designs.string()));

    AddLevelResult result;
    const int number = LastDesignNumber(designs) + 1;
    result.folder = fmt::format("L{:02}", number);
    const std::string name = fmt::format("{:02}_{}.json", number, DesignName(rq.design));
    result.designFile = (designs / name).string();
    const fs::path levelDir = content / "Levels" / result.folder;
    if (fs::exists(levelDir)) throw std::runtime_error(levelDir.string() + " already exists: run `make content` first");

    // Read a second time because the folder name was not yet known at the first read.
    const Design design = ReadDesign(rq.design, result.folder);
    const ColourReport colours = CheckColours(design);
    for (const std::string& line : colours.refused) result.failures.push_back("colours: " + line);
    for (const std::string& line : colours.notes) result.notes.push_back("colours: " + line);
    if (!result.failures.empty()) return result;
    Level level;
    try {
        // The index is the level's place counted from 0, not its folder number: after 12 levels it
        // is 12, whatever number the design file gets.
        level = BuildLevel(design, int(levels.size()));
    } catch (const std::runtime_error& e) {
        result.failures.push_back(std::string("generate: ") + e.what());
        return result;
    }
    // Written before the staged checks, so a level they refuse can still be looked at; a colour
    // refusal or a failed build returns before this point.
    if (!rq.previewDir.empty()) {
        fs::create_directories(rq.previewDir);
        result.preview = (fs::absolute(rq.previewDir) / (result.folder + "_" + DesignName(rq.design) + ".png")).string();
        WriteLevelPreview(level, result.preview);
    }
    // The level is moved from here, so the code below reaches it through levels.back().
    levels.push_back(std::move(level));

    // Staged next to the content folder, so every move into place is a rename.
    Staging staging;
    // The process id keeps two runs at once apart, and anything left under the same name is
    // cleared before use.
    staging.path = content.parent_path() / fmt::format(".{}-level-{}-{}", content.filename().string(), result.folder, ::getpid());
    fs::remove_all(staging.path);
    const fs::path stage = staging.path / "content";
    fs::create_directories(staging.path);
    fs::copy(content, stage, fs::copy_options::recursive);
    WriteLevel(levels.back(), stage.string());
    WriteLevelCatalogue(levels, stage.string());
    fs::create_directories(stage / "Preview");
    WriteContactSheet(levels, (stage / "Preview" / "contact_sheet.png").string());
    fs::copy_file(rq.design, staging.path / name);

    auto read = Kesto::ContentCheck::Run(stage);
    for (const auto& p : read.problems) result.failures.push_back("content: " + p);
    // LevelCheck works from the staged content, so it runs only when that content reads without
    // problems.
    if (read.Clean()) {
        LevelCheck check(stage);
        auto report = check.Run(int(levels.size()) - 1);
        result.failures.insert(result.failures.end(), report.failures.begin(), report.failures.end());
        result.measures = report.measures;
    }
    // Returning here destroys staging and leaves the content and designs folders as they were.
    if (!result.failures.empty()) return result;

    // The design goes beside the others through a rename in its own folder, then the level,
    // the contact sheet and last the catalogue that makes the level part of the game.
    const fs::path designTemp = designs / ("." + name + ".new");
    fs::copy_file(staging.path / name, designTemp, fs::copy_options::overwrite_existing);
    fs::rename(designTemp, result.designFile);
    fs::rename(stage / "Levels" / result.folder, levelDir);
    fs::create_directories(content / "Preview");
    fs::rename(stage / "Preview" / "contact_sheet.png", content / "Preview" / "contact_sheet.png");
    fs::rename(stage / "Catalogue" / "levels.json", content / "Catalogue" / "levels.json");
    result.added = true;
    return result;
}

}  // namespace ContentGen
