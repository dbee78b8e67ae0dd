// A whole data folder as a start of the game finds it, then used as the boot and the hub use
// it: claimed, the record migrated and checked, the settings and badges read, the reminder
// scheduled or consumed, analytics written past their bound, and the record saved again.
//
// Input: one byte per data file saying what lies there (a file with the next part of the
// input, nothing, a link to a file outside, a folder, a FIFO), then the parts, separated by
// "\n--\n", in the order of kFiles.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "FuzzInput.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Analytics.h"
#include "engine/save/DataFolder.h"
#include "engine/save/SaveStore.h"
#include "game/core/GameContent.h"
#include "game/core/Inventory.h"
#include "game/core/MasterData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveAndLoad.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/NotificationCenter.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"save.json", "notifications/save.json", "analytics.jsonl", "analytics.jsonl.1",
                              "kesto.lock", ".write-check-1"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

enum Kind { kFile, kMissing, kLink, kFolder, kFifo, kKinds };

struct Catalogue {
    std::shared_ptr<Kesto::MasterData::RewardItemMasterData> rewards;
    int levels = 0;
};

const Catalogue& Shipped() {
    static const Catalogue catalogue = [] {
        Engine::ContentReader reader(KESTO_SOURCE_CONTENT);
        Catalogue c;
        c.rewards = Kesto::GameContent::ReadRewards(reader);
        c.levels = static_cast<int>(Kesto::GameContent::ReadLevels(reader)->entries.size());
        return c;
    }();
    return catalogue;
}

// What a repaired record must be, whatever the file said.
void CheckRecord(const Kesto::PlayerData& d, int levels) {
    const bool ok = d.Level >= 0 && d.Level < d.MaxLevelUnlocked && d.MaxLevelUnlocked >= 1 &&
                    d.MaxLevelUnlocked <= levels && d.CustomerIndex >= 0 &&
                    d.CustomerIndex < Kesto::PlayerData::TOTAL_CUSTOMERS && d.TotalLoginDays >= 0 &&
                    d.TotalLoginDays <= 7 && d.LastLoginDay >= 0 && d.LastLoginDay <= 31 && d.Balance >= 0;
    if (!ok) std::abort();
}

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Plant(const fs::path& at, Kind kind, std::string_view text, const fs::path& outside) {
    std::error_code ec;
    fs::create_directories(at.parent_path(), ec);
    switch (kind) {
        case kFile: Fuzz::Write(at, reinterpret_cast<const uint8_t*>(text.data()), text.size()); break;
        case kMissing: break;
        case kLink: fs::create_symlink(outside, at, ec); break;
        case kFolder: fs::create_directories(at / "inside", ec); break;
        case kFifo: ::mkfifo(at.c_str(), 0644); break;
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = Fuzz::Scratch() / "data", outside = Fuzz::Scratch() / "outside.txt";
    static const bool once = [&] {
        ::setenv("KESTO_DATA_DIR", dir.c_str(), 1);
        Shipped();
        return true;
    }();
    (void)once;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    static const std::string kOutsideText = "not the game's\n";
    Fuzz::Write(outside, reinterpret_cast<const uint8_t*>(kOutsideText.data()), kOutsideText.size());

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t kinds = std::min(size, kFileCount);
    std::string_view rest = input.substr(kinds);
    for (size_t i = 0; i < kFileCount; ++i) {
        const size_t cut = rest.find("\n--\n");
        const std::string_view part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 4);
        const Kind kind = i < kinds ? static_cast<Kind>(static_cast<uint8_t>(input[i]) % kKinds) : kMissing;
        Plant(dir / kFiles[i], kind, part, outside);
    }

    {
        std::string error;
        const auto folder = Engine::DataFolder::Claim(dir, error);
        Engine::Runtime runtime;
        auto& store = runtime.Service<Engine::SaveStore>();
        if (folder && store.OpenProblem().empty()) {
            const Catalogue& catalogue = Shipped();
            Kesto::MigratePlayerData(*catalogue.rewards, catalogue.levels);
            Kesto::PlayerData record = Kesto::PlayerData::Load();
            CheckRecord(record, catalogue.levels);
            AnalyticsManager::OnGameStart();
            Kesto::Badges::GetBadges();
            Kesto::SaveAndLoad::HasSound();
            Kesto::SaveAndLoad::ShouldVibrate();
            const int id = Kesto::SaveAndLoad::GetNotificationId();
            if (id < 0) Kesto::SaveAndLoad::SetNotificationId(Kesto::NotificationCenter::ScheduleNotif());
            else Kesto::NotificationCenter::ConsumePreviousNotif(id);
            Engine::Analytics::Of(runtime).SetRotateBytes(256);
            for (int step = 0; step < 4; ++step)
                AnalyticsManager::OnStepBegins(record.Uuid(), step, record.Level, record.MaxLevelUnlocked);
            runtime.Tick(1.f / 60.f);
            record.LevelComplete(catalogue.levels);
            CheckRecord(Kesto::PlayerData::Load(), catalogue.levels);
        }
    }
    // Nothing outside the folder is ever written through a link.
    if (Text(outside) != kOutsideText) std::abort();
    return 0;
}
