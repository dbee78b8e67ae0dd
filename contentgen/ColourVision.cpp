/*
 * Finds yarn colours that are hard to tell apart, with full colour vision and under three kinds of
 * colour blindness. A colour goes from sRGB to linear RGB, through the matrix of the vision, on to
 * CIELAB, and DeltaE2000 then gives the distance between two of them. CheckColourVision does this
 * for the pairs of a list and Describe turns a finding into a line of text. The functions keep no
 * state, but the order of the conversions matters: the matrices are meant for linear values, and
 * the distance for Lab values.
 */
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace ContentGen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Both conversions have a straight piece near zero, where the power curve does not apply; it also
// keeps a negative value away from pow, which would return NaN for it.
double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToGamma(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }

// Dichromacy at severity 1.0 from G. M. Machado, M. M. Oliveira and L. A. F. Fernandes, "A
// Physiologically-based Model for Simulation of Color Vision Deficiency", IEEE Transactions on
// Visualization and Computer Graphics 15(6), 2009, table of simulation matrices; applied to
// linear RGB (sRGB primaries, the gamma taken off first), rows giving R, G and B.
constexpr double kProtanopia[3][3] = {{0.152286, 1.052583, -0.204868},
                                      {0.114503, 0.786281, 0.099216},
                                      {-0.003882, -0.048116, 1.051998}};
// In these tables a row adds up to 1 within rounding, so greys come out as the same grey under the
// three visions. A mistyped entry would show up as a tint on white.
constexpr double kDeuteranopia[3][3] = {{0.367322, 0.860646, -0.227968},
                                        {0.280085, 0.672501, 0.047413},
                                        {-0.011820, 0.042940, 0.968881}};
constexpr double kTritanopia[3][3] = {{1.255528, -0.076749, -0.178779},
                                      {-0.078411, 0.930809, 0.147602},
                                      {0.004733, 0.691367, 0.303900}};

// A type of its own for linear values, so that gamma-coded sRGB in a glm::vec3 cannot be passed to
// Simulate or LinearToLab by mistake.
struct Linear {
    double r, g, b;
};

Linear Simulate(Linear c, Vision v) {
    const double(*m)[3] = v == Vision::Protanopia     ? kProtanopia
                          : v == Vision::Deuteranopia ? kDeuteranopia
                          : v == Vision::Tritanopia   ? kTritanopia
                                                      : nullptr;
    // Normal vision has no matrix and returns the colour untouched, without the clamp below.
    if (!m) return c;
    // Negative entries can push a result out of range: pure blue under protanopia gives R =
    // -0.204868, which becomes 0.
    auto row = [&](int i) { return std::clamp(m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b, 0.0, 1.0); };
    return {row(0), row(1), row(2)};
}

Linear FromSrgb(glm::vec3 c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

glm::vec3 LinearToLab(Linear c) {
    // sRGB primaries to CIE XYZ, D65 white (IEC 61966-2-1).
    const double x = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
    };
    // Dividing by the white point makes white come out neutral: for (1, 1, 1) the three ratios are
    // 1, so L is 116 - 16 = 100 and a and b are 0. Black takes the straight piece of f, 4/29, and
    // 116 * 4/29 - 16 gives 0.
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {float(116.0 * fy - 16.0), float(500.0 * (fx - fy)), float(200.0 * (fy - fz))};
}

