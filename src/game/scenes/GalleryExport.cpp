/*
 * Writes a picture of each finished rug into a folder, working from the save file and the content
 * folder alone. Run goes through its inputs in order, target folder, player record, then levels,
 * and stops at the first that fails with an exit code and a message. FinishedLevels then turns the
 * record into catalogue indices, and each picture is saved and reported in turn.
 */
#include "game/scenes/GalleryExport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/assets/ContentReader.h"
#include "engine/core/JsonText.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/DesktopPictureSaver.h"
#include "engine/save/DataFile.h"
#include "game/core/GameContent.h"
#include "game/core/PlayerData.h"
#include "game/scenes/RugPicture.h"

namespace Kesto {

namespace fs = std::filesystem;

namespace {

// As the save store bounds it: a bigger file is damage, not progress.
constexpr std::size_t kMaxSaveBytes = std::size_t(16) << 20;

// The folder is there (made now when missing) and takes new files.
std::string FolderProblem(const fs::path& dir) {
    if (dir.empty()) return "no folder given";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot make the folder (" + ec.message() + ")";
    // create_directories reports no error for some existing paths, so the kind of the path is
    // checked separately.
    if (!fs::is_directory(dir, ec)) return "it is not a folder";
    // Only writing tells: permissions, a read-only disk and special folders all say no here.
    std::string probe = (dir / ".kesto-probe-XXXXXX").string();
    // mkostemp replaces the X's in the buffer with a unique name and creates that file, so an
    // existing file is not touched; the same buffer then names the file to remove.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return std::string("cannot write in it (") + std::strerror(errno) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace

std::vector<int> GalleryExport::FinishedLevels(const PlayerData& record, int totalLevels) {
    std::vector<int> levels;
    if (totalLevels <= 0) return levels;
    // The clamp keeps a damaged or foreign count within the catalogue. At least one level counts
    // as unlocked, which means none finished.
    const int unlocked = std::clamp(record.MaxLevelUnlocked, 1, totalLevels);
    int finished = unlocked - 1;
    // Past the last level the level to play starts over while the unlocked count stays.
    if (unlocked == totalLevels && record.Level >= 0 && record.Level < totalLevels - 1 && record.Level != unlocked - 1)
        finished = totalLevels;
    // With 10 levels, an unlocked count of 4 gives indices 0 to 2. A count of 10 gives 0 to 8
    // while Level is 9, and 0 to 9 once Level is back at, say, 3.
    for (int i = 0; i < finished; ++i) levels.push_back(i);
    return levels;
}

GalleryExport::Outcome GalleryExport::Run(const fs::path& dir, const fs::path& dataFolder, const fs::path& contentRoot,
                                          const std::function<void(const std::string&)>& onWritten) {
    Outcome outcome;
    // Marks the shared outcome and returns a copy, so a failure halfway still lists the pictures
    // already written.
    auto fail = [&](Exit exit, std::string error) {
        outcome.exit = exit;
        outcome.error = std::move(error);
        return outcome;
    };
    if (std::string problem = FolderProblem(dir); !problem.empty())
        return fail(kBadFolder, "cannot write pictures into " + dir.string() + ": " + problem);

    // Read only: the game may be running on this folder, and the record stays the player's.
    PlayerData record;
    const fs::path saveFile = dataFolder / "save.json";
    const Engine::RegularFile::Result file = Engine::DataFile::Read(saveFile, kMaxSaveBytes);
    // A missing save is no error: the record keeps its defaults. A file that exists but cannot be
    // read ends the run, so that it is not mistaken for a new player's.
    if (file.status != Engine::RegularFile::Status::Missing) {
        if (!file.Ok()) return fail(kBadRecord, "the save file " + saveFile.string() + " cannot be read (" + file.problem + ")");
        try {
            const nlohmann::json saved = Engine::JsonText::Parse(file.bytes);
            if (!saved.is_object()) throw Engine::JsonText::Error("it does not hold a JSON object");
            // An object without the player's entry also leaves the defaults. The conversion stays
            // inside the try, so an entry of the wrong shape ends as kBadRecord.
            if (auto it = saved.find(PlayerData::kPLAYER_DATA); it != saved.end()) record = it->get<PlayerData>();
        } catch (const std::exception& e) {
            return fail(kBadRecord, "the save file " + saveFile.string() + " cannot be read (" + e.what() + ")");
        }
    }

    std::shared_ptr<MasterData::LevelDetailMasterData> levels;
    try {
        Engine::ContentReader reader(contentRoot);
        levels = GameContent::ReadLevels(reader);
    } catch (const Engine::ContentError& e) {
        return fail(kBadContent, std::string("the game's content cannot be read: ") + e.what());
    }

    Engine::DesktopPictureSaver saver(dir);
    // The level count comes from the catalogue just read, which keeps each index within its
    // entries.
    for (const int level : FinishedLevels(record, static_cast<int>(levels->Entries().size()))) {
        const MasterData::LevelDetail& detail = levels->Entries()[static_cast<size_t>(level)];
        const Engine::PictureSaver::Result saved = saver.Save(RugPicture::Png(detail), RugPicture::FileName(detail));
        if (!saved.ok)
            return fail(kBadFolder, "could not write the picture of level " + std::to_string(level + 1) + " into " +
                                        dir.string() + ": " + saved.problem);
        // The path the saver reports is kept, not the name asked for, since the two may differ.
        outcome.written.push_back(saved.where);
        if (onWritten) onWritten(saved.where);
    }
    return outcome;
}

}  // namespace Kesto
