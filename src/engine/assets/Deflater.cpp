/*
 * Encodes bytes as one zlib stream, holding back the newest input until the longest possible
 * repeat can be seen whole. Write appends to the window, updates the checksum and calls Run, which
 * moves pos_ forward, asks Longest for an earlier copy and passes the result to Literal or Copy;
 * both send codes through Bits into out_. Remember files positions in head_ and chain_, the hash
 * chains Longest follows. Offsets count from the start of the input, and base_ turns them into
 * window indexes. Finish comes last: it encodes the held bytes and appends the checksum.
 */
#include "engine/assets/Deflater.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Engine {

namespace {

constexpr std::size_t kWindow = 32768;            // how far back a repeat may start
constexpr std::size_t kWindowMask = kWindow - 1;
constexpr int kMinRepeat = 3, kMaxRepeat = 258;
// Bytes kept unencoded after a write: the longest repeat at the last position encoded, the
// one after it weighed against it, and the hash of the bytes inside it.
constexpr std::size_t kLookahead = kMaxRepeat + kMinRepeat + 1;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 24;       // earlier places tried per position
constexpr int kGoodEnough = 64;     // a repeat this long is taken without weighing the next byte
constexpr std::size_t kTrimAt = 4 * kWindow;   // input kept before the window is cut back

// The fixed codes, reversed for the stream's least-significant-bit-first order.
struct Codes {
    std::array<std::uint16_t, 288> literal{};
    std::array<std::uint8_t, 288> literalBits{};
    std::array<std::uint8_t, 30> distance{};
    std::array<std::uint16_t, kMaxRepeat + 1> lengthSymbol{};   // 257..285 by repeat length
    std::array<std::uint8_t, 512> distanceSymbol{};              // by distance-1, then by (distance-1)>>7
};

constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Mirrors the low bits of code, because Huffman codes enter the stream from their top bit while
// Bits sends the lowest bit first. Symbol 16 in 5 bits, 10000, becomes 00001.
std::uint32_t Reversed(std::uint32_t code, int bits) {
    std::uint32_t r = 0;
    for (int i = 0; i < bits; ++i) r |= ((code >> i) & 1u) << (bits - 1 - i);
    return r;
}

const Codes& FixedCodes() {
    static const Codes codes = [] {
        Codes c;
        for (int s = 0; s < 288; ++s) {
            int bits = 8;
            std::uint32_t code = 0;
            if (s < 144) code = 0x30 + s;
            else if (s < 256) code = 0x190 + (s - 144), bits = 9;
            else if (s < 280) code = s - 256, bits = 7;
            else code = 0xC0 + (s - 280);
            c.literal[s] = static_cast<std::uint16_t>(Reversed(code, bits));
            c.literalBits[s] = static_cast<std::uint8_t>(bits);
        }
        for (int d = 0; d < 30; ++d) c.distance[d] = static_cast<std::uint8_t>(Reversed(d, 5));
        for (int s = 0; s < 29; ++s) {
            const int last = s + 1 < 29 ? kLengthBase[s + 1] - 1 : kMaxRepeat;
            for (int len = kLengthBase[s]; len <= last && len <= kMaxRepeat; ++len)
                c.lengthSymbol[len] = static_cast<std::uint16_t>(257 + s);
        }
        // Distances 1..256 by themselves, longer ones by 128s.
        for (int d = 0; d < 30; ++d) {
            const int first = kDistanceBase[d], last = d + 1 < 30 ? kDistanceBase[d + 1] - 1 : 32768;
            for (int x = first; x <= last; ++x) {
                // From 257 on, each base is one past a multiple of 128, so a block of 128
                // distances never spans two symbols: 257 to 384 all land in slot 258 with symbol
                // 16.
                if (x <= 256) c.distanceSymbol[x - 1] = static_cast<std::uint8_t>(d);
                else c.distanceSymbol[256 + ((x - 1) >> 7)] = static_cast<std::uint8_t>(d);
            }
        }
        return c;
    }();
    return codes;
}

int DistanceSymbol(const Codes& c, int distance) {
    return distance <= 256 ? c.distanceSymbol[distance - 1] : c.distanceSymbol[256 + ((distance - 1) >> 7)];
}

}  // namespace

