// An Ogg clip read as the boot reads it, then played as the sound backend plays it: its
// stream's blocks decoded one after another, looping, stopped and started again.
#include "FuzzInput.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/VorbisDecoder.h"
#include "engine/audio/VorbisStream.h"

#include <vector>

// The input with every whole page's checksum made right, as a crafted file has it: otherwise
// nearly every mutant would stop at the page check and never reach the decoder.
std::vector<uint8_t> Resigned(const uint8_t* data, size_t size) {
    std::vector<uint8_t> b(data, data + size);
    for (size_t pos = 0; pos + 27 <= b.size();) {
        size_t length = 27 + b[pos + 26];
        for (size_t i = 0; i < b[pos + 26] && pos + 27 + i < b.size(); ++i) length += b[pos + 27 + i];
        if (length > b.size() - pos) break;
        const uint32_t crc = Engine::VorbisDecoder::PageChecksum(b.data() + pos, length);
        for (int i = 0; i < 4; ++i) b[pos + 22 + size_t(i)] = uint8_t(crc >> (8 * i));
        pos += length;
    }
    return b;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path root = Fuzz::Scratch() / "music";
    const std::vector<uint8_t> bytes = Resigned(data, size);
    Fuzz::Write(root / "clip.ogg", bytes.data(), bytes.size());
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
