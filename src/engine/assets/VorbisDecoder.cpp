/*
 * Checks Ogg Vorbis bytes held in memory and decodes them through stb_vorbis into interleaved
 * 16-bit samples. CheckPages proves the page framing and checksums; CheckHeaders rebuilds the
 * three header packets and reads them through before the library may. The constructor runs
 * CheckHeaders but not CheckPages, then opens the library inside memory_. ReadInfo works from the
 * raw bytes alone and leans on the page layout CheckPages has established. Read, ReadAll and
 * Rewind share the one stream position kept behind vorbis_. The checks return their problem as
 * text, while ReadInfo and the constructor throw it.
 */
#include "engine/assets/VorbisDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace Engine {

namespace {

// The Ogg checksum: CRC-32 with polynomial 0x04c11db7, no reflection, zero start. Eight
// bytes a step through eight tables (table k: a byte followed by k zero bytes), since boot
// checks every page of the music.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Built on the first call and shared read-only afterwards; the language makes the initialisation
// of a local static happen once even when threads race to it.
const CrcTables& Tables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            // Divides one byte by the polynomial, bit by bit: a set top bit is shifted out and the
            // polynomial folded in. For i = 1 the bit reaches the top after seven shifts, and the
            // eighth leaves 0x04c11db7.
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[0][i] = r;
        }
        // Appending a zero byte to an entry of table k - 1 gives the entry of table k, so the
        // tables must be filled in ascending order.
        for (int k = 1; k < 8; ++k)
            for (std::uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
        return t;
    }();
    return tables;
}

// Continues from crc, so a page can be fed in several pieces and gives the same result as in one.
std::uint32_t Crc(std::uint32_t crc, const unsigned char* p, size_t size) {
    const CrcTables& t = Tables();
    for (; size >= 8; p += 8, size -= 8) {
        // The running checksum overlaps just the first four bytes of the step, highest byte first,
        // so they are merged here and the other four index their tables directly. p[0] has seven
        // bytes after it, hence table 7; p[7] has none, hence table 0.
        const std::uint32_t hi = crc ^ (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]);
        crc = t[7][hi >> 24] ^ t[6][(hi >> 16) & 0xffu] ^ t[5][(hi >> 8) & 0xffu] ^ t[4][hi & 0xffu] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // The last zero to seven bytes go singly through table 0.
    for (; size > 0; ++p, --size) crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p];
    return crc;
}

// Needs at least 26 bytes, or the last subtraction wraps round; both callers make sure of 27.
std::uint32_t PageCrc(const unsigned char* page, size_t size) {
    static const unsigned char zeros[4] = {};
    std::uint32_t crc = Crc(0, page, 22);
    crc = Crc(crc, zeros, 4);   // the checksum field counts as zero
    return Crc(crc, page + 26, size - 26);
}

// Little-endian, put together byte by byte so that neither alignment nor the host's byte order
// matters: 44 AC 00 00 gives 44100.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The first packets of a stream put together from their pages' segments (a packet ends at a
// segment shorter than 255 bytes), as the decoder reads them.
struct Packets {
    std::vector<std::vector<unsigned char>> packets;
    std::vector<size_t> firstPageSegments;   // the first page's segment table
    unsigned firstPageFlags = 0;
};

// Stops at the first page that is damaged or cut short instead of reporting it, so the result may
// hold fewer than count packets and the caller has to look. A packet still unfinished at that
// point is dropped.
Packets FirstPackets(const unsigned char* data, size_t size, size_t count) {
    Packets out;
    // Lives outside the page loop because a packet whose last segment on a page is 255 bytes goes
    // on in the next page.
    std::vector<unsigned char> current;
    size_t pos = 0;
    for (int page = 0; pos + 27 <= size && out.packets.size() < count; ++page) {
        const unsigned char* p = data + pos;
        if (std::memcmp(p, "OggS", 4) != 0) break;
        const size_t segments = p[26];
        if (size - pos < 27 + segments) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += p[27 + i];
        if (size - pos - 27 - segments < body) break;
        if (page == 0) {
            out.firstPageFlags = p[5];
            for (size_t i = 0; i < segments; ++i) out.firstPageSegments.push_back(p[27 + i]);
        }
        const unsigned char* at = p + 27 + segments;
        for (size_t i = 0; i < segments && out.packets.size() < count; ++i) {
            current.insert(current.end(), at, at + p[27 + i]);
            at += p[27 + i];
            // A packet of 510 bytes is stored as segments 255, 255 and 0, so an empty segment can
            // be the one that ends it. The clear gives the moved-from vector a known empty state.
            if (p[27 + i] < 255) out.packets.push_back(std::move(current)), current.clear();
        }
        pos += 27 + segments + body;
    }
    return out;
}

