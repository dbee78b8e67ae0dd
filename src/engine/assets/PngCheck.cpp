// The PNG chunk walk: a picture's structure checked before the decoder trusts it.
#include "engine/assets/PngCheck.h"

#include <cstdint>
#include <cstring>

#include "engine/assets/ContentError.h"

namespace Engine {

namespace {

std::uint32_t BigU32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The picture decoder trusts chunk lengths and sizes; check the chunk structure first so a
// damaged file fails here with a reason (and never asks for gigabytes).
constexpr std::uint32_t kMaxPictureSide = 8192;

}  // namespace

void CheckPng(const std::vector<unsigned char>& b, const std::string& shown) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) throw ContentError(shown, "", "not a PNG picture (no PNG signature)");
    size_t pos = 8;
    bool first = true, haveData = false, haveEnd = false;
    while (!haveEnd) {
        if (b.size() - pos < 12) throw ContentError(shown, "", "PNG truncated (chunk at byte " + std::to_string(pos) + ")");
        const std::uint32_t length = BigU32(&b[pos]);
        const std::string type(reinterpret_cast<const char*>(&b[pos + 4]), 4);
        const std::string field = "chunk " + type + " at byte " + std::to_string(pos);
        if (length > 0x7FFFFFFFu) throw ContentError(shown, field, "chunk length " + std::to_string(length) + " is over 2^31 - 1");
        if (length > b.size() - pos - 12) throw ContentError(shown, field, "chunk runs past the end of the file");
        if (first) {
            if (type != "IHDR" || length != 13) throw ContentError(shown, field, "a PNG starts with a 13-byte IHDR chunk");
            const std::uint32_t w = BigU32(&b[pos + 8]), h = BigU32(&b[pos + 12]);
            if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide)
                throw ContentError(shown, "IHDR", "size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1.." +
                                                      std::to_string(kMaxPictureSide));
            first = false;
        }
        haveData = haveData || type == "IDAT";
        haveEnd = type == "IEND";
        pos += 12 + size_t(length);
    }
    if (!haveData) throw ContentError(shown, "", "PNG has no image data (IDAT)");
}

}  // namespace Engine
