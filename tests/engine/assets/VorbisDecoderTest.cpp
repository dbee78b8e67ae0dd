#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/assets/VorbisDecoder.h"

using namespace Engine;

namespace {

// Half a second of 440 Hz left and 660 Hz right at 44.1 kHz, in three Ogg pages.
std::vector<unsigned char> Tone() {
    std::ifstream in(std::string(KESTO_SOURCE_DIR) + "/tests/fixtures/tone.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

EncodedBytes Shared(std::vector<unsigned char> b) { return std::make_shared<const std::vector<unsigned char>>(std::move(b)); }

// Zero crossings per second of one channel: twice its frequency for a pure tone.
double Frequency(const std::vector<std::int16_t>& s, int channel, int rate) {
    int crossings = 0;
    for (size_t i = 2 + size_t(channel); i < s.size(); i += 2)
        if ((s[i - 2] < 0) != (s[i] < 0)) ++crossings;
    return crossings / 2.0 / (double(s.size() / 2) / rate);
}

// The checksum of every page made right again after an edit, as a crafted file would have it.
std::vector<unsigned char> Resigned(std::vector<unsigned char> b) {
    for (size_t pos = 0; pos + 27 <= b.size();) {
        size_t length = 27 + b[pos + 26];
        for (size_t i = 0; i < b[pos + 26]; ++i) length += b[pos + 27 + i];
        if (pos + length > b.size()) break;
        const std::uint32_t crc = VorbisDecoder::PageChecksum(b.data() + pos, length);
        for (int i = 0; i < 4; ++i) b[pos + 22 + size_t(i)] = static_cast<unsigned char>(crc >> (8 * i));
        pos += length;
    }
    return b;
}

void PutU32(std::vector<unsigned char>& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// Where the fixture's comment and setup packets begin: both on its second page, one after the other.
struct HeaderPlaces {
    size_t comments = 0, setup = 0, setupEnd = 0;
};
HeaderPlaces Places(const std::vector<unsigned char>& b) {
    const size_t page = 58, segments = b[page + 26];
    HeaderPlaces h;
    h.comments = page + 27 + segments;
    size_t at = h.comments, i = 0;
    for (; i < segments; ++i) {
        at += b[page + 27 + i];
        if (b[page + 27 + i] < 255) break;
    }
    h.setup = at;
    for (++i; i < segments; ++i) {
        at += b[page + 27 + i];
        if (b[page + 27 + i] < 255) break;
    }
    h.setupEnd = at;
    return h;
}

}  // namespace

TEST(VorbisDecoder, DecodesInBlocksAndRewinds) {
    VorbisDecoder d(Shared(Tone()));
    EXPECT_EQ(d.SampleRate(), 44100);
    EXPECT_EQ(d.Channels(), 2);
    EXPECT_EQ(d.Frames(), 22050u);
    std::vector<std::int16_t> whole;
    std::vector<std::int16_t> block(1000 * 2);
    while (size_t got = d.Read(block.data(), 1000)) whole.insert(whole.end(), block.begin(), block.begin() + long(got * 2));
    ASSERT_EQ(whole.size(), 22050u * 2);
    EXPECT_NEAR(Frequency(whole, 0, 44100), 440, 10);
    EXPECT_NEAR(Frequency(whole, 1, 44100), 660, 10);
    d.Rewind();
    EXPECT_EQ(d.ReadAll(), whole);
}

TEST(VorbisDecoder, PageCheckFindsTruncationAndCorruption) {
    const auto good = Tone();
    ASSERT_EQ(VorbisDecoder::CheckPages(good.data(), good.size()), "");
    // Pages of the fixture: 0..57 identification, 58..3651 comments and setup, 3652.. audio (last).
    auto flip = [&](size_t at) {
        auto b = good;
        b[at] ^= 0x20;
        return b;
    };
    auto cut = [&](size_t size) { return std::vector<unsigned char>(good.begin(), good.begin() + long(size)); };
    auto without = [&](size_t from, size_t to) {
        auto b = good;
        b.erase(b.begin() + long(from), b.begin() + long(to));
        return b;
    };
    struct Case { const char* name; std::vector<unsigned char> bytes; const char* problem; };
    const Case cases[] = {
        {"empty", {}, "not an Ogg file"},
        {"cut in the last page", cut(good.size() - 100), "truncated (the file ends inside the page)"},
        {"cut after a whole page", cut(3652), "truncated: the stream has no last page"},
        {"cut in a header", cut(3652 + 10), "truncated page header"},
        {"audio byte flipped", flip(4000), "checksum mismatch"},
        {"setup byte flipped", flip(1000), "checksum mismatch"},
        {"a page missing", without(58, 3652), "out of sequence"},
        {"bytes after the end", [&] { auto b = good; b.insert(b.end(), good.begin(), good.begin() + 58); return b; }(),
         "data after the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = VorbisDecoder::CheckPages(c.bytes.data(), c.bytes.size());
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(VorbisDecoder, RefusesWhatIsNotVorbis) {
    auto b = Tone();
    b[29] = 'X';   // "vorbis" of the identification header; the page check would catch it first
    EXPECT_THROW(VorbisDecoder{Shared(b)}, std::runtime_error);
    EXPECT_THROW(VorbisDecoder{Shared({})}, std::runtime_error);
}

// The reader takes a clip's rate, channels and length from the headers and the last page,
// without opening the decoder: they must be what the decoder finds, for the game's own music too.
TEST(VorbisDecoder, HeaderInfoIsWhatTheDecoderFinds) {
    std::vector<std::vector<unsigned char>> streams{Tone()};
    for (const auto& e : std::filesystem::directory_iterator(std::string(KESTO_SOURCE_DIR) + "/content/Sounds")) {
        if (e.path().extension() != ".ogg") continue;
        std::ifstream in(e.path(), std::ios::binary);
        streams.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(streams.size(), 1u);
    for (const auto& b : streams) {
        const VorbisDecoder::Info info = VorbisDecoder::ReadInfo(b.data(), b.size());
        VorbisDecoder d(Shared(b));
        EXPECT_EQ(info.sampleRate, d.SampleRate());
        EXPECT_EQ(info.channels, d.Channels());
        EXPECT_EQ(info.frames, d.Frames());
    }
    auto b = Tone();
    b[29] = 'X';   // "vorbis"
    EXPECT_THROW(VorbisDecoder::ReadInfo(b.data(), b.size()), std::runtime_error);
    b = Tone();
    b[28 + 11] = 3;   // channels
    EXPECT_THROW(VorbisDecoder::ReadInfo(b.data(), b.size()), std::runtime_error);
}

// Headers crafted with their checksums made right: lengths past their packet, more comments than
// bytes, codebooks asking for gigabytes, the identification header sharing its page. Each is
// refused by the header check before the decoder sees it, the decoder refuses it too, and
// nothing reads or frees memory it should not (the sanitizer build runs this).
TEST(VorbisDecoder, CraftedHeadersAreRefusedBeforeTheDecoderReadsThem) {
    const auto good = Tone();
    const HeaderPlaces at = Places(good);
    ASSERT_EQ(VorbisDecoder::CheckHeaders(good.data(), good.size()), "");
    using Edit = std::function<void(std::vector<unsigned char>&)>;
    struct Case { const char* name; Edit edit; const char* problem; };
    const Case cases[] = {
        {"vendor length past the packet", [&](auto& b) { PutU32(b, at.comments + 7, 0xffffffffu); }, "vendor text runs past"},
        {"vendor length at the top of an int", [&](auto& b) { PutU32(b, at.comments + 7, 0x7fffffffu); }, "vendor text runs past"},
        {"a billion comments", [&](auto& b) {
             PutU32(b, at.comments + 11 + (b[at.comments + 7] | b[at.comments + 8] << 8), 0x40000000u);
         }, "more comments than"},
        {"a comment without its length", [&](auto& b) {
             PutU32(b, at.comments + 11 + (b[at.comments + 7] | b[at.comments + 8] << 8), 1u);
         }, "comment"},
        {"a codebook of 16 million entries of 65535 values", [&](auto& b) {
             b[at.setup + 11] = b[at.setup + 12] = 0xff;
             b[at.setup + 13] = b[at.setup + 14] = b[at.setup + 15] = 0xff;
         }, "codebook 0: too large"},
        {"no codebook sync", [&](auto& b) { b[at.setup + 8] ^= 0xff; }, "codebook 0: no codebook sync"},
        {"not a comment header", [&](auto& b) { b[at.comments] = 5; }, "not a comment header"},
        {"block sizes out of range", [&](auto& b) { b[28 + 28] = 0xf5; }, "block sizes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = good;
        c.edit(b);
        b = Resigned(b);
        ASSERT_EQ(VorbisDecoder::CheckPages(b.data(), b.size()), "");
        const std::string problem = VorbisDecoder::CheckHeaders(b.data(), b.size());
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_THROW(VorbisDecoder{Shared(b)}, std::runtime_error);
    }
}

// Damage past the codebooks, which only the decoder reads: it refuses the stream cleanly.
TEST(VorbisDecoder, ASetupTheDecoderCannotReadIsRefusedWithoutHarm) {
    const auto good = Tone();
    const HeaderPlaces at = Places(good);
    for (size_t back = 1; back <= 24; ++back) {
        SCOPED_TRACE(back);
        auto b = good;
        b[at.setupEnd - back] ^= 0xa5;
        b = Resigned(b);
        if (VorbisDecoder::CheckHeaders(b.data(), b.size()) != "") continue;
        try {
            VorbisDecoder d(Shared(b));
            std::vector<std::int16_t> block(4096 * 2);
            while (d.Read(block.data(), 4096) > 0) {
            }
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("not a readable Ogg Vorbis stream"), std::string::npos) << e.what();
        }
    }
}
