/*
 * Keeps an entity's item containers, moves items in and out of them and puts dropped items into
 * the world. The containers are built from their generators on first use, whether by OnCreate() or
 * by an earlier query, and others can be attached later. Changes in the listed containers are
 * passed on through ContainerChanged. Methods that change items walk a copy of the list, because
 * listeners may alter the list meanwhile. Listeners are bound to this object, so they are removed
 * before it goes away.
 */
#include "game/items/Inventory.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "game/core/LivingEntity.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemPickup.h"
#include "game/items/ItemSlot.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

namespace {

// Uniformly distributed over all orientations.
eng::Quaternion RandomRotation() {
    // `u1` splits the unit length between two pairs of components, and the other two values pick
    // an angle for each. With `u1` at 0.25, `a` is about 0.866 and `b` is 0.5, whose squares add
    // up to 1.
    const float u1 = eng::Random::Value(), u2 = eng::Random::Value(), u3 = eng::Random::Value();
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    const float t2 = 2 * eng::Mathf::PI * u2, t3 = 2 * eng::Mathf::PI * u3;
    // Removes the small rounding error left in the length.
    return glm::normalize(
        eng::Quaternion(b * std::cos(t3), a * std::sin(t2), a * std::cos(t2), b * std::sin(t3)));
}

}  // namespace

void Inventory::Describe(eng::TypeBuilder<Inventory>& d) {
    d.Field("m_InitialContainers", &Inventory::m_InitialContainers);
    d.Field("m_DropItemsOnDeath", &Inventory::m_DropItemsOnDeath);
    d.Field("m_DropSounds", &Inventory::m_DropSounds);
    d.Field("m_DropOffset", &Inventory::m_DropOffset);
    d.Field("m_DropAngularFactor", &Inventory::m_DropAngularFactor);
    d.Field("m_DropSpeed", &Inventory::m_DropSpeed);
    d.Field("m_WallsLayer", &Inventory::m_WallsLayer);
    // Read-only view for the console and scripts; writing it changes nothing.
    d.Property<std::vector<std::string>>(
        "Contents", [](const Inventory& i) { return const_cast<Inventory&>(i).Contents(); },
        [](Inventory&, std::vector<std::string>) {});
}

// Copies only the authored settings. The built containers and the death listener are left out, so
// a copy builds containers of its own instead of sharing these and being missing from their
// listeners.
Inventory::Inventory(const Inventory& o)
    : LivingEntityComponent(o),
      m_InitialContainers(o.m_InitialContainers),
      m_DropItemsOnDeath(o.m_DropItemsOnDeath),
      m_DropSounds(o.m_DropSounds),
      m_DropOffset(o.m_DropOffset),
      m_DropAngularFactor(o.m_DropAngularFactor),
      m_DropSpeed(o.m_DropSpeed),
      m_WallsLayer(o.m_WallsLayer) {}

// Covers an object destroyed without OnDestroy(); after OnDestroy() the lists are already empty
// and this does nothing more.
Inventory::~Inventory() {
    StopListening();
}

void Inventory::OnCreate() {
    if (!ItemDatabase::Default()) {
        eng::Log::Error("No ItemDatabase found, this storage component will be disabled!");
        SetEnabled(false);
        return;
    }
    // `m_DeathSource` remembers which entity was subscribed to, both to avoid a second
    // subscription and to unsubscribe from the same entity later.
    if (LivingEntity* entity = Entity(); entity && !m_DeathSource) {
        entity->Death.AddListener({this, &Inventory::OnDeath});
        m_DeathSource.Reset(entity);
    }
    InitiateContainers();
}

void Inventory::OnDestroy() {
    StopListening();
}

// Unsubscribes from the entity and the containers, then lets go of both lists. `m_Initiated` is
// not reset, so once the containers have been built, a later Containers() call returns an empty
// list instead of building them again.
void Inventory::StopListening() {
    if (LivingEntity* entity = m_DeathSource.get()) entity->Death.RemoveListener({this, &Inventory::OnDeath});
    m_DeathSource.Reset();
    // Containers may outlive the inventory (equipment keeps its holster).
    for (auto& c : m_AllContainers) c->Changed.RemoveListener({this, &Inventory::OnContainerChanged});
    m_AllContainers.clear();
    m_SavableContainers.clear();
}

const Inventory::ContainerList& Inventory::Containers() {
    InitiateContainers();
    return m_AllContainers;
}

void Inventory::InitiateContainers() {
    if (m_Initiated) return;
    // Set before the building starts, so a nested call returns at once instead of creating a
    // second set.
    m_Initiated = true;
    const auto db = ItemDatabase::Default();
    for (const auto& generator : m_InitialContainers) {
        auto container = generator.GenerateContainer(db.get());
        container->Changed.AddListener({this, &Inventory::OnContainerChanged});
        m_SavableContainers.push_back(std::move(container));
    }
    // Generated containers are in both lists. Those attached through AddContainer() join only
    // `m_AllContainers`, which matters to GetItemSlot().
    m_AllContainers = m_SavableContainers;
}

