// A save file read by the store and by every record the game keeps in it, then saved again.
#include <cstdlib>

#include "FuzzInput.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveAndLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = Fuzz::Scratch() / "data";
    static Engine::Runtime& runtime = [&]() -> Engine::Runtime& {
        ::setenv("KESTO_DATA_DIR", dir.c_str(), 1);
        static Engine::Runtime r;
        return r;
    }();
    auto& store = runtime.Service<Engine::SaveStore>();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Fuzz::Write(dir / "save.json", data, size);
    store.Reload();
    Kesto::PlayerData record = Kesto::PlayerData::Load();
    Kesto::Badges::GetBadges();
    Kesto::SaveAndLoad::HasSound();
    Kesto::SaveAndLoad::GetNotificationId();
    record.Save(false);
    return 0;
}
