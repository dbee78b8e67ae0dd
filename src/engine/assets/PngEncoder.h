#pragma once
#include <cstdint>
#include <vector>

#include "engine/assets/Deflater.h"
#include "engine/core/Texture.h"

namespace Engine {

// PNG files from pictures in memory. Pictures are RGBA8 with row 0 at the bottom, as
// textures and the renderer's read-back keep them; the file has its rows top first.
// An encoder makes the file a few rows at a time (Step), so a large picture can be encoded a
// slice each frame; the file is the same as Encode's at once.
class PngEncoder {
public:
    enum class Channels { Rgba, Rgb };   // Rgb drops alpha: an opaque picture's file is smaller

    // width * height * 4 bytes, which must stay as they are until the file is done.
    PngEncoder(const std::uint8_t* rgba, int width, int height, Channels channels = Channels::Rgba);

    // Encodes up to `rows` more rows, and closes the file after the last; true once done.
    bool Step(int rows);
    bool Done() const { return done_; }
    int RowsLeft() const { return height_ - row_; }
    // The whole file once done (empty when it cannot be made); moved out.
    std::vector<std::uint8_t> TakeFile();

    // The whole file at once (empty when it cannot be made).
    static std::vector<std::uint8_t> Encode(const std::uint8_t* rgba, int width, int height,
                                            Channels channels = Channels::Rgba);
    static std::vector<std::uint8_t> Encode(const Texture& picture, Channels channels = Channels::Rgba);

private:
    void Chunk(const char type[4], const std::uint8_t* data, std::size_t size);
    void FlushData(bool all);

    const std::uint8_t* rgba_;
    int width_, height_, channels_;
    int row_ = 0;   // file rows encoded
    bool done_ = false;
    Deflater deflater_;
    std::vector<std::uint8_t> previous_, current_;      // file rows, narrowed to the channels
    std::vector<std::uint8_t> filtered_[5];             // the current row under each filter
    std::vector<std::uint8_t> file_;
};

}  // namespace Engine