// Attaches the container when `add` is true and detaches it otherwise. Attaching one that is
// already listed does nothing, which keeps it to one listener; detaching an unlisted one does
// nothing either.
void Inventory::AddContainer(const std::shared_ptr<ItemContainer>& itemContainer, bool add) {
    if (!itemContainer) return;
    // The generated containers must be in place first, because building them later would overwrite
    // the list and lose this one.
    InitiateContainers();
    auto it = std::find(m_AllContainers.begin(), m_AllContainers.end(), itemContainer);
    if (add) {
        if (it != m_AllContainers.end()) return;
        m_AllContainers.push_back(itemContainer);
        itemContainer->Changed.AddListener({this, &Inventory::OnContainerChanged});
    } else if (it != m_AllContainers.end()) {
        m_AllContainers.erase(it);
        itemContainer->Changed.RemoveListener({this, &Inventory::OnContainerChanged});
    }
}

bool Inventory::HasContainerWithFlags(ItemContainerFlags flags) {
    return GetContainerWithFlags(flags) != nullptr;
}

std::shared_ptr<ItemContainer> Inventory::GetContainerWithFlags(ItemContainerFlags flags) {
    // The first match in list order wins, so generated containers come before attached ones.
    for (const auto& c : Containers())
        if (IsEligible(c->Flag(), flags)) return c;
    return nullptr;
}

std::shared_ptr<ItemContainer> Inventory::GetContainerWithName(const std::string& name) {
    for (const auto& c : Containers())
        if (c->Name() == name) return c;
    return nullptr;
}

// Offers the item to each eligible container in turn. A stack of 30 of which the first takes 10
// goes on to the next with 20, and `unitsTaken` adds up both shares. The result is true as soon as
// some units went in, so a caller that needs the whole stack stored must compare `unitsTaken` with
// the size it started from.
bool Inventory::AddItem(const std::shared_ptr<SaveableItem>& item, ItemContainerFlags flags,
                        int* unitsTaken) {
    if (unitsTaken) *unitsTaken = 0;
    if (!item) return false;
    int total = 0;
    bool taken = false;
    // A copy: a listener may attach or detach containers while the item goes in.
    const ContainerList containers = Containers();
    for (const auto& c : containers) {
        if (!IsEligible(c->Flag(), flags)) continue;
        // Read before the call, since a partly accepted stack comes back smaller.
        const int before = item->CurrentStackSize();
        int units = 0;
        if (!c->AddItem(item, &units)) continue;
        taken = true;
        total += units;
        // Only a stack that partly fitted has units left over, and only those go on.
        if (units >= before || item->CurrentStackSize() >= before) break;
    }
    if (unitsTaken) *unitsTaken = total;
    return taken;
}

// Unlike the overload above, this uses only the first eligible container; what does not fit there
// is not offered to the next. Returns 0 when no container matches.
int Inventory::AddItem(const std::string& itemName, int amountToAdd, ItemContainerFlags flags) {
    const auto c = GetContainerWithFlags(flags);
    return c ? c->AddItem(itemName, amountToAdd) : 0;
}

bool Inventory::RemoveItem(const std::shared_ptr<SaveableItem>& item) {
    const ContainerList containers = Containers();
    for (const auto& c : containers)
        if (c->RemoveItem(item)) return true;
    return false;
}

// Takes from one eligible container after another until the amount is reached. To remove 10 when
// the first gives 4, the next is asked for 6. The result is below the request when the containers
// hold too few.
int Inventory::RemoveItems(const std::string& itemName, int amountToRemove, ItemContainerFlags flags) {
    int total = 0;
    const ContainerList containers = Containers();
    for (const auto& c : containers) {
        if (total >= amountToRemove) break;
        if (IsEligible(c->Flag(), flags)) total += c->RemoveItem(itemName, amountToRemove - total);
    }
    return total;
}

int Inventory::GetItemCount(const std::string& itemName) {
    int count = 0;
    for (const auto& c : Containers()) count += c->GetItemCount(itemName);
    return count;
}

// Looks for this very instance, not for an item of the same name, and only in the generated
// containers. An item in an attached container gives null.
std::shared_ptr<ItemSlot> Inventory::GetItemSlot(const std::shared_ptr<SaveableItem>& item) {
    if (!item) return nullptr;
    InitiateContainers();
    for (const auto& c : m_SavableContainers)
        for (const auto& slot : *c)
            if (slot->Item() == item) return slot;
    return nullptr;
}

bool Inventory::TryDropItem(const std::shared_ptr<SaveableItem>& held, bool tryRemoveFromContainers) {
    // `held` may be the player's equipped value, which the removal below empties through the holster's
    // listeners: the item is kept alive here.
    const std::shared_ptr<SaveableItem> item = held;
    if (!item) return false;
    const ItemData* data = item->Data();
    // Tested before the removal, so an item that has no world object stays in its container.
    if (!data || !data->m_WorldObject.Get()) return false;
    // If no container gives the item up, nothing is spawned, so it cannot end up both held and on
    // the ground.
    if (tryRemoveFromContainers && !RemoveItem(item)) return false;
    DropItem(item, 1);
    return true;
}

