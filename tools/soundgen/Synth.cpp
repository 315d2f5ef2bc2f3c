/*
 * Turns seconds, frequencies and gain curves into mono float buffers at kRate samples per second.
 * Sources return a new Signal, while the processors overwrite the buffer they are given and return
 * a reference to it, so calls can be nested but the input is lost unless copied first. Random
 * sources draw from the caller's Rng, so the order of calls decides what each one yields. Mix
 * layers the buffers, and ToPcm comes last because it clamps whatever exceeds full scale.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen::synth {
namespace {
constexpr float kTau = 6.2831853f;
float T(size_t i) {
    return float(i) / float(kRate);
}

// The Biquad is new on each call, so filter state never carries over from one call or buffer to
// the next.
Signal& Filter(Signal& s, Biquad::Kind kind, float hz, float q) {
    Biquad f(kind, hz, q, float(kRate));
    for (float& x : s) x = f.Process(x);
    return s;
}

// Feedback comb with damping in the loop, the core of the room.
class Comb {
public:
    // The delay must be at least 1, since Process takes m_Pos modulo the buffer size. Room gets
    // its delays from Frames, which guarantees that.
    Comb(int delay, float feedback, float damping)
        : m_Buf(size_t(delay), 0), m_Feedback(feedback), m_Damp(damping) {}
    float Process(float x) {
        const float y = m_Buf[m_Pos];
        // A one-pole low-pass inside the loop: highs lose more than lows on each trip, so the tail
        // grows duller as it fades. Its gain for a constant input is 1, so m_Feedback alone sets
        // the decay of the lowest frequencies.
        m_Store = y * (1 - m_Damp) + m_Store * m_Damp;
        m_Buf[m_Pos] = x + m_Store * m_Feedback;
        m_Pos = (m_Pos + 1) % m_Buf.size();
        return y;
    }

private:
    std::vector<float> m_Buf;
    size_t m_Pos = 0;
    float m_Feedback, m_Damp, m_Store = 0;
};

class AllPass {
public:
    explicit AllPass(int delay) : m_Buf(size_t(delay), 0) {}
    // Reads the old slot before overwriting it. A single 1 comes out as -1 at once, then as 1,
    // 0.5, 0.25 and so on, one delay apart, which thickens the comb echoes.
    float Process(float x) {
        const float b = m_Buf[m_Pos];
        const float y = b - x;
        m_Buf[m_Pos] = x + b * 0.5f;
        m_Pos = (m_Pos + 1) % m_Buf.size();
        return y;
    }

private:
    std::vector<float> m_Buf;
    size_t m_Pos = 0;
};
}  // namespace

// Never returns less than 1, so zero or negative seconds still give one sample. Buffers are
// therefore never empty and delay lines never have zero length.
int Frames(float seconds) {
    return std::max(1, int(std::lround(seconds * float(kRate))));
}

Signal Silence(float seconds) {
    return Signal(size_t(Frames(seconds)), 0.0f);
}

Signal Noise(float seconds, Rng& rng) {
    Signal s(size_t(Frames(seconds)));
    for (float& x : s) x = rng.Signed();
    return s;
}

// Each sample is an independent draw: at 100 clicks per second the chance is 100 / 22050, about
// 0.0045.
Signal Crackle(float seconds, float perSecond, Rng& rng) {
    Signal s(size_t(Frames(seconds)), 0.0f);
    const float p = perSecond / float(kRate);
    for (float& x : s)
        if (rng.Uniform() < p) x = rng.Signed();
    return s;
}

// The frequency moves by equal ratios in equal times: from 100 to 400 Hz the midpoint is 200, not
// 250. Phase is accumulated rather than computed from the time, so the glide has no jumps. Both
// frequencies must be above zero for the logarithm.
Signal Tone(float seconds, float f0, float f1) {
    Signal s(size_t(Frames(seconds)));
    double phase = 0;
    const double ratio = std::log(double(f1) / double(f0));
    for (size_t i = 0; i < s.size(); ++i) {
        const double f = double(f0) * std::exp(ratio * double(i) / double(s.size()));
        s[i] = float(std::sin(phase));
        phase += kTau * f / kRate;
    }
    return s;
}

Signal Ring(float seconds, std::initializer_list<Partial> partials) {
    Signal s(size_t(Frames(seconds)), 0.0f);
    for (const Partial& p : partials)
        for (size_t i = 0; i < s.size(); ++i)
            s[i] += p.amplitude * std::exp(-T(i) / p.decay) * std::sin(kTau * p.hz * T(i));
    return s;
}

Signal Pink(float seconds, Rng& rng) {
    // Paul Kellet's economy filter: three leaky integrators summed over white noise.
    Signal s(size_t(Frames(seconds)));
    // The integrators start empty. The slowest, b0, needs about 1 / (1 - 0.99765) = 425 samples,
    // or 19 ms, to build up, so the lowest rumble is weaker at the very start.
    float b0 = 0, b1 = 0, b2 = 0;
    for (float& x : s) {
        const float w = rng.Signed();
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        x = (b0 + b1 + b2 + w * 0.1848f) * 0.25f;
    }
    return s;
}

Signal Brown(float seconds, Rng& rng) {
    // Leaky integration keeps the walk from drifting off.
    Signal s(size_t(Frames(seconds)));
    float y = 0;
    for (float& x : s) {
        y = 0.996f * y + 0.06f * rng.Signed();
        x = y;
    }
    return s;
}

// Only the fraction of the phase matters, so p runs from 0 to 1 in each cycle. Sine starts at 0,
// saw at -1, square and triangle at +1; the triangle reaches -1 at p = 0.5.
Signal Osc(float seconds, const std::function<float(float)>& hz, Wave wave) {
    Signal s(size_t(Frames(seconds)));
    double phase = 0;  // in cycles
    for (size_t i = 0; i < s.size(); ++i) {
        const float p = float(phase - std::floor(phase));
        switch (wave) {
            case Wave::Sine:
                s[i] = std::sin(kTau * p);
                break;
            case Wave::Saw:
                s[i] = 2 * p - 1;
                break;
            case Wave::Square:
                s[i] = p < 0.5f ? 1.0f : -1.0f;
                break;
            case Wave::Triangle:
                s[i] = 4 * std::abs(p - 0.5f) - 1;
                break;
        }
        phase += double(hz(T(i))) / kRate;
    }
    return s;
}

Signal Fm(float seconds, const std::function<float(float)>& hz, float ratio,
          const std::function<float(float)>& index) {
    Signal s(size_t(Frames(seconds)));
    double carrier = 0, modulator = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        s[i] = float(std::sin(carrier + double(index(t)) * std::sin(modulator)));
        // Both phases advance by the same f, so the modulator stays at `ratio` times the carrier
        // while the pitch glides.
        const double f = hz(t);
        carrier += kTau * f / kRate;
        modulator += kTau * f * ratio / kRate;
    }
    return s;
}

// A gap is -ln(1 - u) / perSecond: with u = 0.5 and 10 events per second it is 0.069 s. Mix grows
// the buffer for grains that ring past the end, so the final resize cuts it back to the requested
// length.
Signal Scatter(float seconds, float perSecond, Rng& rng, const std::function<Signal(Rng&)>& grain) {
    Signal s = Silence(seconds);
    // Poisson arrivals: exponential gaps.
    for (float t = -std::log(1 - rng.Uniform()) / perSecond; t < seconds;
         t += -std::log(1 - rng.Uniform()) / perSecond)
        Mix(s, grain(rng), t);
    s.resize(size_t(Frames(seconds)));
    return s;
}

// Linear interpolation between neighbours: with ratio 1.5, output 3 reads position 4.5, halfway
// between samples 4 and 5. Both indices are clamped to the last sample, so the end never reads
// past the buffer.
Signal Resample(const Signal& s, float ratio) {
    Signal out(size_t(float(s.size()) / ratio));
    for (size_t i = 0; i < out.size(); ++i) {
        const float at = float(i) * ratio;
        const size_t a = std::min(size_t(at), s.size() - 1), b = std::min(a + 1, s.size() - 1);
        const float f = at - float(a);
        out[i] = s[a] * (1 - f) + s[b] * f;
    }
    return out;
}

Signal& LowPass(Signal& s, float hz, float q) {
    return Filter(s, Biquad::Kind::LowPass, hz, q);
}
Signal& HighPass(Signal& s, float hz, float q) {
    return Filter(s, Biquad::Kind::HighPass, hz, q);
}
Signal& BandPass(Signal& s, float hz, float q) {
    return Filter(s, Biquad::Kind::BandPass, hz, q);
}

Signal& Sweep(Signal& s, const std::function<float(float)>& hz, float q) {
    return Sweep(s, Biquad::Kind::BandPass, hz, q);
}

Signal& Sweep(Signal& s, Biquad::Kind kind, const std::function<float(float)>& hz, float q) {
    Biquad f(kind, hz(0), q, float(kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        // Retuning every 32 samples, about 1.5 ms, spares hz() and the coefficient work on the
        // samples between.
        if (i % 32 == 0) f.Set(kind, hz(T(i)), q, float(kRate));
        s[i] = f.Process(s[i]);
    }
    return s;
}

// The curve reaches exactly 1 at `attack`. An attack of 0 skips the ramp and starts at full gain,
// without dividing by zero.
Signal& Strike(Signal& s, float attack, float decay) {
    return Shape(s, [=](float t) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); });
}

Signal& Shape(Signal& s, const std::function<float(float)>& gain) {
    for (size_t i = 0; i < s.size(); ++i) s[i] *= gain(T(i));
    return s;
}

// Points must be in time order, because k only moves forward as t grows. Between {0.02, 1} and
// {0.4, 0.7}, t = 0.21 is halfway and gives 0.85.
Signal& Envelope(Signal& s, std::initializer_list<std::pair<float, float>> points) {
    const std::vector<std::pair<float, float>> p(points);
    if (p.empty()) return s;
    size_t k = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        while (k + 1 < p.size() && t >= p[k + 1].first) ++k;
        float g = p[k].second;
        if (t < p.front().first) {
            g = p.front().second;
        } else if (k + 1 < p.size()) {
            const float u = (t - p[k].first) / std::max(p[k + 1].first - p[k].first, 1e-6f);
            g = p[k].second + (p[k + 1].second - p[k].second) * u;
        }
        s[i] *= g;
    }
    return s;
}

// The outermost sample at each end becomes zero. Fades longer than the signal are shortened to it,
// and where the two overlap their gains multiply.
Signal& Fade(Signal& s, float in, float out) {
    const size_t n = s.size();
    const size_t a = std::min(n, size_t(Frames(in)));
    const size_t b = std::min(n, size_t(Frames(out)));
    for (size_t i = 0; i < a; ++i) s[i] *= 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(a));
    for (size_t i = 0; i < b; ++i) s[n - 1 - i] *= 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(b));
    return s;
}

Signal& Gain(Signal& s, float g) {
    for (float& x : s) x *= g;
    return s;
}

Signal& SoftClip(Signal& s, float drive) {
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : s) x = std::tanh(x * drive) * norm;
    return s;
}

// Silence is left as it is, which avoids dividing by zero.
Signal& Normalize(Signal& s, float peak) {
    float m = 0;
    for (float x : s) m = std::max(m, std::abs(x));
    if (m > 0) Gain(s, peak / m);
    return s;
}

// Keeps a running sum of squares, adding the new sample and dropping the one that leaves the
// window. The smaller gain wins: if the RMS asks for 2 but the peak allows only 1.5, the signal is
// scaled by 1.5.
Signal& Level(Signal& s, float rms, float peak) {
    const size_t window = std::min(s.size(), size_t(Frames(0.1f)));
    double sum = 0, loudest = 0;
    float top = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= window) sum -= double(s[i - window]) * s[i - window];
        loudest = std::max(loudest, sum);
        top = std::max(top, std::abs(s[i]));
    }
    const float now = float(std::sqrt(std::max(loudest, 0.0) / double(std::max<size_t>(window, 1))));
    if (now > 0 && top > 0) Gain(s, std::min(rms / now, peak / top));
    return s;
}

Signal& Room(Signal& s, float size, float decay, float wet, float tail) {
    // Room for the reverb to ring out. Even a tail of 0 adds one sample, because of the minimum in
    // Frames.
    s.resize(s.size() + size_t(Frames(tail)), 0.0f);
    const float delays[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    std::vector<Comb> combs;
    for (float d : delays) {
        const float sec = d * size;
        // Each trip round the loop loses 60 * sec / decay dB, so all four combs reach -60 dB
        // together. With sec = 0.03 and decay = 0.9 a trip costs 2 dB, a feedback of about 0.79,
        // and 30 trips make 60 dB.
        combs.emplace_back(Frames(sec), std::pow(10.0f, -3.0f * sec / decay), 0.3f);
    }
    AllPass a1(Frames(0.005f)), a2(Frames(0.0017f));
    for (float& x : s) {
        float w = 0;
        for (auto& c : combs) w += c.Process(x);
        w = a2.Process(a1.Process(w * 0.25f));
        // The dry signal stays at full level and the reverb is added on top, so the peak can rise;
        // normalize afterwards.
        x += w * wet;
    }
    return s;
}

Signal& Echo(Signal& s, float delay, float feedback, float tail) {
    s.resize(s.size() + size_t(Frames(tail)), 0.0f);
    const size_t d = size_t(Frames(delay));
    // Works forward in place, so s[i - d] already holds earlier echoes. That is what makes them
    // repeat: with feedback 0.5 a click of 1 returns as 0.5, 0.25 and so on.
    for (size_t i = d; i < s.size(); ++i) s[i] += s[i - d] * feedback;
    return s;
}

Signal& RemoveDc(Signal& s) {
    double sum = 0;
    for (float x : s) sum += x;
    const float mean = s.empty() ? 0.0f : float(sum / double(s.size()));
    for (float& x : s) x -= mean;
    return s;
}

// A negative `at` counts as 0, so the source then plays whole from the start rather than losing
// its beginning.
void Mix(Signal& dst, const Signal& src, float at, float gain) {
    const size_t off = size_t(std::max(0, int(std::lround(at * float(kRate)))));
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

// Clamping before the conversion keeps loud samples from wrapping round to the opposite sign.
// Scaling by 32767 is symmetric, so -1 becomes -32767.
std::vector<std::int16_t> ToPcm(const Signal& s) {
    std::vector<std::int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = std::int16_t(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace soundgen::synth
