/*
 * Answers spawn requests by creating pick-ups over time. SpawnItems checks the time gate and
 * m_CanSpawn, fixes the list of templates and starts SpawningRun, which waits, creates the copies
 * one at a time and schedules their removal. Each run works on its own list, while the gate and
 * the found parts are shared by the runs of one spawner. OnStart has to come before the first run,
 * as it sets the wait between items.
 */
#include "game/items/ItemSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Instantiate.h"

namespace Tavrin {

void ItemSpawner::ItemToSpawn::Describe(eng::TypeBuilder<ItemToSpawn>& d) {
    d.Field("ItemPickup", &ItemToSpawn::ItemPickup);
    d.Field("Amount", &ItemToSpawn::Amount);
}

void ItemSpawner::Describe(eng::TypeBuilder<ItemSpawner>& d) {
    d.Field("OneTimeSpawn", &ItemSpawner::OneTimeSpawn);
    d.Field("m_SpawnType", &ItemSpawner::m_SpawnType);
    d.Field("m_ItemsToSpawn", &ItemSpawner::m_ItemsToSpawn);
    d.Field("m_RandomRotation", &ItemSpawner::m_RandomRotation);
    d.Field("m_ParticleEffects", &ItemSpawner::m_ParticleEffects);
    d.Field("m_CanSpawnDelay", &ItemSpawner::m_CanSpawnDelay);
    d.Field("m_InitialItemSpawnDelay", &ItemSpawner::m_InitialItemSpawnDelay);
    d.Field("m_DelayBetweenItemSpawns", &ItemSpawner::m_DelayBetweenItemSpawns);
    d.Field("m_ItemDestroyDelay", &ItemSpawner::m_ItemDestroyDelay);
    d.Field("m_StartSpawnAudio", &ItemSpawner::m_StartSpawnAudio);
    d.Field("m_EndSpawnAudio", &ItemSpawner::m_EndSpawnAudio);
    d.Method("SpawnItems", &ItemSpawner::SpawnItems);
}

// The gate, the run count and the found parts are left out, so a copy starts with its own spawn
// state and looks up the parts on its own object.
ItemSpawner::ItemSpawner(const ItemSpawner& o)
    : eng::Component(o),
      OneTimeSpawn(o.OneTimeSpawn),
      m_SpawnType(o.m_SpawnType),
      m_ItemsToSpawn(o.m_ItemsToSpawn),
      m_RandomRotation(o.m_RandomRotation),
      m_ParticleEffects(o.m_ParticleEffects),
      m_CanSpawnDelay(o.m_CanSpawnDelay),
      m_InitialItemSpawnDelay(o.m_InitialItemSpawnDelay),
      m_DelayBetweenItemSpawns(o.m_DelayBetweenItemSpawns),
      m_ItemDestroyDelay(o.m_ItemDestroyDelay),
      m_StartSpawnAudio(o.m_StartSpawnAudio),
      m_EndSpawnAudio(o.m_EndSpawnAudio) {}

void ItemSpawner::OnStart() {
    FindParts();
    // Fixed at this point: a later change to m_DelayBetweenItemSpawns does not reach the runs.
    m_TimeBetweenSpawns = eng::WaitSeconds{m_DelayBetweenItemSpawns};
}

void ItemSpawner::FindParts() {
    if (!m_Collider) m_Collider.Reset(gameObject().GetComponent<eng::BoxCollider>());
    if (!m_AudioSource) m_AudioSource.Reset(gameObject().GetComponent<eng::AudioSource>());
}

void ItemSpawner::SpawnItems(int maxSpawnCount) {
    const float now = eng::Time::Now();
    if (!(now > m_NextTimeCanSpawn) || !m_CanSpawn) return;
    const int entries = static_cast<int>(m_ItemsToSpawn.size());
    // The limit is the number of entries, not the sum of their amounts: a request for 10 with 3
    // entries is cut to 3.
    maxSpawnCount = std::clamp(maxSpawnCount, 0, entries);
    // Counted from the accepted request, not from the end of its run.
    m_NextTimeCanSpawn = now + m_CanSpawnDelay;
    std::vector<ObjectTemplate> list;
    if (m_SpawnType == ItemSpawnSuccesion::InOrder) {
        // Counted per request, so a request made while a run is going starts from nothing.
        int count = 0;
        for (const auto& entry : m_ItemsToSpawn) {
            // With 3 entries of amount 2 and a limit of 3, the list becomes first, first, second.
            for (int a = 0; a < entry.Amount && count < maxSpawnCount; ++a, ++count)
                list.push_back(entry.ItemPickup);
            if (count >= maxSpawnCount) break;
        }
        m_ItemsToSpawnCount = count;
    } else {
        for (int i = 0; i < maxSpawnCount; ++i) {
            // A partial shuffle: each step draws from the entries not yet used, so an entry comes
            // up at most once per request and its Amount plays no part. With A, B, C and a first
            // draw of 2, the order becomes C, B, A and C is listed; the next step chooses between
            // B and A. The new order stays in m_ItemsToSpawn.
            const int j = eng::Random::Range(i, entries);
            auto& a = m_ItemsToSpawn[static_cast<size_t>(i)];
            auto& b = m_ItemsToSpawn[static_cast<size_t>(j)];
            if (!(a.ItemPickup == b.ItemPickup)) std::swap(a, b);
            list.push_back(a.ItemPickup);
        }
    }
    StartRoutine(SpawningRun(std::move(list)));
}

// The list is taken by value so that the routine owns it; a reference would dangle once SpawnItems
// had returned.
eng::Routine ItemSpawner::SpawningRun(std::vector<ObjectTemplate> list) {
    co_await eng::WaitSeconds{m_InitialItemSpawnDelay};
    FindParts();
    m_StartSpawnAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1);
    for (const auto& entry : list) {
        eng::GameObject* pickupTemplate = entry.Get();
        if (!pickupTemplate) continue;
        // The absolute value keeps each range in order: an authored -30 and 30 both give -30 to
        // 30.
        const eng::Vector3 r = glm::abs(m_RandomRotation);
        const eng::Quaternion rotation = eng::Quat::Euler(
            {eng::Random::Range(-r.x, r.x), eng::Random::Range(-r.y, r.y), eng::Random::Range(-r.z, r.z)});
        // Stands as the spawn point when there is no box collider. It is read for each item, so a
        // moving spawner places each one where it is at that moment.
        eng::Vector3 position = transform().Position();
        if (eng::BoxCollider* box = m_Collider.get()) {
            const eng::Bounds bounds = box->WorldBounds();
            const eng::Vector3 lo = bounds.Min(), hi = bounds.Max();
            position = {eng::Random::Range(lo.x, hi.x), eng::Random::Range(lo.y, hi.y),
                        eng::Random::Range(lo.z, hi.z)};
        }
        eng::GameObject* copy = eng::Instantiate(*pickupTemplate, position, rotation);
        if (!copy) continue;
        // Timed by the engine rather than by the pick-up, so that a pick-up taken (and so deactivated)
        // before its time is still removed.
        eng::Destroy(copy, m_ItemDestroyDelay);
        if (eng::GameObject* effect = m_ParticleEffects.Get()) {
            if (eng::GameObject* fx = eng::Instantiate(*effect, copy->transform().Position(), rotation))
                eng::Destroy(fx, m_ItemDestroyDelay);
        }
        // The wait follows the last item as well: three items 0.5 seconds apart appear at 0, 0.5
        // and 1 after the initial delay, and the end sound plays at 1.5. Entries skipped above
        // cost no wait.
        co_await m_TimeBetweenSpawns;
    }
    if (OneTimeSpawn) m_CanSpawn = false;
    m_ItemsToSpawnCount = 0;
    m_EndSpawnAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1);
}

ENG_REGISTER_TYPE(ItemSpawner, "Tavrin::ItemSpawner");

}  // namespace Tavrin
