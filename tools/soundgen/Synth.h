#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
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
// Coloured noise: pink falls 3 dB an octave (rumble with some air), brown 6 dB (wind, distant roar).
Signal Pink(float seconds, Rng& rng);
Signal Brown(float seconds, Rng& rng);

enum class Wave { Sine, Saw, Square, Triangle };
// An oscillator whose frequency follows hz(t). Saw and square are naive: low-pass them.
Signal Osc(float seconds, const std::function<float(float)>& hz, Wave wave = Wave::Sine);
// Two-operator FM: a carrier at hz(t) whose phase a sine at `ratio` times it moves by index(t)
// radians. Bells, metal and growls from one line.
Signal Fm(float seconds, const std::function<float(float)>& hz, float ratio,
          const std::function<float(float)>& index);
// Events scattered at random times, `perSecond` on average: each is made by `grain` and mixed in.
// Drips, sparks, chain links, debris.
Signal Scatter(float seconds, float perSecond, Rng& rng, const std::function<Signal(Rng&)>& grain);
// Plays `s` `ratio` times as fast: pitch and length change together, as on a tape.
Signal Resample(const Signal& s, float ratio);

struct Formants {
    float f1, f2, f3;
};
// A voice: a glottal buzz at pitch(t) with breath noise (0 none, 1 only breath) through three
// formant resonances that follow vowel(t). Grunts, gasps, screams.
Signal Voice(float seconds, const std::function<float(float)>& pitch,
             const std::function<Formants(float)>& vowel, float breath, Rng& rng);

Signal& LowPass(Signal& s, float hz, float q = 0.707f);
Signal& HighPass(Signal& s, float hz, float q = 0.707f);
Signal& BandPass(Signal& s, float hz, float q);
// Band-pass whose centre follows hz(t) (t in seconds), retuned every few samples.
Signal& Sweep(Signal& s, const std::function<float(float)>& hz, float q);
// The same for any kind of filter (a resonant low-pass sweep is the classic "wah").
Signal& Sweep(Signal& s, Biquad::Kind kind, const std::function<float(float)>& hz, float q);

// Linear attack, then exponential decay with time constant `decay`.
Signal& Strike(Signal& s, float attack, float decay);
// Multiplies by any gain curve g(t).
Signal& Shape(Signal& s, const std::function<float(float)>& gain);
// Multiplies by a curve through (seconds, gain) points, linear between them and held past the ends.
Signal& Envelope(Signal& s, std::initializer_list<std::pair<float, float>> points);
// Raised-cosine fades at both ends.
Signal& Fade(Signal& s, float in, float out);
Signal& Gain(Signal& s, float g);
Signal& SoftClip(Signal& s, float drive);
Signal& Normalize(Signal& s, float peak);
// Scales so that the loudest tenth of a second has the given RMS, but no sample passes `peak`:
// variants of one sound come out equally loud whatever their shape.
Signal& Level(Signal& s, float rms, float peak);
// A small Schroeder room: `decay` seconds to -60 dB, `wet` mix; the signal grows by `tail`.
Signal& Room(Signal& s, float size, float decay, float wet, float tail);

// Repeats with `delay` seconds between echoes, each `feedback` times the last; grows by `tail`.
Signal& Echo(Signal& s, float delay, float feedback, float tail);
// Removes a constant offset (for loops, where a filter would leave a seam).
Signal& RemoveDc(Signal& s);

// Adds `src` into `dst` from `at` seconds on, growing `dst` if needed.
void Mix(Signal& dst, const Signal& src, float at, float gain = 1);

// Loops. A loop's last sample must lead into its first one as any two neighbours do.
// Cuts `s` to its length less `crossfade` seconds, fading the cut-off end into the start with equal
// power, so a noise bed or a drone repeats without a seam.
Signal& Loop(Signal& s, float crossfade);
// Mix onto a circle: what runs past the end of `dst` continues from its start; `dst` never grows.
void MixWrapped(Signal& dst, const Signal& src, float at, float gain = 1);
// Runs a filter chain (`process`) over a loop as if it had always been playing: the chain sees the
// loop twice and the second pass is kept, so filter state and room tails cross the seam.
Signal& Circular(Signal& s, const std::function<void(Signal&)>& process);
// A slow random wander in [-1, 1] that repeats exactly every `seconds`: a sum of sines with whole
// numbers of cycles (1 to `detail`) and random phases. For load, flicker and gusts in loops.
std::function<float(float)> Drift(float seconds, int detail, Rng& rng);

std::vector<std::int16_t> ToPcm(const Signal& s);

}  // namespace synth
}  // namespace soundgen
