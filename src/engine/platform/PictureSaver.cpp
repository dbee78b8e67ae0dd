/*
 * Keeps one saver per runtime in a service slot that owns it, so Of returns the same object until
 * Install replaces it.
 */
#include "engine/platform/PictureSaver.h"

#include "engine/platform/DesktopPictureSaver.h"

namespace Engine {

namespace {

// The runtime's slot for the saver in use.
struct InstalledSaver {
    explicit InstalledSaver(Runtime&) {}
    std::unique_ptr<PictureSaver> saver;
};

}  // namespace

PictureSaver& PictureSaver::Of(Runtime& runtime) {
    auto& slot = runtime.Service<InstalledSaver>();
    if (!slot.saver) slot.saver = std::make_unique<DesktopPictureSaver>(DesktopPictureSaver::DefaultFolder());
    return *slot.saver;
}

void PictureSaver::Install(Runtime& runtime, std::unique_ptr<PictureSaver> saver) {
    // The old saver is destroyed here, so references from earlier Of calls end.
    runtime.Service<InstalledSaver>().saver = std::move(saver);
}

}  // namespace Engine
