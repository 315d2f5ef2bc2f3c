#pragma once
#include "game/core/AmmoInfo.h"

namespace Tavrin::UserInterface {

// What a held weapon tells the HUD's weapon panel directly. The panel also follows the held item's
// CurrentAmmoInfo and its "FireMode" property; a weapon that keeps either elsewhere reports here.
// Every call is safe without an interface (Get() is null then).
class WeaponDisplay {
public:
    virtual ~WeaponDisplay() = default;

    // The selected fire mode: 1 safety, 2 semi-automatic, 4 burst, 8 fully automatic (FireMode values).
    virtual void ShowFireMode(int fireMode) = 0;
    // Rounds in the magazine and in storage after a shot or a reload.
    virtual void ShowAmmo(const AmmoInfo& ammo) = 0;

    // The interface's weapon panel, or null.
    static WeaponDisplay* Get();

protected:
    static void Register(WeaponDisplay* display);
    static void Unregister(WeaponDisplay* display);
};

}  // namespace Tavrin::UserInterface
