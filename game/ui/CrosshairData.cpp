/*
 * Registers the crosshair settings under text names, one Describe per struct, with CrosshairData
 * nesting the static and dynamic blocks as fields of its own.
 */
#include "game/ui/CrosshairData.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/LenientSprite.h"

namespace Tavrin::UserInterface {

void StaticCrosshairSettings::Describe(eng::TypeBuilder<StaticCrosshairSettings>& d) {
    // The sprite goes through a wrapper type instead of a plain field: reading wraps the shared
    // pointer, and writing moves it out of the wrapper into the settings.
    d.Property<eng::LenientSprite>(
        "Sprite", [](const StaticCrosshairSettings& s) { return eng::LenientSprite{s.Sprite}; },
        [](StaticCrosshairSettings& s, eng::LenientSprite v) { s.Sprite = std::move(v.sprite); });
    d.Field("Size", &StaticCrosshairSettings::Size);
}

void DynamicCrosshairSettings::Describe(eng::TypeBuilder<DynamicCrosshairSettings>& d) {
    d.Field("IdleScale", &DynamicCrosshairSettings::IdleScale);
    d.Field("CrouchScale", &DynamicCrosshairSettings::CrouchScale);
    d.Field("WalkScale", &DynamicCrosshairSettings::WalkScale);
    d.Field("RunScale", &DynamicCrosshairSettings::RunScale);
    d.Field("JumpScale", &DynamicCrosshairSettings::JumpScale);
    d.Field("AimMultiplier", &DynamicCrosshairSettings::AimMultiplier);
    d.Field("m_PunchSize", &DynamicCrosshairSettings::m_PunchSize);
    d.Field("m_MoveSpeed", &DynamicCrosshairSettings::m_MoveSpeed);
}

// Both blocks are registered whatever Type says, so a design keeps the values of the kind it is
// not using at the moment.
void CrosshairData::Describe(eng::TypeBuilder<CrosshairData>& d) {
    d.Field("ItemName", &CrosshairData::ItemName);
    d.Field("NormalColor", &CrosshairData::NormalColor);
    d.Field("OnEntityColor", &CrosshairData::OnEntityColor);
    d.Field("ShowWhenAiming", &CrosshairData::ShowWhenAiming);
    d.Field("Type", &CrosshairData::Type);
    d.Field("StaticCrosshair", &CrosshairData::StaticCrosshair);
    d.Field("DynamicCrosshair", &CrosshairData::DynamicCrosshair);
}

}  // namespace Tavrin::UserInterface
