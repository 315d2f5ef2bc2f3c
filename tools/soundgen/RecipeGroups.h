#pragma once
#include <vector>

#include "Recipes.h"

// The recipes, grouped by what in the game plays them; each adds its rows to the list.
namespace soundgen {

void AddSurfaceRecipes(std::vector<Recipe>& r);    // footsteps, landings, hits on each surface
void AddPlayerRecipes(std::vector<Recipe>& r);     // the player's voice and body
void AddWeaponRecipes(std::vector<Recipe>& r);     // guns, melee, grenades
void AddItemRecipes(std::vector<Recipe>& r);       // pick-ups, flashlight, healing
void AddLevelRecipes(std::vector<Recipe>& r);      // doors, drawers, chests, breakables
void AddEscapeRecipes(std::vector<Recipe>& r);     // the generator, the barrier, the escape door
void AddGhostRecipes(std::vector<Recipe>& r);      // the ghost
void AddAmbientRecipes(std::vector<Recipe>& r);    // drones and trigger sounds
void AddInterfaceRecipes(std::vector<Recipe>& r);  // clicks and stings

}  // namespace soundgen
