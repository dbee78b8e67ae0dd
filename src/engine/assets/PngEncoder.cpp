/*
 * Turns RGBA8 rows into PNG chunks held in memory. The constructor writes the signature and header
 * chunk, Step filters rows and feeds them to one deflater shared by the whole image, and FlushData
 * wraps its output in data chunks. The Step that handles the last row also finishes the deflater,
 * drains it and appends the closing chunk, after which TakeFile hands over the bytes. Rows go
 * through strictly in file order, because each is filtered against the one before.
 */
#include "engine/assets/PngEncoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {

constexpr std::size_t kChunkData = 64 * 1024;   // compressed bytes per data chunk

// Byte-indexed table for the reflected CRC-32 that PNG chunks carry, built once on the first call.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Takes and returns the raw register: the caller supplies the all-ones start and the final
// inversion, as Chunk does.
std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    const auto& t = CrcTable();
    for (std::size_t i = 0; i < n; ++i) crc = t[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

// Big-endian, as PNG stores integers: 258 is appended as 0, 0, 1, 2.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Picks the neighbour closest to a + b - c, ties going to a, then b. For a=10, b=20, c=12 the
// estimate is 18, the distances are 8, 2 and 6, so the result is 20.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

}  // namespace

PngEncoder::PngEncoder(const std::uint8_t* rgba, int width, int height, Channels channels)
    : rgba_(rgba), width_(width), height_(height), channels_(channels == Channels::Rgba ? 4 : 3) {
    // A refused picture counts as done with no rows, so Step does nothing and TakeFile returns an
    // empty vector.
    if (!rgba || width <= 0 || height <= 0) {
        done_ = true;
        height_ = 0;
        return;
    }
    const std::size_t row = std::size_t(width) * channels_;
    // The zeros stand in for the row above the first one, as the PNG filters require.
    previous_.assign(row, 0);
    current_.assign(row, 0);
    // The extra byte in front holds the filter number.
    for (auto& f : filtered_) f.assign(row + 1, 0);
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file_.assign(kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // 8 bits a channel, RGBA or RGB, deflate, adaptive filters, not interlaced.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels_ == 4 ? 6 : 2), 0, 0, 0});
    Chunk("IHDR", header.data(), header.size());
}

// The length field counts only the data, while the checksum covers type and data but not the
// length.
void PngEncoder::Chunk(const char type[4], const std::uint8_t* data, std::size_t size) {
    Put32(file_, static_cast<std::uint32_t>(size));
    const std::size_t start = file_.size();
    file_.insert(file_.end(), type, type + 4);
    file_.insert(file_.end(), data, data + size);
    Put32(file_, Crc(0xFFFFFFFFu, &file_[start], size + 4) ^ 0xFFFFFFFFu);
}

// Unless all is set, waits for a full chunk's worth so that small writes don't each become a
// chunk. 150000 bytes are split into 65536, 65536 and 18928.
void PngEncoder::FlushData(bool all) {
    if (deflater_.OutputSize() < kChunkData && !all) return;
    const std::vector<std::uint8_t> data = deflater_.TakeOutput();
    for (std::size_t at = 0; at < data.size(); at += kChunkData) {
        const std::size_t n = std::min(kChunkData, data.size() - at);
        Chunk("IDAT", data.data() + at, n);
    }
}

bool PngEncoder::Step(int rows) {
    const int n = channels_;
    const std::size_t row = std::size_t(width_) * n;
    for (; rows > 0 && row_ < height_; --rows, ++row_) {
        const std::uint8_t* src = rgba_ + std::size_t(height_ - 1 - row_) * width_ * 4;
        for (int x = 0; x < width_; ++x)
            for (int c = 0; c < n; ++c) current_[std::size_t(x) * n + c] = src[std::size_t(x) * 4 + c];
        // Each filter on the row; the one whose bytes sum smallest (as signed) squeezes best.
        const std::uint8_t* up = previous_.data();
        const std::uint8_t* cur = current_.data();
        for (int f = 0; f < 5; ++f) filtered_[f][0] = static_cast<std::uint8_t>(f);
        for (std::size_t i = 0; i < row; ++i) {
            // Neighbours lie n bytes back, a whole pixel, so red is compared with red; past the
            // left edge they count as zero.
            const int a = i >= std::size_t(n) ? cur[i - n] : 0, b = up[i], c = i >= std::size_t(n) ? up[i - n] : 0;
            filtered_[0][i + 1] = cur[i];
            filtered_[1][i + 1] = static_cast<std::uint8_t>(cur[i] - a);
            filtered_[2][i + 1] = static_cast<std::uint8_t>(cur[i] - b);
            // The sum is taken as int, so 200 and 100 average to 150 instead of wrapping first.
            filtered_[3][i + 1] = static_cast<std::uint8_t>(cur[i] - ((a + b) >> 1));
            filtered_[4][i + 1] = static_cast<std::uint8_t>(cur[i] - Paeth(a, b, c));
        }
        int best = 0;
        long bestSum = -1;
        for (int f = 0; f < 5; ++f) {
            long sum = 0;
            // Read as signed, 0xFF costs 1 rather than 255. The filter byte is left out, and on a
            // tie the lower filter number stays.
            for (std::size_t i = 1; i <= row; ++i) sum += std::abs(static_cast<int>(static_cast<std::int8_t>(filtered_[f][i])));
            if (bestSum < 0 || sum < bestSum) best = f, bestSum = sum;
        }
        deflater_.Write(filtered_[best].data(), row + 1);
        // The unfiltered row becomes the next row's upper neighbour; the other buffer is fully
        // overwritten next time.
        previous_.swap(current_);
        FlushData(false);
    }
    if (row_ >= height_ && !done_) {
        // Finish must precede the flush, so that the deflater's tail reaches the last data chunk.
        deflater_.Finish();
        FlushData(true);
        Chunk("IEND", nullptr, 0);
        done_ = true;
    }
    return done_;
}

std::vector<std::uint8_t> PngEncoder::TakeFile() {
    if (!done_) return {};
    return std::move(file_);
}

std::vector<std::uint8_t> PngEncoder::Encode(const std::uint8_t* rgba, int width, int height, Channels channels) {
    PngEncoder encoder(rgba, width, height, channels);
    // One Step covers every row, and a refused picture returns true at once, so the loop ends even
    // for a negative height.
    while (!encoder.Step(height)) {
    }
    return encoder.TakeFile();
}

std::vector<std::uint8_t> PngEncoder::Encode(const Texture& picture, Channels channels) {
    if (picture.Empty()) return {};
    return Encode(picture.Pixels().data(), picture.Width(), picture.Height(), channels);
}

}  // namespace Engine