// Reads a packet's bits as Vorbis packs them, lowest bit first; reading past the end fails.
class BitReader {
public:
    // Keeps a reference, so the packet must outlive the reader.
    explicit BitReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    // Takes at most 32 bits. A failed read leaves the position alone and out at 0; a read of no
    // bits succeeds with 0. From the byte 0xB4, two reads of four bits give 4 and then 11.
    bool Read(int bits, std::uint32_t& out) {
        out = 0;
        if (size_t(bits) > bytes_.size() * 8 - std::min(bytes_.size() * 8, bit_)) return false;
        for (int i = 0; i < bits; ++i, ++bit_)
            out |= std::uint32_t((bytes_[bit_ >> 3] >> (bit_ & 7)) & 1u) << i;
        return true;
    }
    // The count is compared in 64 bits before it is narrowed, so a huge one is refused and not cut
    // down to something that fits.
    bool Skip(std::uint64_t bits) {
        if (bits > bytes_.size() * 8 - std::min(bytes_.size() * 8, bit_)) return false;
        bit_ += size_t(bits);
        return true;
    }

private:
    const std::vector<unsigned char>& bytes_;
    size_t bit_ = 0;
};

// The width that can hold any number from 0 to n: 3 for 7, 4 for 8, and 0 for 0.
int BitsFor(std::uint32_t n) {
    int bits = 0;
    for (; n; n >>= 1) ++bits;
    return bits;
}

