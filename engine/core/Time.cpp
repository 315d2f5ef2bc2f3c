/*
 * Keeps the game, unscaled and fixed clocks in one shared Clock. BeginFrame advances the first two
 * and fills the accumulator; each successful ConsumeFixedStep then pays for one step, run between
 * BeginFixedStep and EndFixedStep. Inside that pair, Now and Delta answer from the fixed clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {
struct Clock {
    double now = 0, unscaledNow = 0, fixedNow = 0;
    float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, scale = 1, maxDelta = 1.0f / 3.0f;
    long frames = 0;
    bool inFixed = false;
    double accumulator = 0;
};
Clock g;
}  // namespace

float Time::Now() { return static_cast<float>(g.inFixed ? g.fixedNow : g.now); }
float Time::Delta() { return g.inFixed ? g.fixedDelta : g.delta; }
float Time::UnscaledNow() { return static_cast<float>(g.unscaledNow); }
float Time::UnscaledDelta() { return g.unscaledDelta; }
float Time::FixedDelta() { return g.fixedDelta; }
// The floor stays positive, since with a zero step ConsumeFixedStep would not run out of steps.
void Time::SetFixedDelta(float s) { g.fixedDelta = std::max(0.0001f, s); }
float Time::Scale() { return g.scale; }
void Time::SetScale(float s) { g.scale = std::max(0.0f, s); }
float Time::MaxDelta() { return g.maxDelta; }
void Time::SetMaxDelta(float s) { g.maxDelta = std::max(0.001f, s); }
long Time::FrameCount() { return g.frames; }
bool Time::InFixedStep() { return g.inFixed; }

void Time::BeginFrame(float unscaledDelta) {
    unscaledDelta = std::max(0.0f, unscaledDelta);
    g.unscaledDelta = unscaledDelta;
    g.unscaledNow += unscaledDelta;
    // The cap applies before the scale: a 0.5 s frame at scale 0.5 counts as 1/3 s and gives a
    // delta of about 0.167 s.
    g.delta = std::min(unscaledDelta, g.maxDelta) * g.scale;
    g.now += g.delta;
    g.accumulator += g.delta;
    ++g.frames;
}

bool Time::ConsumeFixedStep() {
    if (g.scale <= 0.0f) {
        g.accumulator = 0;
        return false;
    }
    // A small tolerance keeps 0.02 s frames from dropping a step to rounding.
    if (g.accumulator + 1e-7 < g.fixedDelta) return false;
    // With 0.05 s stored and 0.02 s steps, two steps run and 0.01 s stays for the next frame.
    g.accumulator -= g.fixedDelta;
    return true;
}

void Time::BeginFixedStep() {
    g.fixedNow += g.fixedDelta;
    if (g.fixedNow > g.now) g.fixedNow = g.now;
    g.inFixed = true;
}
void Time::EndFixedStep() { g.inFixed = false; }
double Time::FixedAccumulator() { return g.accumulator; }

void Time::Reset() {
    const float fixed = g.fixedDelta;
    g = Clock{};
    g.fixedDelta = fixed;
    g.fixedDelta = 0.02f;
}

}  // namespace eng
