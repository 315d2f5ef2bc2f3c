#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"

namespace eng {

class GameObject;
struct TweenState;

// Advances every tween on game time in the animation phase, after the animators.
class TweenRunner : public Subsystem {
public:
    void Add(std::shared_ptr<TweenState> s);
    void CancelFor(const GameObject& target);
    void CancelAll();
    bool IsTweening(const GameObject& target) const;
    size_t Count() const;

    void Animate(float dt) override;
    int Order() const override { return 20; }

    // Puts the target at the value for eased progress `eased` (0 = from, 1 = to).
    static void Apply(TweenState& s, float eased);
    // What the target's tweened property reads now.
    static Vector3 ReadCurrent(const TweenState& s);
    static bool TargetGone(const TweenState& s);

private:
    std::vector<std::shared_ptr<TweenState>> m_Tweens;
};

}  // namespace eng
