#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace Testing {

// Damaged copies of a good input, reproducible from a fixed seed: what a crash, a bad disk or a
// curious user leaves in a file. Text inputs get JSON-minded damage (numbers made huge or
// negative, values of the wrong type, deep nesting, empty and very long strings, bytes that are
// not UTF-8) besides the byte-level kind every input gets (truncation, bit flips, overwritten
// and repeated runs, 32-bit fields set to extreme values).
class Mutator {
public:
    enum class Kind { Text, Binary };

    Mutator(std::string seedInput, Kind kind, std::uint32_t seed = 20261224) : input_(std::move(seedInput)), kind_(kind), rng_(seed) {}

    // The next mutant; each starts from the good input and takes one to three damages.
    std::string Next();
    // The name of the last damage applied, for a failure message.
    const std::string& Last() const { return last_; }

private:
    void Damage(std::string& s);
    size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    std::string input_;
    Kind kind_;
    std::mt19937 rng_;
    std::string last_;
};

}  // namespace Testing
