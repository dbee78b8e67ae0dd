#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

// Keeps a picture for the player outside the game. The desktop writes a PNG file into a
// folder (DesktopPictureSaver, the default); a browser platform offers it as a download
// instead, by installing its own form at start:
//     PictureSaver::Install(runtime, std::make_unique<BrowserPictureSaver>());
// The game only ever calls PictureSaver::Of(runtime).Save(png, name).
class PictureSaver {
public:
    struct Result {
        bool ok = false;
        std::string where;       // the file written (or the folder meant), as the system names it
        std::string file;        // the file's own name as kept ("kesto-rug-L01.png")
        std::string place;       // for the player: the folder in words they know ("Pictures"); empty for a download
        bool download = false;   // handed to the browser, which puts it with its downloads
        std::string problem;     // for the player, when not ok: why ("the disk is full")
    };

    virtual ~PictureSaver() = default;
    // png: a whole PNG file; name: the file name to offer ("kesto-rug-L01.png"), no folder.
    // Returns once the picture is kept (or is known not to be).
    virtual Result Save(const std::vector<std::uint8_t>& png, const std::string& name) = 0;

    // This runtime's saver: the installed one, else a DesktopPictureSaver on its default
    // folder, made on first use.
    static PictureSaver& Of(Runtime& runtime);
    // Replaces this runtime's saver (a platform at start, a test).
    static void Install(Runtime& runtime, std::unique_ptr<PictureSaver> saver);
};

}  // namespace Engine
