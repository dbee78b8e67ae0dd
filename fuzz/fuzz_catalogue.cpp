// One catalogue, picked by FUZZ_KIND at build time: 0 levels, 1 rewards, 2 sounds, 3 tools.
#include "FuzzInput.h"
#include "game/core/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Kesto::GameContent;
    const auto root = Fuzz::ShippedContentCopy();
    // Under a name of its own: the shipped catalogues stay as they are.
    const std::string file = "Fuzz/catalogue.json";
    Fuzz::Write(root / file, data, size);
    Engine::ContentReader reader(root);
    try {
        if (FUZZ_KIND == 0) {
            GameContent::ReadLevels(reader, file);
        } else if (FUZZ_KIND == 1) {
            GameContent::ReadRewards(reader, file);
        } else if (FUZZ_KIND == 2) {
            GameContent::ReadSounds(reader, file);
        } else {
            Kesto::Config::PenLikeDraggableConfig pen;
            Kesto::Config::TuftGunConfig gun;
            GameContent::ReadTools(reader, pen, gun, file);
        }
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