// The size test comes first because the comparison reads seven bytes.
bool IsHeader(const std::vector<unsigned char>& packet, unsigned char type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

// Follows the packet's layout in order: vendor text, comment count, the comments, framing bit. pos
// stays within the packet as long as no problem has been reported.
std::string CheckComments(const std::vector<unsigned char>& c) {
    if (!IsHeader(c, 3)) return "the second packet is not a comment header";
    const size_t size = c.size();
    size_t pos = 7;
    // Moves pos past the four length bytes itself and returns the text length for the caller to
    // add. When problem is set pos may end up beyond the packet, so callers must test problem
    // before they use pos again.
    auto length = [&](const char* what, std::string& problem) -> size_t {
        if (size - pos < 4) {
            problem = std::string("the comment header ends inside the ") + what + " length";
            return 0;
        }
        const size_t n = U32(c.data() + pos);
        pos += 4;
        if (n > size - pos) problem = std::string("the ") + what + " runs past the end of the comment header";
        return n;
    };
    std::string problem;
    pos += length("vendor text", problem);
    if (!problem.empty()) return problem;
    if (size - pos < 4) return "the comment header ends inside the comment count";
    const size_t comments = U32(c.data() + pos);
    pos += 4;
    // A comment takes at least its four length bytes, so 20 remaining bytes can hold five at most;
    // a wild count is refused before the loop.
    if (comments > (size - pos) / 4) return "more comments than the comment header holds";
    for (size_t i = 0; i < comments; ++i) {
        pos += length("comment", problem);
        if (!problem.empty()) return problem;
    }
    // The last comment may end exactly at the packet's end, so pos is tested before the byte is
    // read.
    if (pos >= size || !(c[pos] & 1)) return "the comment header has no framing bit";
    return "";
}

// The codebooks at the start of the setup header: every one read through, so that the tables
// the decoder makes from them are known to be small before it makes them.
std::string CheckCodebooks(const std::vector<unsigned char>& setup) {
    if (!IsHeader(setup, 5)) return "the third packet is not a setup header";
    BitReader bits(setup);
    // Passes the type byte and "vorbis", which IsHeader has just proved present, so the result
    // needs no test.
    bits.Skip(7 * 8);
    std::uint32_t count = 0;
    if (!bits.Read(8, count)) return "the setup header is truncated";
    // The header stores the number of codebooks less one, hence the <=: a stored 0 still means one
    // book.
    for (std::uint32_t book = 0; book <= count; ++book) {
        const std::string at = "codebook " + std::to_string(book) + ": ";
        std::uint32_t sync = 0, dimensions = 0, entries = 0, ordered = 0;
        if (!bits.Read(24, sync) || sync != 0x564342) return at + "no codebook sync pattern";
        if (!bits.Read(16, dimensions) || !bits.Read(24, entries) || !bits.Read(1, ordered)) return at + "truncated";
        if (dimensions == 0 && entries != 0) return at + "entries without dimensions";
        // The product of a 24-bit and a 16-bit number needs up to 40 bits, hence the 64-bit
        // arithmetic. 65536 entries of 16 values reach the limit exactly and pass; with 17 values
        // they are refused.
        if (entries > VorbisDecoder::kMaxCodebookValues ||
            std::uint64_t(entries) * dimensions > VorbisDecoder::kMaxCodebookValues)
            return at + "too large (" + std::to_string(entries) + " entries of " + std::to_string(dimensions) + " values)";
        if (ordered) {
            std::uint32_t length = 0;
            if (!bits.Read(5, length)) return at + "truncated";
            ++length;
            // Ordered books give, for each codeword length in turn, how many entries have it. The
            // field narrows as entries are used up: with 8 left it is 4 bits wide, and after a run
            // of 3 the 5 left need only 3 bits. A run of 0 is allowed, and the limit on length is
            // what ends a series of them.
            for (std::uint32_t entry = 0; entry < entries; ++length) {
                std::uint32_t n = 0;
                if (!bits.Read(BitsFor(entries - entry), n)) return at + "truncated";
                if (length >= 32 || n > entries - entry) return at + "bad codeword lengths";
                entry += n;
            }
        } else {
            // flag starts at 1 so that in a book that is not sparse every entry reads a length; a
            // sparse book overwrites it for each entry.
            std::uint32_t sparse = 0, flag = 1, length = 0;
            if (!bits.Read(1, sparse)) return at + "truncated";
            for (std::uint32_t entry = 0; entry < entries; ++entry) {
                if (sparse && !bits.Read(1, flag)) return at + "truncated";
                // Lengths are stored less one, so 31 stands for a 32-bit codeword, which is
                // refused here.
                if (flag && (!bits.Read(5, length) || length == 31)) return at + "bad codeword lengths";
            }
        }
        std::uint32_t lookup = 0;
        if (!bits.Read(4, lookup) || lookup > 2) return at + "unknown lookup type";
        if (lookup == 0) continue;
        std::uint32_t ignored = 0, valueBits = 0;
        // Just the width of the values matters for finding the next book; it is stored less one,
        // and the other fields are read only to step over them.
        if (!bits.Read(32, ignored) || !bits.Read(32, ignored) || !bits.Read(4, valueBits) || !bits.Read(1, ignored))
            return at + "truncated";
        // Lookup type 2 stores a value for each dimension of each entry; type 1 stores a shorter
        // shared list, whose length is worked out below.
        std::uint64_t values = std::uint64_t(entries) * dimensions;
        if (lookup == 1) {
            // The largest v with v^dimensions <= entries, worked out in the decoder's own float
            // steps so both of us read the same number of values from here on. Powers beyond
            // an int are refused: the decoder would turn them into an int, which is undefined.
            const int e = int(entries), d = int(dimensions);
            // The range test is written as a negation so that a value that is not a number fails
            // too, since its comparisons are false.
            const auto whole = [](double x, int& out) {
                if (!(x >= -2147483648.0 && x < 2147483648.0)) return false;
                out = int(x);
                return true;
            };
            int v = 0, next = 0, power = 0;
            // For 81 entries of 4 dimensions the root is 3, but rounding may floor it to 2. Then
            // next is 3^4 = 81, which still fits, and v is raised to 3; had v been 3 already, next
            // would be 256 and v would stay.
            if (!whole(std::floor(std::exp(float(std::log(float(e))) / float(d))), v) ||
                !whole(std::floor(std::pow(float(v) + 1, d)), next))
                return at + "bad lookup table size";
            if (next <= e) ++v;
            if (!whole(std::floor(std::pow(float(v) + 1, d)), next) || !whole(std::floor(std::pow(float(v), d)), power) ||
                std::pow(float(v) + 1, d) <= e || power > e)
                return at + "bad lookup table size";
            values = std::uint64_t(std::max(v, 0));
        }
        if (values == 0) return at + "no lookup values";
        // The next codebook starts at the bit right after these values, so a wrong count would
        // make every later read land in the wrong place.
        if (!bits.Skip(values * (valueBits + 1))) return at + "truncated";
    }
    return "";
}

std::string ErrorText(int code) {
    switch (code) {
    case VORBIS_outofmem: return "out of memory";
    case VORBIS_missing_capture_pattern: return "missing capture pattern";
    case VORBIS_invalid_stream_structure_version: return "unknown stream structure version";
    case VORBIS_continued_packet_flag_invalid: return "invalid continued-packet flag";
    case VORBIS_incorrect_stream_serial_number: return "unexpected stream serial number";
    case VORBIS_invalid_first_page: return "invalid first page";
    case VORBIS_bad_packet_type: return "bad packet type";
    case VORBIS_cant_find_last_page: return "cannot find the last page";
    case VORBIS_seek_failed: return "seek failed";
    case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
    case VORBIS_invalid_setup: return "invalid setup header";
    case VORBIS_invalid_stream: return "invalid stream";
    case VORBIS_unexpected_eof: return "unexpected end of file";
    default: return "decoder error " + std::to_string(code);
    }
}

}  // namespace

