/*
 * Turns a running level into one JSON document and lays such a document over a freshly loaded
 * level. Capture() notes what differs from the baseline taken at the start, along with prop
 * fields, open flags, the player and the ghosts. Apply() indexes the document without testing it
 * all again, so it may only follow a Check() that returned true on the same scene. Props carry no
 * ids: they are paired by type and by place in the hierarchy walk. Inventory, drawers, pickups and
 * the like are left to helper classes called from the same three methods.
 */
#include "game/save/LevelState.h"

#include <fmt/format.h>

#include <functional>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "game/core/Player.h"
#include "game/flow/GameManager.h"
#include "game/player/MouseLook.h"
#include "game/save/ColliderState.h"
#include "game/save/DrawerState.h"
#include "game/save/EscapeDoorState.h"
#include "game/save/HudRefresh.h"
#include "game/save/InventoryState.h"
#include "game/save/OpenedAnimations.h"
#include "game/save/PickupState.h"
#include "game/save/SaveVector.h"
#include "game/world/ChestBox.h"
#include "game/world/DoorNormal.h"
#include "game/world/DoorSlider.h"
#include "game/world/DrawerRandom.h"
#include "game/world/GhostController.h"

namespace Tavrin {
namespace {

using nlohmann::json;

// Props whose plain fields (flags, counters, codes, random picks) are the level's state.
// The chest of drawers is left out: its flags follow its animation (DrawerState puts both back).
const char* const kFieldTypes[] = {"Tavrin::GameManager", "ChestBox", "ExitDoorSetup", "DrawerRandom"};
// Objects below these carry no level state of their own (the interface follows the manager).
const char* const kSkippedRoots[] = {"Interface", "Player", "SaveState"};

// Visits the object before its children and the children in order, which gives each prop a
// repeatable place in the lists of a save.
void Walk(eng::GameObject& o, const std::function<void(eng::GameObject&)>& fn) {
    fn(o);
    for (size_t i = 0; i < o.Children().size(); ++i) Walk(*o.Children()[i], fn);
}

// Components of `type` in hierarchy order.
std::vector<eng::Component*> OfType(eng::Scene& scene, const std::string& type) {
    // The place in this list pairs a prop with its saved entry, so a change to the walk's order
    // would make existing saves land on other props.
    std::vector<eng::Component*> out;
    for (auto& r : scene.Roots())
        Walk(*r, [&](eng::GameObject& o) {
            for (auto& c : o.Components())
                if (const eng::TypeInfo* t = c->Type(); t && t->name == type) out.push_back(c.get());
        });
    return out;
}

bool Skipped(const std::string& rootName) {
    for (const char* s : kSkippedRoots)
        if (rootName == s) return true;
    return false;
}

// The cast is unchecked, so T must be the class registered under the name in type.
template <class T>
json OpenFlags(eng::Scene& scene, const char* type) {
    json out = json::array();
    for (eng::Component* c : OfType(scene, type)) out.push_back(static_cast<T*>(c)->IsOpen());
    return out;
}

}  // namespace

// Must run before play changes anything, because Capture() reports objects and colliders only
// where they differ from it. The paths are stored as text, so an object destroyed later can still
// be named.
LevelState::Baseline LevelState::TakeBaseline(eng::Scene& scene) {
    Baseline b;
    for (auto& r : scene.Roots()) {
        if (Skipped(r->Name())) continue;
        Walk(*r, [&](eng::GameObject& o) {
            b.objects.push_back({eng::Ref<eng::GameObject>(&o), o.Path(), o.ActiveSelf()});
            const auto colliders = o.GetComponents<eng::Collider>();
            // The index counts switched-off colliders too, as ColliderState looks it up among all
            // colliders of the object: if only the second is on, it is stored as 1.
            for (size_t i = 0; i < colliders.size(); ++i)
                if (colliders[i]->Enabled())
                    b.colliders.push_back(
                        {eng::Ref<eng::Collider>(colliders[i]), b.objects.back().path, static_cast<int>(i)});
        });
    }
    return b;
}

json LevelState::Capture(eng::Scene& scene, const Baseline& baseline) {
    json s;
    s["format"] = kFormat;
    s["scene"] = scene.Name();
    json fields = json::object();
    for (const char* type : kFieldTypes) {
        json list = json::array();
        for (eng::Component* c : OfType(scene, type)) {
            json values = json::object();
            for (const auto& f : c->Type()->fields) {
                json v = f.write(c);
                // References, lists and tables are dropped here, and Apply() leaves those fields
                // as the fresh level set them.
                if (v.is_boolean() || v.is_number() || v.is_string()) values[f.name] = std::move(v);
            }
            // A prop without plain fields still adds an empty table, so that the list is as long
            // as the prop count Check() compares.
            list.push_back(std::move(values));
        }
        fields[type] = std::move(list);
    }
    s["fields"] = std::move(fields);
    s["doors"] = OpenFlags<DoorNormal>(scene, "DoorNormal");
    s["sliders"] = OpenFlags<DoorSlider>(scene, "DoorSlider");
    s["chests"] = OpenFlags<ChestBox>(scene, "ChestBox");
    json gone = json::array(), toggled = json::object();
    for (const auto& e : baseline.objects) {
        // An emptied reference and a destroyed object both count as gone, and such an object gets
        // no active entry. One that was active and is now hidden is stored as false under its
        // path.
        eng::GameObject* o = e.object.get();
        if (!o || o->IsDestroyed())
            gone.push_back(e.path);
        else if (o->ActiveSelf() != e.active)
            toggled[e.path] = o->ActiveSelf();
    }
    s["gone"] = std::move(gone);
    s["active"] = std::move(toggled);
    if (Player* p = eng::FindFirst<Player>()) {
        eng::Transform& t = p->transform();
        s["player"] = {{"position", SaveVector::Write(t.Position())},
                       {"rotation", SaveVector::Write(t.EulerAngles())},
                       {"health", p->Health.Get()},
                       {"stamina", p->Stamina.Get()}};
    }
    if (MouseLook* look = eng::FindFirst<MouseLook>())
        if (const eng::FieldInfo* f = look->Type()->FindField("LookAngles")) s["view"] = f->write(look);
    InventoryState::Capture(s);
    DrawerState::Capture(s);
    PickupState::Capture(s, baseline);
    EscapeDoorState::Capture(s);
    OpenedAnimations::Capture(s, baseline);
    ColliderState::Capture(s, baseline);
    json ghosts = json::array();
    for (GhostController* g : eng::FindAll<GhostController>(true))
        ghosts.push_back(SaveVector::Write(g->transform().Position()));
    s["ghosts"] = std::move(ghosts);
    return s;
}

bool LevelState::Check(const json& save, eng::Scene& scene, std::string& why) {
    // Comes first, because value() throws on anything but an object.
    if (!save.is_object()) return why = "not a save", false;
    // contains() goes before the index, since a const json must not be indexed with a missing key.
    if (!save.contains("format") || !save["format"].is_number_integer() ||
        save["format"].get<int>() != kFormat)
        return why = fmt::format("made by another version of the game (format {}, this one reads {})",
                                 save.value("format", json()).dump(), kFormat),
               false;
    if (save.value("scene", std::string()) != scene.Name())
        return why =
                   fmt::format("made in scene {}, not {}", save.value("scene", json()).dump(), scene.Name()),
               false;
    for (const char* key : {"fields", "active"})
        if (!save.contains(key) || !save[key].is_object())
            return why = fmt::format("no {} table", key), false;
    for (const char* key : {"doors", "sliders", "chests", "gone", "ghosts"})
        if (!save.contains(key) || !save[key].is_array()) return why = fmt::format("no {} list", key), false;
    for (auto it = save["fields"].begin(); it != save["fields"].end(); ++it) {
        const auto props = OfType(scene, it.key());
        // A type the level does not have yields no props and passes only with an empty list.
        if (!it->is_array() || it->size() != props.size())
            return why = fmt::format("{} props do not match the level's", it.key()), false;
        for (size_t i = 0; i < props.size(); ++i) {
            if (!(*it)[i].is_object()) return why = fmt::format("{}#{}: not a table", it.key(), i), false;
            for (auto f = (*it)[i].begin(); f != (*it)[i].end(); ++f) {
                const eng::FieldInfo* info = props[i]->Type()->FindField(f.key());
                if (!info) return why = fmt::format("{}#{}: no field {}", it.key(), i, f.key()), false;
                // Read into a scratch copy of the live value: a wrong type is caught here.
                const json live = info->write(props[i]);
                // The JSON library keeps signed, unsigned and floating numbers as separate types,
                // and a 3 parsed from text is unsigned even if it was written from a signed int,
                // so numbers may stand for one another.
                if (live.type() != f->type() && !(live.is_number() && f->is_number()))
                    return why = fmt::format("{}#{}.{}: wrong kind of value", it.key(), i, f.key()), false;
            }
        }
    }
    const std::pair<const char*, const char*> lists[] = {
        {"doors", "DoorNormal"}, {"sliders", "DoorSlider"}, {"chests", "ChestBox"}};
    for (const auto& [key, type] : lists) {
        if (save[key].size() != OfType(scene, type).size())
            return why = fmt::format("{} do not match the level's", key), false;
        for (const auto& v : save[key])
            if (!v.is_boolean()) return why = fmt::format("{}: expected flags", key), false;
    }
    for (const auto& p : save["gone"])
        if (!p.is_string() || !scene.FindPath(p.get<std::string>()))
            return why = fmt::format("no object {} in the level", p.dump()), false;
    for (auto it = save["active"].begin(); it != save["active"].end(); ++it)
        if (!it->is_boolean() || !scene.FindPath(it.key()))
            return why = fmt::format("no object {} in the level", it.key()), false;
    eng::Vector3 v;
    // Capture() leaves the player out when it finds none, so a missing entry is accepted; a
    // present one must be complete.
    if (save.contains("player")) {
        const json& p = save["player"];
        if (!p.is_object() || !SaveVector::Read(p.value("position", json()), v) ||
            !SaveVector::Read(p.value("rotation", json()), v) || !p.value("health", json()).is_number() ||
            !p.value("stamina", json()).is_number())
            return why = "the player's entry is damaged", false;
    }
    if (save.contains("view")) {
        const json& view = save["view"];
        if (!view.is_array() || view.size() != 2 || !view[0].is_number() || !view[1].is_number())
            return why = "the view is damaged", false;
    }
    if (!InventoryState::Check(save, why) || !DrawerState::Check(save, why) ||
        !PickupState::Check(save, why) || !EscapeDoorState::Check(save, why) ||
        !OpenedAnimations::Check(save, scene, why) || !ColliderState::Check(save, scene, why))
        return false;
    // Ghosts are paired by their place in the search result, so the counts have to agree.
    if (save["ghosts"].size() != eng::FindAll<GhostController>(true).size())
        return why = "ghosts do not match", false;
    for (const auto& g : save["ghosts"])
        if (!SaveVector::Read(g, v)) return why = "a ghost's place is damaged", false;
    return true;
}

// The order of steps matters: look up by path, remove and hide, open props through their own code,
// write the saved fields over the result, then rebuild what depends on those fields. Restoring the
// fields before opening would let the openers change the saved counters.
void LevelState::Apply(const json& save, eng::Scene& scene) {
    const OpenedAnimations::Targets opened = OpenedAnimations::Find(save, scene);
    const ColliderState::Targets switchedOff = ColliderState::Find(save, scene);
    // A parent and its child may both be listed, so the child's path may lead nowhere once the
    // parent is destroyed.
    for (const auto& p : save["gone"])
        if (eng::GameObject* o = scene.FindPath(p.get<std::string>())) eng::Destroy(o);
    for (auto it = save["active"].begin(); it != save["active"].end(); ++it)
        if (eng::GameObject* o = scene.FindPath(it.key())) o->SetActive(it->get<bool>());
    // Opened things open again through their own code; the counters they use are restored after.
    GameManager* manager = GameManager::Instance();
    if (manager) {
        auto open = [&](const char* key, const char* type, int& counter, auto opener) {
            const auto props = OfType(scene, type);
            for (size_t i = 0; i < props.size(); ++i)
                if (save[key][i].get<bool>()) {
                    // Lends one key where there is none, so that 0 becomes 1 and 3 stays 3. It is
                    // done anew for each prop, as opening one may use the key up.
                    counter = std::max(counter, 1);
                    opener(props[i]);
                }
        };
        open("doors", "DoorNormal", manager->doorKeyCount,
             [](eng::Component* c) { static_cast<DoorNormal*>(c)->OpenDoor(); });
        open("sliders", "DoorSlider", manager->sliderDoorAccessCardCount,
             [](eng::Component* c) { static_cast<DoorSlider*>(c)->OpenDoor(); });
        open("chests", "ChestBox", manager->specialKeyCount,
             [](eng::Component* c) { static_cast<ChestBox*>(c)->OpenChest(); });
    }
    // Overwrites the counters lent above with the saved ones. Displays and places that depend on a
    // field are put right further down.
    for (auto it = save["fields"].begin(); it != save["fields"].end(); ++it) {
        const auto props = OfType(scene, it.key());
        for (size_t i = 0; i < props.size(); ++i)
            for (auto f = (*it)[i].begin(); f != (*it)[i].end(); ++f) {
                eng::LoadContext ctx;
                props[i]->Type()->FindField(f.key())->read(props[i], *f, ctx);
            }
    }
    // The text belongs to another component and is not among the chest's saved values, so it is
    // made again from the restored numbers.
    for (eng::Component* c : OfType(scene, "ChestBox")) {
        auto* chest = static_cast<ChestBox*>(c);
        if (eng::TextMesh* text = chest->numberTxt.get())
            text->text = std::to_string(chest->setCode ? chest->randomCode : chest->randomNumber);
    }
    // The random drawer stands where its saved pick puts it.
    for (eng::Component* c : OfType(scene, "DrawerRandom")) {
        auto* drawer = static_cast<DrawerRandom*>(c);
        const int n = drawer->possibleRandomNum;
        // A pick outside the list leaves the drawer where it stands: with four places, only 0 to 3
        // are used.
        if (n < 0 || n >= static_cast<int>(drawer->possibleRandomPositions.size())) continue;
        if (const eng::Transform* marker = drawer->possibleRandomPositions[static_cast<size_t>(n)].get()) {
            drawer->transform().SetPosition(marker->Position());
            drawer->transform().SetRotation(marker->Rotation());
        }
    }
    // The field already holds this value; the call lets the setter act on it as it would on a
    // count changed in play.
    if (manager) manager->SetDoorKeyCount(manager->doorKeyCount);
    DrawerState::Apply(save);
    EscapeDoorState::Apply(save);
    PickupState::Apply(save);
    InventoryState::Apply(save);
    eng::Vector3 v;
    if (save.contains("player"))
        if (Player* p = eng::FindFirst<Player>()) {
            const json& j = save["player"];
            if (SaveVector::Read(j["position"], v)) p->transform().SetPosition(v);
            if (SaveVector::Read(j["rotation"], v)) p->transform().SetEulerAngles(v);
            p->Health.Set(j["health"].get<float>());
            p->Stamina.Set(j["stamina"].get<float>());
        }
    // Read through the same registered field that Capture() wrote with, so both sides share one
    // format.
    if (save.contains("view"))
        if (MouseLook* look = eng::FindFirst<MouseLook>())
            if (const eng::FieldInfo* f = look->Type()->FindField("LookAngles")) {
                eng::LoadContext ctx;
                f->read(look, save["view"], ctx);
            }
    const auto ghosts = eng::FindAll<GhostController>(true);
    for (size_t i = 0; i < ghosts.size(); ++i)
        if (SaveVector::Read(save["ghosts"][i], v)) {
            // A ghost with an agent is moved by the agent; the transform is set directly only when
            // there is none or Warp() returns false.
            if (auto* agent = ghosts[i]->gameObject().GetComponent<eng::NavAgent>(); agent && agent->Warp(v))
                continue;
            ghosts[i]->transform().SetPosition(v);
        }
    OpenedAnimations::Open(opened);
    // Runs after the openers and replays, so a collider that one of them switched on would still
    // end up off.
    ColliderState::SwitchOff(switchedOff);
    // Last, as it reads the manager's restored counts.
    HudRefresh::Apply();
}

}  // namespace Tavrin
