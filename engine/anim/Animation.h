#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"

namespace eng {

class Animator;

// Advances every enabled animator once per frame in the animation phase.
class Animation : public Subsystem {
public:
    void Add(Animator& a);
    void Remove(Animator& a);
    size_t AnimatorCount() const;

    void Animate(float dt) override;
    int Order() const override { return 10; }

private:
    void Compact();

    std::vector<Animator*> m_Animators;
    bool m_Dirty = false;
};

}  // namespace eng
