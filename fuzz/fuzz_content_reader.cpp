// One of the content reader's file kinds, picked by FUZZ_KIND at build time:
// 0 JSON, 1 material, 2 PNG, 3 WAV.
#include "FuzzInput.h"
#include "engine/assets/ContentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kFiles[] = {"in.json", "in.mat.json", "in.png", "in.wav"};
    const char* file = kFiles[FUZZ_KIND];
    const auto root = Fuzz::ShippedContentCopy();
    Fuzz::Write(root / file, data, size);
    Engine::ContentReader reader(root);   // nothing cached from the last input
    try {
        if (FUZZ_KIND == 0) reader.ReadJson(file);
        else if (FUZZ_KIND == 1) reader.ReadMaterial(file);
        else if (FUZZ_KIND == 2) reader.ReadTexture(file);
        else reader.ReadClip(file);
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