// Takes b before a, as atan2 does, and returns 0 up to 360, so b = -1 with a = 0 gives 270. A grey
// has no hue and gets 0, which DeltaE2000 relies on when it adds the two hues.
double HueDegrees(double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    double h = std::atan2(b, a) * 180.0 / kPi;
    return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

const char* VisionName(Vision v) {
    switch (v) {
        case Vision::Normal: return "normal vision";
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
    }
    return "?";
}

glm::vec3 SimulateVision(glm::vec3 srgb, Vision v) {
    const Linear s = Simulate(FromSrgb(srgb), v);
    return {float(ToGamma(s.r)), float(ToGamma(s.g)), float(ToGamma(s.b))};
}

glm::vec3 SrgbToLab(glm::vec3 srgb) { return LinearToLab(FromSrgb(srgb)); }

// G. Sharma, W. Wu and E. N. Dalal, "The CIEDE2000 color-difference formula: implementation
// notes, supplementary test data, and mathematical observations", Color Research and
// Application 30(1), 2005; kL = kC = kH = 1.
float DeltaE2000(glm::vec3 lab1, glm::vec3 lab2) {
    const double L1 = lab1.x, a1 = lab1.y, b1 = lab1.z, L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
    const double p25 = std::pow(25.0, 7.0);
    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    // Stretches a for dull colours: the factor g is 0.5 at chroma 0, about 0.15 at chroma 25 and
    // close to 0 for vivid colours.
    const double g = 0.5 * (1.0 - std::sqrt(std::pow(cBar, 7.0) / (std::pow(cBar, 7.0) + p25)));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    const double h1p = HueDegrees(b1, a1p), h2p = HueDegrees(b2, a2p);

    const double dL = L2 - L1, dC = c2p - c1p;
    double dh = 0.0;
    // Takes the short way round the hue circle: 350 and 20 differ by -330, which becomes 30. With
    // a grey on either side the hue difference stays 0.
    if (c1p * c2p != 0.0) {
        dh = h2p - h1p;
        if (dh > 180.0) dh -= 360.0;
        else if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2.0));

    const double lBar = (L1 + L2) / 2.0, cBarP = (c1p + c2p) / 2.0;
    // The plain sum is right when one colour is grey, since its hue is 0 and the other's remains.
    // Otherwise the mean must lie on the short arc: 350 and 20 give (370 - 360) / 2 = 5, not 185.
    double hBar = h1p + h2p;
    if (c1p * c2p != 0.0) {
        if (std::fabs(h1p - h2p) <= 180.0) hBar = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360.0) hBar = (h1p + h2p + 360.0) / 2.0;
        else hBar = (h1p + h2p - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hBar - 30.0)) + 0.24 * std::cos(Radians(2.0 * hBar)) +
                     0.32 * std::cos(Radians(3.0 * hBar + 6.0)) - 0.20 * std::cos(Radians(4.0 * hBar - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
    const double rC = 2.0 * std::sqrt(std::pow(cBarP, 7.0) / (std::pow(cBarP, 7.0) + p25));
    const double l50 = (lBar - 50.0) * (lBar - 50.0);
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cBarP;
    const double sH = 1.0 + 0.015 * cBarP * t;
    const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    // The cross term can be negative, so the max keeps rounding from handing sqrt a value below
    // zero.
    return float(std::sqrt(std::max(0.0, l * l + c * c + h * h + rT * c * h)));
}

// Compares each pair once under four visions, so one pair can be reported up to four times; four
// colours mean 6 pairs and 24 comparisons. Alpha is ignored, a difference equal to the limit
// passes, and fewer than two colours give an empty list.
std::vector<ClosePair> CheckColourVision(const std::vector<glm::vec4>& colors, float minDifference) {
    constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
    std::vector<ClosePair> close;
    for (size_t i = 0; i < colors.size(); ++i)
        for (size_t j = i + 1; j < colors.size(); ++j)
            for (Vision v : kVisions) {
                const glm::vec3 a = LinearToLab(Simulate(FromSrgb(glm::vec3(colors[i])), v));
                const glm::vec3 b = LinearToLab(Simulate(FromSrgb(glm::vec3(colors[j])), v));
                const float d = DeltaE2000(a, b);
                if (d < minDifference) close.push_back({int(i), int(j), v, d});
            }
    return close;
}

std::vector<ClosePair> CheckColourVision(const Design& design, float minDifference) {
    std::vector<glm::vec4> colors;
    // Keeps the order of the design's colours, so the indices in the result are valid for
    // design.colors too.
    for (const DesignColor& c : design.colors) colors.push_back(c.rgba);
    return CheckColourVision(colors, minDifference);
}

std::string Describe(const ClosePair& pair, const std::vector<glm::vec4>& colors) {
    // The pair holds indices alone, so the list must be the one that was checked; an index outside
    // it prints "?" and is not read. Channels are clamped and rounded to 0..255 first, so 0.2
    // becomes 51 and prints as 33.
    auto hex = [&](int i) {
        if (i < 0 || i >= int(colors.size())) return std::string("?");
        const glm::vec4 c = glm::round(glm::clamp(colors[size_t(i)], 0.f, 1.f) * 255.f);
        return fmt::format("#{:02x}{:02x}{:02x}", int(c.r), int(c.g), int(c.b));
    };
    return fmt::format("colours {} {} and {} {} look alike under {} (\u0394E00 {:.1f})", pair.first, hex(pair.first),
                       pair.second, hex(pair.second), VisionName(pair.vision), pair.deltaE);
}

}  // namespace ContentGen
