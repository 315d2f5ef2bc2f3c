/*
 * Moves, tints and shows or hides the four arm images of a crosshair. The setters walk the same
 * four references and skip an arm that is unset, so they need no order of calls between them.
 */
#include "game/ui/DynamicCrosshair.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace Tavrin::UserInterface {

void DynamicCrosshair::Describe(eng::TypeBuilder<DynamicCrosshair>& d) {
    d.Field("m_Distance", &DynamicCrosshair::m_Distance);
    d.Field("m_Left", &DynamicCrosshair::m_Left);
    d.Field("m_Right", &DynamicCrosshair::m_Right);
    d.Field("m_Down", &DynamicCrosshair::m_Down);
    d.Field("m_Up", &DynamicCrosshair::m_Up);
}

// Switches the images, not their objects or offsets, so SetDistance and SetColor still take effect
// while the crosshair is hidden.
void DynamicCrosshair::SetActive(bool active) {
    for (auto* arm : {&m_Left, &m_Right, &m_Down, &m_Up})
        if (eng::Image* image = arm->get()) image->SetEnabled(active);
}

// Offsets each arm along one axis: a distance of 32 puts the left arm at (-32, 0) and the up arm
// at (0, 32). Nothing is clamped, so a negative distance makes opposite arms trade sides.
void DynamicCrosshair::SetDistance(float distance) {
    const std::pair<eng::Ref<eng::Image>*, eng::Vector2> arms[] = {{&m_Left, {-distance, 0}},
                                                                   {&m_Right, {distance, 0}},
                                                                   {&m_Down, {0, -distance}},
                                                                   {&m_Up, {0, distance}}};
    for (const auto& [arm, at] : arms)
        if (eng::Image* image = arm->get())
            if (eng::UiRect* rect = image->GetRect()) rect->anchoredPosition = at;
    m_Distance = distance;
}

void DynamicCrosshair::SetColor(eng::Color color) {
    for (auto* arm : {&m_Left, &m_Right, &m_Down, &m_Up})
        if (eng::Image* image = arm->get()) image->color = color;
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::DynamicCrosshair, "Tavrin::UserInterface::DynamicCrosshair");
