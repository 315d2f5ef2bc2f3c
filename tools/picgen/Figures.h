#pragma once
#include "Figure.h"

// The drawings themselves, each in the 128-pixel frame centred on (64, 64).
namespace picgen::figures {

// Weapons, healing and ammunition (ItemFigures.cpp).
Figure Pistol();
Figure Shotgun();
Figure Rifle();
Figure Axe();
Figure Grenade();
Figure Flashlight();
Figure Medkit();
Figure Bandage();
Figure PistolAmmo();
Figure ShotgunShells();
Figure RifleAmmo();
Figure Crossbow();
Figure CrossbowBolts();

// Keys and level pick-ups (KeyFigures.cpp).
Figure DoorKey();
Figure SpecialKey();
Figure GeneratorKey();
Figure MainDoorKey();
Figure AccessCard();
Figure CodeNote();
Figure Digit();

// One cartridge standing upright, filling the frame's height (ItemFigures.cpp).
enum class Round { Pistol, Shell, Rifle };
Figure Cartridge(Round kind);

// Signs for buttons and the HUD (SignFigures.cpp).
Figure Hand();
Figure Plus();
Figure Bullet();  // a single pointed round, for the fire button and fire modes
Figure Reticle();
Figure Reload();
Figure ArrowUp();
Figure Crouch();
Figure Runner();
Figure Backpack();
Figure PauseBars();
Figure Beam();  // a flashlight with its light
Figure Throw();
Figure Swap();
Figure Drop();
Figure FireMode();
Figure Cross();  // close
Figure House();  // home
Figure Restart();
Figure PlayArrow();
Figure Map();

}  // namespace picgen::figures
