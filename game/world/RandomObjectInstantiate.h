#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/items/ObjectTemplate.h"

namespace eng {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

// Lays out the level's loot when it starts: the weapons shuffled over the weapon positions (and put
// back after every death of the player), or one random piece of armour, ammunition or a grenade in
// place of this object's own stand-in mesh.
class RandomObjectInstantiate : public eng::Component {
public:
    enum class randomObject : std::int32_t { weapons = 0, armors = 1, ammos = 2, grenade = 3 };

    static void Describe(eng::TypeBuilder<RandomObjectInstantiate>& d);

    randomObject _randomObject = randomObject::weapons;
    std::vector<Tavrin::ObjectTemplate> weapons;
    std::vector<Tavrin::ObjectTemplate> armors;
    std::vector<Tavrin::ObjectTemplate> ammos;
    std::vector<Tavrin::ObjectTemplate> grenade;
    std::vector<eng::Ref<eng::GameObject>> positions;
    std::vector<eng::Ref<eng::GameObject>> allWeapons;
    std::int32_t randomNum = 0;

    void OnStart() override;

    // Every weapon laid out at the start shows again where it was laid (picked-up ones included).
    void SetWeaponsToPosition();

    // Which position entry weapon `index` of `count` takes for the random start `start`.
    static int PositionOf(int index, int start, int count) { return (start + 1 + index) % count; }

private:
    void PlaceWeapons();
    void PlaceOne(const std::vector<Tavrin::ObjectTemplate>& from, const char* what, bool parented);
    void HideOwnMesh();
};
