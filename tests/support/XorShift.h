// A fixed sequence of numbers on every platform (the standard distributions differ between them).
#pragma once
#include <cstdint>

namespace Testing {

struct XorShift {
    std::uint32_t s;
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Unit() { return float(Next() >> 8) * (1.f / 16777216.f); }
    float In(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

}  // namespace Testing
