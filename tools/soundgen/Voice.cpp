#include <cmath>

#include "Synth.h"

namespace soundgen::synth {

Signal Voice(float seconds, const std::function<float(float)>& pitch,
             const std::function<Formants(float)>& vowel, float breath, Rng& rng) {
    // The glottis: a saw softened by one pole, with a little jitter so it does not sound like a
    // machine, plus turbulent breath.
    Signal source(size_t(Frames(seconds)));
    double phase = 0;
    float soft = 0, jitter = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const float t = float(i) / float(kRate);
        jitter = 0.999f * jitter + 0.001f * rng.Signed() * 40;
        const float buzz = float(2 * (phase - std::floor(phase)) - 1);
        soft += 0.35f * (buzz - soft);
        source[i] = soft * (1 - breath) + rng.Signed() * breath * 0.6f;
        phase += double(pitch(t) * (1 + 0.02f * jitter)) / kRate;
    }
    Signal out = Silence(seconds);
    const float gains[3] = {1.0f, 0.6f, 0.3f};
    const float qs[3] = {5.0f, 8.0f, 10.0f};
    for (int k = 0; k < 3; ++k) {
        Signal band = source;
        Sweep(
            band,
            [&](float t) {
                const Formants f = vowel(t);
                return k == 0 ? f.f1 : k == 1 ? f.f2 : f.f3;
            },
            qs[k]);
        Mix(out, band, 0, gains[k]);
    }
    return out;
}

}  // namespace soundgen::synth
