#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {
class Image;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin::UserInterface {

// A crosshair of four arms that spread apart by a distance from the centre.
class DynamicCrosshair : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<DynamicCrosshair>& d);

    float Distance() const { return m_Distance; }
    void SetActive(bool active);
    void SetDistance(float distance);
    void SetColor(eng::Color color);

    float m_Distance = 32;
    eng::Ref<eng::Image> m_Left, m_Right, m_Down, m_Up;
};

}  // namespace Tavrin::UserInterface
