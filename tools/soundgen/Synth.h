#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "Biquad.h"
#include "Rng.h"

namespace soundgen {

constexpr int kRate = 22050;
using Signal = std::vector<float>;

struct Partial {
    float hz, amplitude, decay;  // decay: seconds to fall to 1/e
};

// The building blocks of every generated clip: sources, shapers, filters and a small room.
namespace synth {

int Frames(float seconds);
Signal Silence(float seconds);
Signal Noise(float seconds, Rng& rng);
// Sparse random clicks (grit, crackle), `perSecond` on average.
Signal Crackle(float seconds, float perSecond, Rng& rng);
// Sine gliding exponentially from f0 to f1 over its length.
Signal Tone(float seconds, float f0, float f1);
// Decaying sines: bells, metal, resonant bodies.
Signal Ring(float seconds, std::initializer_list<Partial> partials);

Signal& LowPass(Signal& s, float hz, float q = 0.707f);
Signal& HighPass(Signal& s, float hz, float q = 0.707f);
Signal& BandPass(Signal& s, float hz, float q);
// Band-pass whose centre follows hz(t) (t in seconds), retuned every few samples.
Signal& Sweep(Signal& s, const std::function<float(float)>& hz, float q);

// Linear attack, then exponential decay with time constant `decay`.
Signal& Strike(Signal& s, float attack, float decay);
// Multiplies by any gain curve g(t).
Signal& Shape(Signal& s, const std::function<float(float)>& gain);
// Raised-cosine fades at both ends.
Signal& Fade(Signal& s, float in, float out);
Signal& Gain(Signal& s, float g);
Signal& SoftClip(Signal& s, float drive);
Signal& Normalize(Signal& s, float peak);
// A small Schroeder room: `decay` seconds to -60 dB, `wet` mix; the signal grows by `tail`.
Signal& Room(Signal& s, float size, float decay, float wet, float tail);

// Adds `src` into `dst` from `at` seconds on, growing `dst` if needed.
void Mix(Signal& dst, const Signal& src, float at, float gain = 1);

std::vector<std::int16_t> ToPcm(const Signal& s);

}  // namespace synth
}  // namespace soundgen
