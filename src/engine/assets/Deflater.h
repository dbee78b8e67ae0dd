#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// Squeezes bytes into a zlib stream (deflate with its fixed codes, repeats found up to 32 KiB
// back), a piece at a time: the stream is the same however the input is split, so a large
// picture can be compressed a slice each frame and still match one compressed at once.
class Deflater {
public:
    Deflater();

    // More input. Compresses all of it but the last few hundred bytes, which a repeat may
    // still run into; Finish compresses those.
    void Write(const std::uint8_t* data, std::size_t size);
    // Ends the stream (the rest of the input, the end mark, the checksum); nothing may be
    // written after it.
    void Finish();
    bool Finished() const { return finished_; }

    // The stream's bytes made since the last call.
    std::vector<std::uint8_t> TakeOutput();
    std::size_t OutputSize() const { return out_.size(); }

    // A whole buffer at once.
    static std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t size);

private:
    struct Repeat {
        int length = 0, distance = 0;
    };
    void Run(bool toTheEnd);
    Repeat Longest(std::size_t at, std::size_t end) const;
    void Remember(std::size_t at);
    void Bits(std::uint32_t value, int count);
    void Literal(std::uint8_t byte);
    void Copy(const Repeat& r);
    std::uint8_t At(std::size_t at) const { return window_[at - base_]; }

    std::vector<std::uint8_t> window_;   // the input from base_ on: at least the 32 KiB before pos_
    std::size_t base_ = 0;               // input offset of window_[0]
    std::size_t pos_ = 0;                // the next input offset to encode
    std::vector<std::int64_t> head_;     // per hash: the last offset seen, -1 for none
    std::vector<std::int64_t> chain_;    // per offset (mod 32 Ki): the one before with its hash
    Repeat next_;                        // found at pos_ while weighing the byte before
    bool nextKnown_ = false;
    std::uint64_t bits_ = 0;
    int bitCount_ = 0;
    std::uint32_t adlerA_ = 1, adlerB_ = 0;
    std::vector<std::uint8_t> out_;
    bool finished_ = false;
};

}  // namespace Engine
