#pragma once
#include <vector>

#include "engine/input/Touch.h"

namespace eng {

// Fingers between snapshots. Events may come faster than frames; every finger still shows Began in
// one frame and Ended (or Canceled) in a later one, so a quick tap is never lost.
class TouchTracker {
public:
    // False when that finger is already down.
    bool Begin(int fingerId, Vector2 position);
    // False for a finger that is not down.
    bool Move(int fingerId, Vector2 position);
    bool End(int fingerId, bool canceled = false);
    void EndAll(bool canceled);
    bool IsDown(int fingerId) const;

    // The touches of the new frame, in order of first contact.
    std::vector<Touch> Snapshot();

private:
    struct Finger {
        int id = 0;
        Vector2 position{0}, beganAt{0}, reported{0};
        bool beganReported = false;
        bool ended = false;
        bool canceled = false;
    };
    Finger* Live(int fingerId);
    const Finger* Live(int fingerId) const;
    std::vector<Finger> m_Fingers;
};

}  // namespace eng
