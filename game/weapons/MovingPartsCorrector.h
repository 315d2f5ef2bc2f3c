#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace eng

namespace Tavrin {

// A part of a held model (slide, bolt) that rests elsewhere while the gun is empty.
struct MovingPart {
    std::string BoneName;
    eng::Vector3 EmptyPosition{0};
    eng::Vector3 EmptyRotation{0};  // degrees
    eng::Ref<eng::GameObject> MovingPartBone;
    eng::Vector3 OriginalPosition{0};
    eng::Vector3 OriginalRotation{0};
    // The pose written last frame, and what it was written over: a bone no animation moves gets
    // its offset once, not once more every frame.
    eng::Vector3 WrittenPosition{0}, WrittenRotation{0};
    eng::Vector3 BasePosition{0}, BaseRotation{0};
    bool Written = false;
    static void Describe(eng::TypeBuilder<MovingPart>& d);
};

struct MovingPartsCorrector {
    float MoveToEmptyPosDelay = 0.1f;
    std::vector<MovingPart> MovingParts;
    static void Describe(eng::TypeBuilder<MovingPartsCorrector>& d);
};

}  // namespace Tavrin
