/*
 * Fills a spot in the level at start with copies of configured templates. The kind decides the
 * path: weapons are spread over the listed positions, while armour, ammunition and grenades yield
 * one random pick at this object's own pose. Weapon copies are remembered in allWeapons so that
 * SetWeaponsToPosition can activate them again later.
 */
#include "game/world/RandomObjectInstantiate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scene/Instantiate.h"

void RandomObjectInstantiate::Describe(eng::TypeBuilder<RandomObjectInstantiate>& d) {
    d.Field("_randomObject", &RandomObjectInstantiate::_randomObject);
    d.Field("weapons", &RandomObjectInstantiate::weapons);
    d.Field("armors", &RandomObjectInstantiate::armors);
    d.Field("ammos", &RandomObjectInstantiate::ammos);
    d.Field("grenade", &RandomObjectInstantiate::grenade);
    d.Field("positions", &RandomObjectInstantiate::positions);
    d.Field("randomNum", &RandomObjectInstantiate::randomNum);
    d.Method("SetWeaponsToPosition", &RandomObjectInstantiate::SetWeaponsToPosition);
}

void RandomObjectInstantiate::OnStart() {
    switch (_randomObject) {
        case randomObject::weapons:
            PlaceWeapons();
            break;
        case randomObject::armors:
            // Hidden before the pick, so the object's own mesh disappears even when nothing can be
            // placed.
            HideOwnMesh();
            PlaceOne(armors, "armour", true);
            break;
        case randomObject::ammos:
            HideOwnMesh();
            PlaceOne(ammos, "ammunition", true);
            break;
        case randomObject::grenade:
            HideOwnMesh();
            // Unlike the armour and ammunition copies, the grenade is not made a child of this
            // object.
            PlaceOne(grenade, "grenade", false);
            break;
        default:
            eng::Log::Warning("{}: RandomObjectInstantiate: unknown kind {}, nothing placed",
                              gameObject().Path(), static_cast<int>(_randomObject));
    }
}

// Tries to place every weapon; a single random number, drawn once and handed to PositionOf for
// each index, varies which position each one gets. Any value loaded into randomNum is overwritten.
// An empty list ends quietly.
void RandomObjectInstantiate::PlaceWeapons() {
    const int count = static_cast<int>(weapons.size());
    if (count == 0) return;
    if (static_cast<int>(positions.size()) < count) {
        // Fewer places than weapons would index past the list: lay out none rather than a few.
        eng::Log::Warning(
            "{}: RandomObjectInstantiate: {} weapons but only {} positions; no weapon is placed",
            gameObject().Path(), count, positions.size());
        return;
    }
    randomNum = eng::Random::Range(0, count);
    allWeapons.clear();
    for (int i = 0; i < count; ++i) {
        eng::GameObject* original = weapons[static_cast<size_t>(i)].Get();
        eng::GameObject* place = positions[static_cast<size_t>(PositionOf(i, randomNum, count))].get();
        if (!original || !place) {
            eng::Log::Warning("{}: RandomObjectInstantiate: weapon {} or its position is missing; skipped",
                              gameObject().Path(), i);
            // Only this weapon is left out; the others keep the positions they would have had
            // anyway.
            continue;
        }
        if (eng::GameObject* copy = eng::Instantiate(*original, place->transform().Position(),
                                                     place->transform().Rotation(), &gameObject())) {
            // Activated explicitly, so the copy does not depend on whether its original was
            // active.
            copy->SetActive(true);
            allWeapons.emplace_back(copy);
        }
    }
}

// Picks once and does not retry: if the chosen template is missing, it warns and places nothing,
// even when others in the list exist. The word in what is used only for that message.
void RandomObjectInstantiate::PlaceOne(const std::vector<Tavrin::ObjectTemplate>& from, const char* what,
                                       bool parented) {
    if (from.empty()) return;
    // The index relies on Range leaving out its upper bound: three templates give 0, 1 or 2.
    eng::GameObject* original =
        from[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(from.size())))].Get();
    if (!original) {
        eng::Log::Warning("{}: RandomObjectInstantiate: the chosen {} does not exist; nothing placed",
                          gameObject().Path(), what);
        return;
    }
    if (eng::GameObject* copy = eng::Instantiate(*original, transform().Position(), transform().Rotation(),
                                                 parented ? &gameObject() : nullptr))
        copy->SetActive(true);
}

// Moves nothing: it activates the weapon copies where they are and skips those that no longer
// exist. Before PlaceWeapons has run the list is empty and the call does nothing.
void RandomObjectInstantiate::SetWeaponsToPosition() {
    for (const auto& weapon : allWeapons)
        if (eng::GameObject* w = weapon.get()) w->SetActive(true);
}

// Disables just the drawing components. Deactivating the whole object would also hide a copy
// parented under it.
void RandomObjectInstantiate::HideOwnMesh() {
    if (auto* mesh = gameObject().GetComponent<eng::MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* model = gameObject().GetComponent<eng::Model>()) model->SetEnabled(false);
}

ENG_REGISTER_TYPE(RandomObjectInstantiate, "RandomObjectInstantiate");
