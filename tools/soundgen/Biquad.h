#pragma once

namespace soundgen {

// Second-order filter (the usual cookbook forms), run one sample at a time.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, float hz, float q, float rate) { Set(kind, hz, q, rate); }
    // Retunes without clearing the state, for sweeps.
    void Set(Kind kind, float hz, float q, float rate);
    float Process(float x) {
        const float y = m_B0 * x + m_B1 * m_X1 + m_B2 * m_X2 - m_A1 * m_Y1 - m_A2 * m_Y2;
        m_X2 = m_X1;
        m_X1 = x;
        m_Y2 = m_Y1;
        m_Y1 = y;
        return y;
    }

private:
    float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    float m_X1 = 0, m_X2 = 0, m_Y1 = 0, m_Y2 = 0;
};

}  // namespace soundgen
