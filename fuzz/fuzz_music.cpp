// An Ogg clip read as the boot reads it, then played as the sound backend plays it: its
// stream's blocks decoded one after another, looping, stopped and started again.
#include "FuzzInput.h"
#include "engine/assets/ContentReader.h"
#include "engine/audio/VorbisStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path root = Fuzz::Scratch() / "music";
    Fuzz::Write(root / "clip.ogg", data, size);
    Engine::AudioClipPtr clip;
    try {
        clip = Engine::ContentReader(root).ReadClip("clip.ogg");
    } catch (const Engine::ContentError&) {
        return 0;
    }
    try {
        Engine::VorbisStream stream(clip->vorbis, true);
        // Twice round a short clip, at most a few seconds of a long one.
        const size_t most = std::min<size_t>(2 * clip->Frames() + Engine::VorbisStream::kBlockFrames, 48000 * 4);
        for (size_t played = 0; played < most && !stream.Ended();)
            played += stream.NextBlock().size() / size_t(stream.Channels()) + 1;
        stream.Restart();
        stream.NextBlock();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
