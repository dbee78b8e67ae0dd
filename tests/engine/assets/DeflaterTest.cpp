/*
 * Compresses inputs of different character, from no bytes to 600000, and inflates each stream with
 * stb_image's zlib decoder to compare it with the source. Input builds the bytes, Inflate reverses
 * the compression, and Adler recomputes the checksum that closes the stream. The same input then
 * goes through a Deflater in pieces, and the collected output must equal the one-call stream byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <string>

#include "engine/assets/Deflater.h"

using Engine::Deflater;

namespace {

// The decoder allocates its result with malloc, so it is released with free, which accepts the
// null returned for a bad stream; the caller then gets an empty vector.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& stream) {
    int size = 0;
    char* p = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(stream.data()), int(stream.size()), &size);
    std::vector<std::uint8_t> out;
    if (p) out.assign(p, p + size);
    free(p);
    return out;
}

// The zlib checksum of the uncompressed bytes, the stream's last four bytes.
std::uint32_t Adler(const std::vector<std::uint8_t>& data) {
    // The sum a starts at 1, so empty input gives 1. For the single byte 42 both sums become 43,
    // and the result is 43 * 65536 + 43 = 2818091.
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// A kind with no branch here, such as "nothing", yields empty input. The fixed seed gives the same
// bytes on every run.
std::vector<std::uint8_t> Input(const std::string& kind) {
    std::vector<std::uint8_t> d;
    std::uint32_t seed = 1;
    auto random = [&] { return std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24); };
    if (kind == "one byte") d = {42};
    if (kind == "text") {
        const std::string line = "the tufting gun shoots yarn through the cloth, row after row; ";
        // Cutting 0 to 6 characters off the end varies the distance between repeats.
        for (int i = 0; i < 300; ++i) d.insert(d.end(), line.begin(), line.end() - (i % 7));
    }
    if (kind == "a long run") d.assign(200000, 0);
    if (kind == "noise") for (int i = 0; i < 70000; ++i) d.push_back(random());
    // Far past what the window keeps: noise with repeats from near and from 32 KiB back.
    if (kind == "long and mixed")
        for (int i = 0; i < 600000; ++i) d.push_back(i > 40000 && (i / 5000) % 3 == 0 ? d[size_t(i - (i % 2 ? 32768 : 9))] : random());
    return d;
}

}  // namespace

TEST(DeflaterTest, StreamsInflateBackTheSameWhateverTheInputsPieces) {
    for (const std::string kind : {"nothing", "one byte", "text", "a long run", "noise", "long and mixed"}) {
        SCOPED_TRACE(kind);
        const std::vector<std::uint8_t> input = Input(kind);
        const std::vector<std::uint8_t> once = Deflater::Compress(input.data(), input.size());
        EXPECT_EQ(Inflate(once), input);
        // The last four bytes are indexed below, so a shorter stream must stop the test here.
        ASSERT_GE(once.size(), 6u);
        const std::uint32_t tail = std::uint32_t(once[once.size() - 4]) << 24 | once[once.size() - 3] << 16 |
                                   once[once.size() - 2] << 8 | once[once.size() - 1];
        EXPECT_EQ(tail, Adler(input));
        if (kind == "a long run" || kind == "text") {
            EXPECT_LT(once.size(), input.size() / 20);
        }
        if (kind == "noise") {
            EXPECT_LT(once.size(), input.size() * 9 / 8 + 64);   // fixed codes spend 9 bits on some bytes
        }

        // In pieces of odd sizes, taking the output as it comes: the same stream.
        for (const std::size_t piece : {std::size_t(1), std::size_t(333), std::size_t(70001)}) {
            Deflater d;
            std::vector<std::uint8_t> stream;
            // Empty input skips this loop, so Finish is also tried with no Write before it.
            for (std::size_t at = 0; at < input.size(); at += piece) {
                d.Write(input.data() + at, std::min(piece, input.size() - at));
                const auto out = d.TakeOutput();
                stream.insert(stream.end(), out.begin(), out.end());
            }
            d.Finish();
            EXPECT_TRUE(d.Finished());
            const auto out = d.TakeOutput();
            stream.insert(stream.end(), out.begin(), out.end());
            EXPECT_EQ(stream, once) << piece;
        }
    }
}
