#include <algorithm>
#include <cmath>

#include "Synth.h"

namespace soundgen::synth {

Signal& Loop(Signal& s, float crossfade) {
    const size_t x = std::min(size_t(Frames(crossfade)), s.size() / 2);
    const size_t n = s.size() - x;
    // At the seam the start plays what followed the end, so the two meet as neighbours did.
    for (size_t i = 0; i < x; ++i) {
        const float u = 1.5707963f * float(i) / float(x);
        s[i] = s[i] * std::sin(u) + s[n + i] * std::cos(u);
    }
    s.resize(n);
    return s;
}

void MixWrapped(Signal& dst, const Signal& src, float at, float gain) {
    if (dst.empty()) return;
    const long n = long(dst.size());
    long pos = std::lround(at * float(kRate)) % n;
    if (pos < 0) pos += n;
    for (float x : src) {
        dst[size_t(pos)] += x * gain;
        if (++pos == n) pos = 0;
    }
}

Signal& Circular(Signal& s, const std::function<void(Signal&)>& process) {
    const size_t n = s.size();
    Signal twice(s);
    twice.insert(twice.end(), s.begin(), s.end());
    process(twice);
    // The second pass already holds the first one's tail; what grew past it would count it twice.
    twice.resize(std::max(twice.size(), 2 * n), 0.0f);
    std::copy(twice.begin() + long(n), twice.begin() + long(2 * n), s.begin());
    return s;
}

std::function<float(float)> Drift(float seconds, int detail, Rng& rng) {
    struct Term {
        float cycles, phase, amplitude;
    };
    std::vector<Term> terms;
    float sum = 0;
    for (int k = 1; k <= detail; ++k) {
        terms.push_back({float(k), rng.Range(0, 6.2831853f), 1.0f / float(k)});
        sum += 1.0f / float(k);
    }
    return [terms, sum, seconds](float t) {
        float v = 0;
        for (const Term& term : terms)
            v += term.amplitude * std::sin(6.2831853f * term.cycles * t / seconds + term.phase);
        return v / sum;
    };
}

}  // namespace soundgen::synth
