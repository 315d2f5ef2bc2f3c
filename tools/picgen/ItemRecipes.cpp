/*
 * Lists the item icons as recipes: a path under items/, a description, a size and a callback that
 * draws. Icon builds each entry around a pointer to a figure function, so nothing is drawn while
 * the list is made; the figure is built anew whenever the callback runs, then placed, scaled and
 * handed to Style::Draw.
 */
#include "Figures.h"
#include "Recipes.h"
#include "Style.h"

namespace picgen {
namespace {

// An inventory icon: the figure in the house style, filling a 128-pixel square.
Recipe Icon(std::string name, std::string description, Figure (*figure)()) {
    // The lambda holds a plain function pointer, so it stays valid after Icon returns. At scale
    // 0.88 a figure 128 units wide becomes 112.6 pixels, which leaves about 7.7 pixels free on
    // each side.
    return {"items/" + std::move(name),
            std::move(description),
            128,
            128,
            std::nullopt,
            [figure](Picture& pic, Rng&) { Style::Draw(pic, figure().Placed(pic.Centre(), 0.88f), 4); }};
}

}  // namespace

std::vector<Recipe> ItemRecipes() {
    using namespace figures;
    // A figure listed here must take no arguments, or it does not fit Icon's pointer.
    return {
        Icon("pistol", "Pistol: side view, muzzle right", Pistol),
        Icon("shotgun", "Shotgun: pump gun, wooden stock and forend", Shotgun),
        Icon("rifle", "Rifle: automatic rifle with curved magazine", Rifle),
        Icon("axe", "Axe: fire axe with pick", Axe),
        Icon("grenade", "Grenade: grooved body, lever and ring pin", Grenade),
        Icon("flashlight", "Flashlight: torch with lit lens", Flashlight),
        Icon("medkit", "Medkit: case with red cross", Medkit),
        Icon("bandage", "Bandage: roll with loose end", Bandage),
        Icon("pistol_ammo", "Pistol Ammo: three short rounds", PistolAmmo),
        Icon("shotgun_shells", "Shotgun Shells: two red shells", ShotgunShells),
        Icon("rifle_ammo", "Rifle Ammo: three bottle-necked rounds", RifleAmmo),
        Icon("crossbow", "Crossbow: from above, bow drawn, a bolt on the rail", Crossbow),
        Icon("crossbow_bolts", "Crossbow Bolts: three bolts, points up", CrossbowBolts),
        Icon("door_key", "Door key: plain brass key", DoorKey),
        Icon("special_key", "Special key: ornate silver key with a red stone (chests)", SpecialKey),
        Icon("generator_key", "Generator key: modern key with a lightning head", GeneratorKey),
        Icon("main_door_key", "Main-door key: heavy key whose bow frames a door", MainDoorKey),
        Icon("access_card", "Access card: badge with photo and chip (slider doors)", AccessCard),
        Icon("code_note", "Code note: folded paper with three code boxes", CodeNote),
        Icon("digit", "Digit: a found digit of the door code", Digit),
    };
}

}  // namespace picgen