// Each page's bounds are proved before its bytes are used: the fixed 27-byte header, then the
// segment table, then the body. Only after that can the checksum run over the whole page.
std::string VorbisDecoder::CheckPages(const unsigned char* data, size_t size) {
    if (size < 27 || std::string(reinterpret_cast<const char*>(data), 4) != "OggS") return "not an Ogg file (no OggS page)";
    size_t pos = 0;
    std::uint32_t serial = 0, expected = 0;
    bool ended = false;
    for (int page = 0; pos < size; ++page) {
        const std::string at = "page " + std::to_string(page) + " at byte " + std::to_string(pos) + ": ";
        if (ended) return at + "data after the end of the stream";
        if (size - pos < 27) return at + "truncated page header";
        const unsigned char* p = data + pos;
        if (p[0] != 'O' || p[1] != 'g' || p[2] != 'g' || p[3] != 'S') return at + "missing capture pattern";
        if (p[4] != 0) return at + "unknown Ogg version " + std::to_string(p[4]);
        const unsigned flags = p[5];
        const size_t segments = p[26];
        if (size - pos < 27 + segments) return at + "truncated segment table";
        // At most 255 segments of 255 bytes, so a whole page is never longer than 27 + 255 + 65025
        // = 65307 bytes.
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += p[27 + i];
        const size_t length = 27 + segments + body;
        if (size - pos < length) return at + "truncated (the file ends inside the page)";
        if (page == 0) {
            if (!(flags & 0x02)) return at + "the first page does not begin the stream";
            serial = U32(p + 14);
        } else {
            if (flags & 0x02) return at + "a second stream begins (one stream per clip)";
            if (U32(p + 14) != serial) return at + "a page of another stream";
        }
        // expected starts at 0, so this also refuses a stream whose first page carries another
        // number.
        if (U32(p + 18) != expected) return at + "page out of sequence (a page is missing)";
        if (PageCrc(p, length) != U32(p + 22)) return at + "checksum mismatch (corrupted data)";
        // Noted here and acted on at the top of the next round, where a single byte after the last
        // page is enough to refuse the file.
        ended = (flags & 0x04) != 0;
        ++expected;
        pos += length;
    }
    if (!ended) return "truncated: the stream has no last page";
    return "";
}

