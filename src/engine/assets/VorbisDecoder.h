#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace Engine {

using EncodedBytes = std::shared_ptr<const std::vector<unsigned char>>;

// Decodes an Ogg Vorbis file held in memory into interleaved 16-bit samples, a block at a
// time, so long music plays without ever being decoded whole. Not copyable; one per voice.
class VorbisDecoder {
public:
    // Walks every Ogg page: capture pattern, version, checksum, page sequence, one logical
    // stream that starts and ends. "" when the file is sound, otherwise the problem, so a
    // truncated or corrupted file is refused before it ever plays.
    static std::string CheckPages(const unsigned char* data, size_t size);

    // Walks the three header packets as the decoder will read them and refuses what it could
    // not read safely: the identification header alone on the first page, comment lengths
    // that stay inside their packet, and codebooks whose tables fit in kMaxCodebookValues.
    // "" when they are sound, otherwise the problem. The constructor runs it too.
    static std::string CheckHeaders(const unsigned char* data, size_t size);
    static constexpr std::uint32_t kMaxCodebookValues = 1u << 20;
    // The Ogg checksum of a whole page (its checksum field counted as zero).
    static std::uint32_t PageChecksum(const unsigned char* page, size_t size);

    // What a clip needs before it plays, from a stream whose pages CheckPages passed, without
    // opening the decoder (its setup is read when the clip is first played): the rate and
    // channels of the identification header, and the length, the last page's granule
    // position. Throws std::runtime_error naming the problem.
    struct Info {
        int sampleRate = 0;
        int channels = 0;
        size_t frames = 0;
    };
    static Info ReadInfo(const unsigned char* data, size_t size);

    // Opens the stream (throws std::runtime_error naming the problem). The decoder works in
    // memory of its own that this object owns, so a stream it cannot open frees nothing twice
    // and asks for no more than kMaxSetupBytes.
    explicit VorbisDecoder(EncodedBytes bytes);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }
    size_t Frames() const { return frames_; }   // length of the whole stream, in sample frames

    // Decodes up to `frames` frames into out (frames x Channels() samples); returns the
    // frames written, 0 at the end of the stream.
    size_t Read(std::int16_t* out, size_t frames);
    void Rewind();
    // Decodes the rest of the stream.
    std::vector<std::int16_t> ReadAll();

    static constexpr size_t kMaxSetupBytes = 64u << 20;

private:
    EncodedBytes bytes_;
    std::vector<char> memory_;   // everything the decoder allocates
    stb_vorbis* vorbis_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    size_t frames_ = 0;
};

}  // namespace Engine