Deflater::Deflater() : head_(std::size_t(1) << kHashBits, -1), chain_(kWindow, -1) {
    out_ = {0x78, 0x5E};   // deflate, 32 KiB window
    Bits(0, 1);            // not the last block: Finish adds an empty last one
    Bits(1, 2);            // fixed codes
}

void Deflater::Bits(std::uint32_t value, int count) {
    // Fewer than 8 bits wait here between calls, so the new value fits above them. It must have no
    // bits set beyond count, or they would spill into the next field.
    bits_ |= std::uint64_t(value) << bitCount_;
    bitCount_ += count;
    while (bitCount_ >= 8) {
        out_.push_back(static_cast<std::uint8_t>(bits_));
        bits_ >>= 8;
        bitCount_ -= 8;
    }
}

void Deflater::Literal(std::uint8_t byte) {
    const Codes& c = FixedCodes();
    Bits(c.literal[byte], c.literalBits[byte]);
}

// Writes the length symbol, its extra bits, the distance symbol and its extra bits, in the order a
// decoder reads them. Length 20 at distance 300 is symbol 269 plus 1 in 2 bits, then symbol 16
// plus 43 in 7 bits: 21 bits in all.
void Deflater::Copy(const Repeat& r) {
    const Codes& c = FixedCodes();
    const int ls = c.lengthSymbol[r.length];
    Bits(c.literal[ls], c.literalBits[ls]);
    if (const int extra = kLengthExtra[ls - 257]) Bits(r.length - kLengthBase[ls - 257], extra);
    const int ds = DistanceSymbol(c, r.distance);
    Bits(c.distance[ds], 5);
    if (const int extra = kDistanceExtra[ds]) Bits(r.distance - kDistanceBase[ds], extra);
}

namespace {
inline std::uint32_t Hash(const std::uint8_t* p) {
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}
}  // namespace

// Puts the position at the front of its hash's chain; three bytes must be present from there on.
// The slot is shared with the position 32768 earlier, whose link is lost, so a position is
// searched before it is remembered.
void Deflater::Remember(std::size_t at) {
    const std::uint32_t h = Hash(&window_[at - base_]);
    chain_[at & kWindowMask] = head_[h];
    head_[h] = static_cast<std::int64_t>(at);
}

Deflater::Repeat Deflater::Longest(std::size_t at, std::size_t end) const {
    Repeat best;
    const int most = static_cast<int>(std::min<std::size_t>(kMaxRepeat, end - at));
    if (most < kMinRepeat) return best;
    const std::uint8_t* here = &window_[at - base_];
    std::int64_t candidate = head_[Hash(here)];
    for (int tries = kMaxChain; tries > 0 && candidate >= 0; --tries) {
        const std::size_t from = static_cast<std::size_t>(candidate);
        if (from >= at || at - from > kWindow) break;
        const std::uint8_t* there = &window_[from - base_];
        // best.length is still below most here, so both reads stay inside the window. A candidate
        // that differs at that index cannot beat best, which spares it the full comparison.
        if (there[best.length] == here[best.length] && there[0] == here[0]) {
            // The match may run on into the bytes being encoded: in "aaaaa" the second a starts a
            // repeat of length 4 at distance 1.
            int n = 0;
            while (n < most && there[n] == here[n]) ++n;
            if (n > best.length) {
                best = {n, static_cast<int>(at - from)};
                if (n >= most) break;
            }
        }
        const std::int64_t before = chain_[from & kWindowMask];
        if (before >= candidate) break;   // that slot holds a newer place now: the chain ends
        candidate = before;
    }
    if (best.length < kMinRepeat) best = {};
    return best;
}

