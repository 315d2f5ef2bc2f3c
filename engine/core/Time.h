#pragma once

namespace eng {

// Game clock. Driven by the engine's frame; deterministic when frames are stepped by hand.
class Time {
public:
    static float Now();            // game time (scaled), constant within a frame
    static float Delta();          // frame time; inside fixed steps it is the fixed step
    static float UnscaledNow();
    static float UnscaledDelta();
    static float FixedDelta();     // 0.02 s by default
    static void SetFixedDelta(float seconds);
    static float Scale();
    static void SetScale(float scale);  // 0 pauses: no fixed steps, Delta() is 0
    static float MaxDelta();       // cap of one frame's game time
    static void SetMaxDelta(float seconds);
    static long FrameCount();
    static bool InFixedStep();

    // Engine side: advance the clock by one frame of real time.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

    static double FixedAccumulator();
    static bool ConsumeFixedStep();
};

}  // namespace eng
