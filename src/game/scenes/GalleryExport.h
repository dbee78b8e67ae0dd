#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Kesto {

class PlayerData;

// `kesto --export-gallery DIR`: a picture (RugPicture) of every rug the player has finished,
// written into DIR (made when missing) under names that never replace a file there. The
// record is read from the data folder's save file and left as it is; the levels come from
// the content folder. No window and no boot are needed.
class GalleryExport {
public:
    enum Exit { kOk = 0, kBadFolder = 1, kBadContent = 2, kBadRecord = 3 };
    struct Outcome {
        int exit = kOk;
        std::vector<std::string> written;   // the pictures' paths, in level order
        std::string error;                  // one line for the player, when exit is not kOk
    };

    // The catalogue indices of the finished levels: those before the level to play, or all
    // of them once the catalogue has started over (MaxLevelUnlocked at the level count and
    // Level not the last one).
    static std::vector<int> FinishedLevels(const PlayerData& record, int totalLevels);

    // onWritten hears each path as soon as its file is complete.
    static Outcome Run(const std::filesystem::path& dir, const std::filesystem::path& dataFolder,
                       const std::filesystem::path& contentRoot,
                       const std::function<void(const std::string& path)>& onWritten = {});
};

}  // namespace Kesto