// Drops are placed relative to the entity when there is one, otherwise to this component's own
// object.
eng::Transform& Inventory::OwnerTransform() {
    LivingEntity* entity = Entity();
    return entity ? entity->transform() : transform();
}

void Inventory::DropItem(const std::shared_ptr<SaveableItem>& item, float heightFactor) {
    const ItemData* data = item->Data();
    eng::GameObject* worldObject = data ? data->m_WorldObject.Get() : nullptr;
    if (!worldObject) return;
    eng::Transform& owner = OwnerTransform();
    LivingEntity* entity = Entity();
    const eng::Vector3 look = entity ? entity->LookDirection.Get() : eng::Vector3(0);
    const eng::Vector3 origin = owner.Position();
    const float height = m_DropOffset.y * heightFactor;
    // The wall test follows the path the item is about to take: where the owner faces, at the height
    // it is put down at. Trigger volumes are not walls.
    const bool wall =
        eng::Physics::Raycast(origin + owner.TransformDirection({0, height, 0}), owner.Forward(), nullptr,
                              m_DropOffset.z, m_WallsLayer, eng::TriggerMode::Ignore);
    eng::Vector3 position;
    eng::Quaternion rotation;
    if (wall) {
        // Put 0.2 back along the owner's local z axis instead of out in front, where the wall is.
        position = origin + owner.TransformDirection({0, height, -0.2f});
        rotation = eng::Quat::LookRotation(look);
    } else {
        position = origin + owner.TransformDirection({m_DropOffset.x, height, m_DropOffset.z});
        rotation = RandomRotation();
    }
    eng::GameObject* dropped = eng::Instantiate(*worldObject, position, rotation);
    if (!dropped) return;
    // An object without a rigid body simply stays where it was placed.
    if (auto* body = dropped->GetComponent<eng::RigidBody>()) {
        // The dropped item must not knock its owner about, nor be stopped by it.
        for (auto* ownCollider : owner.gameObject().GetComponents<eng::Collider>())
            for (auto* itemCollider : dropped->GetComponentsInChildren<eng::Collider>(true))
                eng::Physics::IgnoreCollision(*ownCollider, *itemCollider);
        // A kinematic body would not respond to the push and spin below.
        body->isKinematic = false;
        // Beside a wall the item just falls; throwing it along the look direction would drive it
        // into the wall.
        if (!wall) {
            body->AddTorque(eng::Quat::ToEuler(RandomRotation()) * m_DropAngularFactor);
            body->AddForce(look * m_DropSpeed, eng::ForceKind::VelocityChange);
        }
    }
    m_DropSounds.Play2D(ItemSelection::Method::RandomExcludeLast, 1);
    // The pickup receives the dropped instance itself, so picking it up again gives back the same
    // item and not a newly generated one.
    if (auto* pickup = dropped->GetComponent<ItemPickup>()) pickup->SetItem(item);
}

void Inventory::OnContainerChanged(const std::shared_ptr<ItemSlot>&) {
    // Exceptions end here, so a failing listener does not break off the container operation that
    // raised the change.
    try {
        ContainerChanged.Send();
    } catch (const std::exception& e) {
        eng::Log::Error("[Inventory] - A listener failed: {}", e.what());
    } catch (...) {
        eng::Log::Error("[Inventory] - A listener failed.");
    }
}

// Drops the contents of every listed container, attached ones included, if the setting asks for
// it.
void Inventory::OnDeath() {
    if (!m_DropItemsOnDeath) return;
    const ContainerList containers = Containers();
    for (const auto& c : containers)
        for (const auto& slot : *c) {
            if (!slot->HasItem()) continue;
            // Held by the slot until the drop is done: the slot is the only owner of the instance.
            const std::shared_ptr<SaveableItem> item = slot->Item();
            // False because the slot is emptied directly below. The result is not checked: an item
            // that has no world object leaves its slot all the same.
            TryDropItem(item, false);
            slot->SetItem(nullptr);
        }
}

// Gives one line per container, such as "Bag: Ammo x 30, Knife". Empty slots are left out, the
// count appears only above 1, and an empty container gives just "Bag:".
std::vector<std::string> Inventory::Contents() {
    std::vector<std::string> lines;
    for (const auto& c : Containers()) {
        std::string line = c->Name() + ":";
        bool first = true;
        for (const auto& slot : *c) {
            if (!slot->HasItem()) continue;
            line += first ? " " : ", ";
            first = false;
            line += slot->Item()->Name();
            if (slot->Item()->CurrentStackSize() > 1)
                line += fmt::format(" x {}", slot->Item()->CurrentStackSize());
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

ENG_REGISTER_TYPE(Inventory, "Tavrin::Inventory");

}  // namespace Tavrin
