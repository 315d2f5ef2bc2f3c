/*
 * Saves and restores two kinds of pick-up: weapons that a placer spread over its places, and loose
 * items lying in the level. Capture writes weapon layouts by index and finds dropped items by
 * leaving out what the level loaded, what a placer made and what hangs under the player. Check
 * compares the lists with the running level and the item catalogue, because Apply then indexes
 * straight into them. Apply rearranges the existing weapons, but creates new objects for the
 * dropped items.
 */
#include "game/save/PickupState.h"

#include <fmt/format.h>

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "game/items/ItemData.h"
#include "game/items/ItemPickup.h"
#include "game/items/SaveableItem.h"
#include "game/save/SaveVector.h"
#include "game/save/SavedItem.h"
#include "game/world/RandomObjectInstantiate.h"

namespace Tavrin {

using nlohmann::json;

namespace {

// Capture, Check and Apply all match a saved layout to a placer by its index in this list, so
// entry 1 of "weapons" belongs to the second placer found. Changing the filter here shifts those
// indices for existing saves.
std::vector<RandomObjectInstantiate*> WeaponLayouts() {
    std::vector<RandomObjectInstantiate*> out;
    for (auto* r : eng::FindAll<RandomObjectInstantiate>(true))
        if (r->_randomObject == RandomObjectInstantiate::randomObject::weapons) out.push_back(r);
    return out;
}

// Laid out by a loot placer: that placer makes it again when the level starts.
bool PlacedByLoot(const eng::GameObject& o) {
    // Starts at the object itself and climbs to the root, so a placer at any height counts.
    for (const eng::GameObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<RandomObjectInstantiate>()) return true;
    return false;
}

// Compares the topmost ancestor's name; an object without a parent is its own root.
bool Under(const eng::GameObject& o, const char* rootName) {
    const eng::GameObject* root = &o;
    while (root->Parent()) root = root->Parent();
    return root->Name() == rootName;
}

}  // namespace

void PickupState::Capture(json& save, const LevelState::Baseline& baseline) {
    json layouts = json::array();
    for (RandomObjectInstantiate* r : WeaponLayouts()) {
        json shown = json::array();
        // A missing weapon is written as false, the same as a hidden one, so that the list keeps
        // one entry per slot and index k still means allWeapons[k].
        for (const auto& w : r->allWeapons) shown.push_back(w.get() && w->ActiveSelf());
        layouts.push_back({{"start", r->randomNum}, {"shown", std::move(shown)}});
    }
    save["weapons"] = std::move(layouts);
    std::unordered_set<const eng::GameObject*> loaded;
    for (const auto& e : baseline.objects) loaded.insert(e.object.get());
    json dropped = json::array();
    for (ItemPickup* p : eng::FindAll<ItemPickup>()) {
        const eng::GameObject& o = p->gameObject();
        // Something the player carries is not lying in the world, and a pick-up without an item
        // instance has nothing to write.
        if (loaded.count(&o) || !p->ItemInstance() || PlacedByLoot(o) || Under(o, "Player")) continue;
        const eng::Transform& t = o.transform();
        dropped.push_back({{"item", SavedItem::Write(*p->ItemInstance())},
                           {"position", SaveVector::Write(t.Position())},
                           {"rotation", SaveVector::Write(t.EulerAngles())}});
    }
    save["dropped"] = std::move(dropped);
}

bool PickupState::Check(const json& save, std::string& why) {
    // An absent key yields a null json, which fails is_array, so a missing list is refused like a
    // damaged one.
    const json& layouts = save.value("weapons", json());
    const auto live = WeaponLayouts();
    if (!layouts.is_array() || layouts.size() != live.size())
        return why = "the weapons' places do not match the level's", false;
    for (size_t i = 0; i < live.size(); ++i) {
        const json& l = layouts[i];
        const json& shown = l.is_object() ? l.value("shown", json()) : json();
        if (!l.is_object() || !l.value("start", json()).is_number_integer() || !shown.is_array() ||
            shown.size() != live[i]->allWeapons.size())
            return why = "the weapons' places do not match the level's", false;
        // Start must index weapons, while "shown" is measured against allWeapons. With 5 weapons,
        // starts 0 to 4 pass and 5 is refused.
        const int start = l["start"].get<int>();
        if (start < 0 || start >= static_cast<int>(live[i]->weapons.size()))
            return why = fmt::format("no weapon layout {}", start), false;
        for (const auto& s : shown)
            if (!s.is_boolean()) return why = "the weapons' places do not match the level's", false;
    }
    const json& dropped = save.value("dropped", json());
    if (!dropped.is_array()) return why = "no dropped list", false;
    // Receives the vectors that Read parses; only the success of the reading matters here.
    eng::Vector3 v;
    for (const auto& d : dropped) {
        if (!d.is_object() || !SaveVector::Read(d.value("position", json()), v) ||
            !SaveVector::Read(d.value("rotation", json()), v))
            return why = "a dropped item's entry is damaged", false;
        // Must come before Make, which reads the entry's keys without testing them.
        if (!SavedItem::Check(d.value("item", json()), why)) return false;
        // The instance is made just to reach its catalogue data and is dropped again. Without a
        // world object Apply would have nothing to copy.
        const ItemData* data = SavedItem::Make(d["item"])->Data();
        if (!data || !data->WorldObject().Get())
            return why = fmt::format("{} cannot lie in the world", d["item"]["item"].dump()), false;
    }
    return true;
}

void PickupState::Apply(const json& save) {
    const auto live = WeaponLayouts();
    for (size_t i = 0; i < live.size(); ++i) {
        RandomObjectInstantiate& r = *live[i];
        const int start = save["weapons"][i]["start"].get<int>();
        const int count = static_cast<int>(r.weapons.size());
        // Every weapon was laid out: each goes where the saved shuffle put it.
        const bool whole = static_cast<int>(r.allWeapons.size()) == count;
        // Keeps the placer in step with the new arrangement, so that a later Capture writes the
        // same start. When the two counts differ, the start and the positions stay as they are and
        // only visibility is restored.
        if (whole) r.randomNum = start;
        for (size_t k = 0; k < r.allWeapons.size(); ++k) {
            eng::GameObject* weapon = r.allWeapons[k].get();
            if (!weapon) continue;
            if (whole)
                if (const eng::GameObject* place =
                        r.positions[static_cast<size_t>(RandomObjectInstantiate::PositionOf(
                                        static_cast<int>(k), start, count))]
                            .get()) {
                    weapon->transform().SetPosition(place->transform().Position());
                    weapon->transform().SetRotation(place->transform().Rotation());
                }
            // Done for hidden weapons too: with "shown" [true, false, true], slot 1 is moved to
            // its place like the others and then switched off.
            weapon->SetActive(save["weapons"][i]["shown"][k].get<bool>());
        }
    }
    eng::Vector3 position, rotation;
    for (const auto& d : save["dropped"]) {
        auto item = SavedItem::Make(d["item"]);
        const ItemData* data = item ? item->Data() : nullptr;
        const eng::GameObject* original = data ? data->WorldObject().Get() : nullptr;
        if (!original) continue;
        SaveVector::Read(d["position"], position);
        SaveVector::Read(d["rotation"], rotation);
        // The angles were captured with EulerAngles, so they go back through Euler.
        eng::GameObject* copy = eng::Instantiate(*original, position, eng::Quat::Euler(rotation));
        if (!copy) continue;
        copy->SetActive(true);
        // Hands over the saved instance with its stack and properties. The move comes last because
        // data and original were reached through item.
        if (auto* pickup = copy->GetComponent<ItemPickup>()) pickup->SetItem(std::move(item));
    }
}

}  // namespace Tavrin
