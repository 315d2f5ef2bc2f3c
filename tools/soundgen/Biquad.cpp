/*
 * Works out the coefficients of a low-pass, high-pass or band-pass filter from frequency, Q and
 * sample rate, all divided by a0 so that Process needs no division, and leaves the past samples
 * untouched.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

void Biquad::Set(Kind kind, float hz, float q, float rate) {
    // Stays below half the sample rate, which keeps sw and alpha positive: at 48000 the ceiling is
    // 21600.
    const float f = std::clamp(hz, 10.0f, rate * 0.45f);
    const float w = 2.0f * 3.14159265f * f / rate;
    const float cw = std::cos(w), sw = std::sin(w);
    const float alpha = sw / (2.0f * std::max(q, 0.05f));
    float b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            break;
        case Kind::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            break;
        case Kind::BandPass:  // 0 dB at the centre
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    const float a0 = 1 + alpha;
    m_B0 = b0 / a0;
    m_B1 = b1 / a0;
    m_B2 = b2 / a0;
    m_A1 = -2 * cw / a0;
    m_A2 = (1 - alpha) / a0;
}

}  // namespace soundgen
