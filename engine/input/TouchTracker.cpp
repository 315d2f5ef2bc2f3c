/*
 * Turns touch events into one list of touches per frame. Begin, Move and End only update the
 * stored fingers; Snapshot reports them, advances their state and drops those whose end it has
 * reported. A finger therefore stays in m_Fingers after End until snapshots have shown both its
 * start and its end.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace eng {

// Skips ended fingers still waiting for their report, so an id can be down again while its earlier
// touch is in the list; Begin keeps at most one live finger per id.
TouchTracker::Finger* TouchTracker::Live(int fingerId) {
    for (auto& f : m_Fingers)
        if (f.id == fingerId && !f.ended) return &f;
    return nullptr;
}

const TouchTracker::Finger* TouchTracker::Live(int fingerId) const {
    for (auto& f : m_Fingers)
        if (f.id == fingerId && !f.ended) return &f;
    return nullptr;
}

bool TouchTracker::Begin(int fingerId, Vector2 position) {
    if (Live(fingerId)) return false;
    Finger f;
    f.id = fingerId;
    f.position = f.beganAt = f.reported = position;
    m_Fingers.push_back(f);
    return true;
}

bool TouchTracker::Move(int fingerId, Vector2 position) {
    Finger* f = Live(fingerId);
    if (!f) return false;
    f->position = position;
    return true;
}

bool TouchTracker::End(int fingerId, bool canceled) {
    Finger* f = Live(fingerId);
    if (!f) return false;
    f->ended = true;
    f->canceled = canceled;
    return true;
}

void TouchTracker::EndAll(bool canceled) {
    for (auto& f : m_Fingers)
        if (!f.ended) {
            f.ended = true;
            f.canceled = canceled;
        }
}

bool TouchTracker::IsDown(int fingerId) const {
    return Live(fingerId) != nullptr;
}

std::vector<Touch> TouchTracker::Snapshot() {
    std::vector<Touch> out;
    std::vector<Finger> keep;
    keep.reserve(m_Fingers.size());
    for (auto& f : m_Fingers) {
        if (!f.beganReported) {
            // A finger that reuses the id of one still reported in this frame waits a frame, so one
            // snapshot never holds the same id twice.
            if (std::any_of(out.begin(), out.end(), [&](const Touch& t) { return t.fingerId == f.id; })) {
                keep.push_back(f);
                continue;
            }
            // Reports the starting point even if the finger has moved or ended since. A touch from
            // (10, 10) moved to (14, 10) before the first snapshot shows Began at (10, 10), then a
            // delta of (4, 0) in the next.
            out.push_back({f.id, f.beganAt, Vector2(0), TouchPhase::Began});
            f.beganReported = true;
            f.reported = f.beganAt;
            keep.push_back(f);
            continue;
        }
        const Vector2 delta = f.position - f.reported;
        if (f.ended) {
            out.push_back({f.id, f.position, delta, f.canceled ? TouchPhase::Canceled : TouchPhase::Ended});
            continue;
        }
        out.push_back(
            {f.id, f.position, delta, delta == Vector2(0) ? TouchPhase::Stationary : TouchPhase::Moved});
        f.reported = f.position;
        keep.push_back(f);
    }
    m_Fingers = std::move(keep);
    return out;
}

}  // namespace eng
