#include <cmath>
#include <string>

#include "Pieces.h"
#include "RecipeGroups.h"

namespace soundgen {
namespace {
using namespace synth;
using namespace pieces;

}  // namespace

void AddAmbientRecipes(std::vector<Recipe>& /*r*/) {}

}  // namespace soundgen
