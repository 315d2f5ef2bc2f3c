#pragma once
#include <functional>
#include <initializer_list>

#include "Synth.h"

// Pieces that several recipes are made of.
namespace soundgen::pieces {

// A short metallic tick: a noise transient over a few ringing partials.
Signal Click(Rng& rng, std::initializer_list<Partial> partials, float noiseHz, float length = 0.06f);
// A low body hit with a falling pitch.
Signal Thud(float length, float f0, float f1, float decay);
// Stick-slip friction: a train of tiny impulses at rate(t) per second, rung through a wooden
// door's resonances.
Signal Creak(float length, const std::function<float(float)>& rate, Rng& rng);
// Air pushed aside: noise in a band that glides from f0 to f1, swelling and dying over `length`.
Signal Whoosh(float length, float f0, float f1, float q, Rng& rng);
// Metal parts sliding over each other: a band of noise gliding from f0 to f1.
Signal Slide(float length, float f0, float f1, Rng& rng);
// Cloth moving: soft bursts of filtered noise around `hz`.
Signal Rustle(float length, float hz, float bursts, Rng& rng);
// A key pushed into a lock and turned: pins scraping, then the bolt thrown. `size` > 1 is a
// bigger, lower lock.
Signal Unlock(float size, Rng& rng);
// A bell-like note with a few harmonics.
Signal Note(float length, float hz, float decay);

enum class Material { Concrete, Wood, Metal, Carpet, Flesh };
// What a surface sounds like when struck: `force` 0..1 (a toe tap to a body landing), `pitch`
// scales the resonances (variants, sizes). Dry, to be mixed and roomed by the caller.
Signal Knock(Material m, float force, float pitch, Rng& rng);
// Small bits falling after a hit: grit, splinters, shards. `perSecond` at the start, thinning out.
Signal Debris(Material m, float length, float perSecond, Rng& rng);

}  // namespace soundgen::pieces
