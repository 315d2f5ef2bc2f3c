#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/core/SoundPlayer.h"
#include "game/items/ObjectTemplate.h"

namespace eng {
class AudioSource;
class BoxCollider;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// Scatters copies of pick-up templates inside its box collider when asked (by scene event wiring), with
// delays, sounds and particles; each copy is removed again after a while.
class ItemSpawner : public eng::Component {
public:
    enum class ItemSpawnSuccesion : std::int32_t { InOrder = 0, Random = 1 };

    struct ItemToSpawn {
        static void Describe(eng::TypeBuilder<ItemToSpawn>& d);
        ObjectTemplate ItemPickup;  // a pick-up template
        std::int32_t Amount = 1;
    };

    static void Describe(eng::TypeBuilder<ItemSpawner>& d);

    ItemSpawner() = default;
    ItemSpawner(const ItemSpawner& other);

    // Accepted when the cool-down has passed; at most `maxSpawnCount` pick-ups, never more than the
    // number of entries.
    void SpawnItems(int maxSpawnCount);

    void OnStart() override;

    bool OneTimeSpawn = false;
    ItemSpawnSuccesion m_SpawnType = ItemSpawnSuccesion::InOrder;
    std::vector<ItemToSpawn> m_ItemsToSpawn;
    eng::Vector3 m_RandomRotation{0};
    ObjectTemplate m_ParticleEffects;
    float m_CanSpawnDelay = 10;
    float m_InitialItemSpawnDelay = 0.5f;
    float m_DelayBetweenItemSpawns = 0.1f;
    float m_ItemDestroyDelay = 15;
    SoundPlayer m_StartSpawnAudio;
    SoundPlayer m_EndSpawnAudio;

    eng::Ref<eng::BoxCollider> m_Collider;
    eng::Ref<eng::AudioSource> m_AudioSource;
    std::int32_t m_ItemsToSpawnCount = 0;
    float m_NextTimeCanSpawn = 0;
    bool m_CanSpawn = true;
    eng::WaitSeconds m_TimeBetweenSpawns{0.1f};

private:
    eng::Routine SpawningRun(std::vector<ObjectTemplate> list);
    void FindParts();
};

}  // namespace Tavrin
