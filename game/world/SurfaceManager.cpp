#include "game/world/SurfaceManager.h"

namespace Tavrin {

void SurfaceManager::SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume) {
    if (SurfaceManager* manager = Instance()) manager->Internal_SpawnEffect(hit, effect, audioVolume);
}

}  // namespace Tavrin
