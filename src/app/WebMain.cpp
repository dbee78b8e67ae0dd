// Kesto in a browser page: the page has mounted the data folder at /data and read it in from
// the browser's storage before this runs; the frames then come from the browser.
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/BrowserPlatform.h"
#include "engine/save/DataFolder.h"
#include "engine/save/SaveStore.h"
#include "game/Game.h"
#include "game/SceneCaption.h"
#include "game/services/LevelContent.h"

namespace {

constexpr const char* kDataFolder = "/data";

// What the page needs for as long as it is open; the page never returns from the game.
struct Page {
    std::unique_ptr<Engine::DataFolder> folder;
    Engine::Runtime runtime;
    std::unique_ptr<Engine::BrowserPlatform> platform;
    std::string caption;   // the last frame's
};

}  // namespace

int main() {
    Engine::SaveStore::SetFolderOverride(kDataFolder);
    std::string error;
    auto folder = Engine::DataFolder::Claim(Engine::SaveStore::DefaultFolder(), error);
    if (!folder) {
        Engine::BrowserPlatform::ShowError("Kesto cannot keep your progress here: " + error);
        return 3;
    }
    auto* page = new Page;
    page->folder = std::move(folder);
    Engine::Runtime& runtime = page->runtime;
    if (const auto& store = runtime.Service<Engine::SaveStore>(); !store.OpenProblem().empty()) {
        Engine::BrowserPlatform::ShowError("the saved game cannot be opened (" + store.OpenProblem() +
                                           "); nothing was changed");
        return 3;
    }
    page->platform = Engine::BrowserPlatform::Open(runtime, {}, error);
    if (!page->platform) {
        Engine::BrowserPlatform::ShowError(error);
        return 2;
    }
    // Every save reaches the browser's storage, so a reload or a closed tab keeps it.
    Engine::SaveStore::SetWrittenHook(&Engine::BrowserPlatform::SyncStorage);

    Kesto::GameOptions game;
    game.audible = true;
    // The page fetches the music and the levels' own files once the hub is on show.
    for (std::string rest = KESTO_LATER_CONTENT; !rest.empty();) {
        const size_t comma = rest.find(',');
        game.laterContent.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    if (!Kesto::Game::Boot(runtime, game)) {
        Engine::BrowserPlatform::ShowError("the game's content cannot be read (see the console)");
        return 2;
    }
    page->platform->Run([page] {
        const std::string caption = Kesto::SceneCaption::Of(page->runtime);
        // The page fetches the level the player waits for at once, else the next one first; the
        // next level only changes with the scene.
        auto& levels = Kesto::LevelContent::Of(page->runtime);
        if (caption != page->caption) page->platform->SetPageData("data-next-level", levels.Next());
        page->caption = caption;
        page->platform->SetPageData("data-waits", levels.Waiting());
        page->platform->SetPageStatus(caption);
    });
    return 0;
}