// A size below a page header's 27 bytes gives 0 and never reaches PageCrc.
std::uint32_t VorbisDecoder::PageChecksum(const unsigned char* page, size_t size) {
    return size < 27 ? 0 : PageCrc(page, size);
}

std::string VorbisDecoder::CheckHeaders(const unsigned char* data, size_t size) {
    const Packets p = FirstPackets(data, size, 3);
    // The decoder takes the identification header as the first page's one 30-byte segment.
    if ((p.firstPageFlags & 0x07) != 0x02 || p.firstPageSegments.size() != 1 || p.firstPageSegments[0] != 30)
        return "the first page does not hold the identification header alone";
    if (p.packets.size() < 3) return "the stream ends before its three header packets";
    // The segment test above makes this packet exactly 30 bytes long, so the fixed offsets up to
    // 29 below are inside it.
    const std::vector<unsigned char>& id = p.packets[0];
    if (!IsHeader(id, 1)) return "not a readable Ogg Vorbis stream (bad packet type)";
    if (U32(id.data() + 7) != 0) return "unknown Vorbis version " + std::to_string(U32(id.data() + 7));
    if (id[11] != 1 && id[11] != 2) return "only mono or stereo is supported (" + std::to_string(id[11]) + " channels)";
    if (U32(id.data() + 12) == 0) return "no sample rate";
    // Two powers of two share one byte: 0xB8 gives 8 and 11, blocks of 256 and 2048 samples.
    const int small = id[28] & 15, large = id[28] >> 4;
    if (small < 6 || large > 13 || small > large) return "block sizes out of range";
    if (!(id[29] & 1)) return "the identification header has no framing bit";
    if (std::string problem = CheckComments(p.packets[1]); !problem.empty()) return problem;
    return CheckCodebooks(p.packets[2]);
}

VorbisDecoder::Info VorbisDecoder::ReadInfo(const unsigned char* data, size_t size) {
    // The identification header is alone on the first page: type 1, "vorbis", version 0,
    // channels, rate, three bitrates, the block sizes and the framing bit (30 bytes).
    if (size < 27 || size < 27 + size_t(data[26])) throw std::runtime_error("not an Ogg file");
    // The first page's body starts after the 27 fixed bytes and one length byte for each segment.
    const size_t body = 27 + size_t(data[26]);
    const unsigned char* id = data + body;
    if (size - body < 30 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0)
        throw std::runtime_error("not a readable Ogg Vorbis stream (bad packet type)");
    if (U32(id + 7) != 0) throw std::runtime_error("unknown Vorbis version " + std::to_string(U32(id + 7)));
    Info info;
    info.channels = id[11];
    // Dropping the top bit keeps the rate from turning negative as an int; a rate of 0x80000000
    // becomes 0 and is refused below.
    info.sampleRate = int(U32(id + 12) & 0x7fffffffu);
    if (info.channels != 1 && info.channels != 2)
        throw std::runtime_error("only mono or stereo is supported (" + std::to_string(info.channels) + " channels)");
    if (info.sampleRate <= 0) throw std::runtime_error("no sample rate");
    // The last page that ends a packet carries the stream's length in samples.
    std::uint64_t granule = 0;
    for (size_t pos = 0; pos + 27 <= size;) {
        const unsigned char* p = data + pos;
        const std::uint64_t g = std::uint64_t(U32(p + 6)) | std::uint64_t(U32(p + 10)) << 32;
        // All bits set marks a page on which no packet ends, so the position of an earlier page is
        // kept.
        if (g != ~std::uint64_t(0)) granule = g;
        size_t length = 27 + size_t(p[26]);
        // The second condition keeps the table read inside the file. A length that runs past the
        // end simply finishes the outer loop.
        for (size_t i = 0; i < p[26] && 27 + i < size - pos; ++i) length += p[27 + i];
        pos += length;
    }
    info.frames = size_t(granule);
    return info;
}

