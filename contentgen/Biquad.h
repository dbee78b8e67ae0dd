// A second-order filter in direct form I, with the audio-cookbook low and high passes.
#pragma once

#include <cmath>

namespace ContentGen {

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // The cookbook's coefficients, each over its a0 (d0).
    static Biquad Normalised(double c0, double c1, double c2, double d0, double d1, double d2) {
        Biquad f;
        f.b0 = c0 / d0;
        f.b1 = c1 / d0;
        f.b2 = c2 / d0;
        f.a1 = d1 / d0;
        f.a2 = d2 / d0;
        return f;
    }
    static Biquad LowPass(double hz, int rate, double q = 0.7071) {
        const double w = kTau * hz / rate, al = std::sin(w) / (2 * q), c = std::cos(w);
        return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
    }
    static Biquad HighPass(double hz, int rate, double q = 0.7071) {
        const double w = kTau * hz / rate, al = std::sin(w) / (2 * q), c = std::cos(w);
        return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
    }

    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    static constexpr double kTau = 6.283185307179586;
};

}  // namespace ContentGen