void Deflater::Run(bool toTheEnd) {
    const std::size_t end = base_ + window_.size();
    // With 1000 bytes in and more to come, no code starts at offset 738 or later. The test against
    // kLookahead keeps the unsigned subtraction from wrapping on short input.
    const std::size_t stop = toTheEnd ? end : (end > kLookahead ? end - kLookahead : 0);
    while (pos_ < stop) {
        Repeat here = nextKnown_ ? next_ : Longest(pos_, end);
        nextKnown_ = false;
        // Filed after its own search, so it cannot match itself, and before the search one byte
        // on, so that one can find distance 1.
        if (end - pos_ >= std::size_t(kMinRepeat)) Remember(pos_);
        if (here.length == 0) {
            Literal(At(pos_++));
            continue;
        }
        // A longer repeat one byte on is worth a literal first.
        if (here.length < kGoodEnough && pos_ + 1 < end) {
            const Repeat after = Longest(pos_ + 1, end);
            if (after.length > here.length) {
                Literal(At(pos_++));
                next_ = after;
                nextKnown_ = true;
                continue;
            }
        }
        Copy(here);
        for (std::size_t k = 1; k < std::size_t(here.length); ++k)
            if (end - (pos_ + k) >= std::size_t(kMinRepeat)) Remember(pos_ + k);
        pos_ += here.length;
    }
    // Keep the window and what is still to come; drop the rest now and then.
    if (pos_ - base_ > kTrimAt) {
        // Leaves exactly 32768 bytes before pos_, as far back as Longest may reach. head_ and
        // chain_ hold whole-input offsets and need no rewriting: places dropped here are refused
        // by their distance.
        const std::size_t drop = pos_ - base_ - kWindow;
        window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(drop));
        base_ += drop;
    }
}

void Deflater::Write(const std::uint8_t* data, std::size_t size) {
    if (finished_) throw std::logic_error("Deflater: written after Finish");
    if (size == 0) return;
    window_.insert(window_.end(), data, data + size);
    // The checksum of the uncompressed bytes, reduced often enough not to overflow.
    constexpr std::uint32_t kMod = 65521;
    for (std::size_t i = 0; i < size;) {
        // 5552 is the longest run for which adlerB_, starting below 65521, still fits 32 bits when
        // each byte is 255; one more byte could wrap it.
        const std::size_t n = std::min<std::size_t>(5552, size - i);
        for (std::size_t k = 0; k < n; ++k) {
            adlerA_ += data[i + k];
            adlerB_ += adlerA_;
        }
        adlerA_ %= kMod;
        adlerB_ %= kMod;
        i += n;
    }
    Run(false);
}

void Deflater::Finish() {
    if (finished_) return;
    Run(true);
    const Codes& c = FixedCodes();
    Bits(c.literal[256], c.literalBits[256]);   // this block ends
    Bits(1, 1);                                 // an empty last block
    Bits(1, 2);
    Bits(c.literal[256], c.literalBits[256]);
    // The checksum has to start on a whole byte. With no input the codes take 3 + 7 + 3 + 7 = 20
    // bits, padded to 24, so the stream is 2 + 3 + 4 = 9 bytes.
    if (bitCount_ > 0) Bits(0, 8 - bitCount_);
    const std::uint32_t adler = adlerB_ << 16 | adlerA_;
    for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<std::uint8_t>(adler >> shift));
    finished_ = true;
    window_.clear();
    window_.shrink_to_fit();
}

// Can be called between writes: the pieces joined in order form the stream. Up to 7 bits may still
// wait in bits_ and come out with a later piece.
std::vector<std::uint8_t> Deflater::TakeOutput() {
    std::vector<std::uint8_t> taken;
    taken.swap(out_);
    return taken;
}

std::vector<std::uint8_t> Deflater::Compress(const std::uint8_t* data, std::size_t size) {
    Deflater d;
    d.Write(data, size);
    d.Finish();
    return d.TakeOutput();
}

}  // namespace Engine