VorbisDecoder::VorbisDecoder(EncodedBytes bytes) : bytes_(std::move(bytes)) {
    if (!bytes_ || bytes_->empty()) throw std::runtime_error("empty Ogg file");
    // The library takes the size as an int, so a larger file could not be passed on whole.
    if (bytes_->size() > size_t(std::numeric_limits<int>::max())) throw std::runtime_error("Ogg file too large");
    if (std::string problem = CheckHeaders(bytes_->data(), bytes_->size()); !problem.empty())
        throw std::runtime_error("not a readable Ogg Vorbis stream (" + problem + ")");
    // The decoder's own memory: with it the decoder never frees anything, so none of its
    // failure paths can free twice or free what it never set. Grown while it runs short.
    int error = 0;
    // Tries 1, 4, 16 and then 64 MiB, the last being kMaxSetupBytes. Any error other than a lack
    // of memory ends the attempts at once, since more room would not help.
    for (size_t bytes = 1u << 20; !vorbis_; bytes *= 4) {
        // May move the buffer, which is fine while no decoder is open. Once vorbis_ is set it
        // points into memory_, which must then not be resized.
        memory_.assign(bytes, 0);
        const stb_vorbis_alloc arena{memory_.data(), int(memory_.size())};
        vorbis_ = stb_vorbis_open_memory(bytes_->data(), int(bytes_->size()), &error, &arena);
        if (!vorbis_ && (error != VORBIS_outofmem || bytes >= kMaxSetupBytes)) {
            memory_.clear();
            memory_.shrink_to_fit();
            throw std::runtime_error("not a readable Ogg Vorbis stream (" + ErrorText(error) + ")");
        }
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    rate_ = int(info.sample_rate);
    channels_ = info.channels;
    if (channels_ != 1 && channels_ != 2) {
        // Closed by hand because the destructor does not run for an object whose constructor
        // throws.
        stb_vorbis_close(vorbis_);
        vorbis_ = nullptr;
        throw std::runtime_error("only mono or stereo is supported (" + std::to_string(info.channels) + " channels)");
    }
    frames_ = stb_vorbis_stream_length_in_samples(vorbis_);
    // Finding the length seeks to the end; start again from the first sample.
    stb_vorbis_seek_start(vorbis_);
}

VorbisDecoder::~VorbisDecoder() {
    // memory_ is still alive here: members are destroyed after the destructor's body.
    if (vorbis_) stb_vorbis_close(vorbis_);
}

// Fewer frames than asked for means that the library had no more to give; out must have room for
// frames times channels_ samples.
size_t VorbisDecoder::Read(std::int16_t* out, size_t frames) {
    // Decoded as floats and turned into 16 bits here, clamped: the library's own 16-bit path
    // overflows an int on a crafted stream's wild values.
    float block[4096];
    const size_t ch = size_t(channels_);
    size_t done = 0;
    while (done < frames) {
        // Counted in frames: the block holds 4096 mono or 2048 stereo ones.
        const size_t want = std::min(frames - done, sizeof block / sizeof block[0] / ch);
        // The library is told the room in floats but answers in frames, hence want * ch going in
        // and got * ch below.
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, block, int(want * ch));
        if (got <= 0) break;
        for (size_t i = 0; i < size_t(got) * ch; ++i) {
            // Rounded to the nearest as the library rounds; a value that is not a number is silence.
            const float v = std::nearbyint(block[i] * 32768.f);
            // 0.5 becomes 16384, while 1.0 scales to 32768 and is held at 32767. Clamping comes
            // before the cast because converting a float out of range is undefined.
            out[done * ch + i] = std::int16_t(v >= 32767.f ? 32767.f : v <= -32768.f ? -32768.f : v == v ? v : 0.f);
        }
        done += size_t(got);
    }
    return done;
}

// The next Read or ReadAll starts from the first frame again.
void VorbisDecoder::Rewind() { stb_vorbis_seek_start(vorbis_); }

std::vector<std::int16_t> VorbisDecoder::ReadAll() {
    // Sized for the whole stream even if part of it has been read already, then cut to what Read
    // delivered.
    std::vector<std::int16_t> out(frames_ * size_t(channels_));
    const size_t got = Read(out.data(), frames_);
    out.resize(got * size_t(channels_));
    return out;
}

}  // namespace Engine
