#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Model.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

// Authoring checks of the level's building, loaded headless with the real loader: it loads cleanly,
// the nav mesh reaches every room, and every prop of the escape puzzle can be reached and seen in the
// order the puzzle is played.
constexpr const char* kLevel = "InGame_Gloamwick2";
constexpr float kReach = 2.5f;              // the level ray's length
constexpr eng::LayerMask kViewMask = -257;  // the level ray's mask: all but the player's layer
constexpr float kStandingEye = 1.6f;
constexpr float kCrouchedEye = 0.85f;

class LevelBuildingTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Random::Seed(3);
        {
            eng::LogCapture log;
            loaded = engine.Scenes().Load(kLevel);
            loadLog = log.Lines();
        }
        for (const auto& e : engine.Scenes().LastErrors()) loadErrors += e + "\n";
        ASSERT_TRUE(loaded) << loadErrors;
        Frames(3);
        // The checks below open doors and drawers by hand; the props' animators would hold them shut.
        engine.Scenes().Active()->ForEachObject([](eng::GameObject& o) {
            if (auto* animator = o.GetComponent<eng::Animator>()) animator->SetEnabled(false);
        });
        eng::GameObject* player = eng::GameObject::Find("Player");
        ASSERT_NE(player, nullptr);
        start = player->transform().Position();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }
    eng::Navigation& Nav() { return engine.GetSubsystem<eng::Navigation>(); }

    // Active objects of that name. Props: only those with a collider, the ones the level ray can
    // strike (a model's own nodes may share a prop's name, "Drawer1" of a desk, but they have none).
    std::vector<eng::GameObject*> FindAll(const std::string& name, bool withCollider = true) {
        std::vector<eng::GameObject*> found;
        engine.Scenes().Active()->ForEachObject([&](eng::GameObject& o) {
            if (o.Name() == name && o.ActiveInHierarchy() &&
                (!withCollider || o.GetComponent<eng::Collider>()))
                found.push_back(&o);
        });
        return found;
    }
    eng::GameObject* One(const std::string& name, bool withCollider = true) {
        auto all = FindAll(name, withCollider);
        return all.empty() ? nullptr : all.front();
    }

    // Whether a walker starting where the player starts gets to `to` over the nav mesh.
    bool Reachable(eng::Vector3 to) {
        const eng::NavPath p = Nav().CalculatePath(start, to);
        if (p.status != eng::NavPathStatus::Complete || p.corners.empty()) return false;
        const eng::Vector3 end = p.corners.back();
        return std::hypot(end.x - to.x, end.z - to.z) < 0.3f && std::abs(end.y - to.y) < 0.5f;
    }

    // Where the view aims at a prop: the middle of its collider.
    static eng::Vector3 AimPoint(eng::GameObject& prop) {
        const auto* box = prop.GetComponent<eng::BoxCollider>();
        return box ? prop.transform().TransformPoint(box->center) : prop.transform().Position();
    }

    // A reachable point of the nav mesh from which the level ray, cast from a standing or crouched
    // eye towards the prop, strikes the prop itself within its reach. Empty when there is none.
    std::string WhereCanItBeUsed(eng::GameObject& prop) {
        const eng::Vector3 aim = AimPoint(prop);
        eng::Physics::SyncTransforms();
        for (float floorY : {0.0f, 3.0f}) {
            if (aim.y < floorY - 0.2f || aim.y > floorY + kStandingEye + 1.5f) continue;
            for (float dx = -2.4f; dx <= 2.41f; dx += 0.2f)
                for (float dz = -2.4f; dz <= 2.41f; dz += 0.2f) {
                    if (dx * dx + dz * dz > 2.4f * 2.4f) continue;
                    const eng::Vector3 guess(aim.x + dx, floorY, aim.z + dz);
                    const auto hit = Nav().SamplePosition(guess, 0.25f);
                    if (!hit || std::hypot(hit->position.x - guess.x, hit->position.z - guess.z) > 0.15f)
                        continue;
                    // The mesh's own heights are rough on stairs: stand on the floor under it.
                    eng::RayHit floor;
                    if (!eng::Physics::Raycast(hit->position + eng::Vector3(0, 0.6f, 0),
                                               eng::Vector3(0, -1, 0), &floor, 1.2f, 1,
                                               eng::TriggerMode::Ignore))
                        continue;
                    const eng::Vector3 feet = floor.point;
                    for (float eye : {kStandingEye, kCrouchedEye}) {
                        const eng::Vector3 from = feet + eng::Vector3(0, eye, 0);
                        const eng::Vector3 dir = aim - from;
                        if (glm::length(dir) > kReach + 0.3f) continue;
                        eng::RayHit ray;
                        if (!eng::Physics::Raycast(from, glm::normalize(dir), &ray, kReach, kViewMask))
                            continue;
                        if (&ray.collider->gameObject() != &prop) continue;
                        if (!Reachable(hit->position)) continue;
                        return fmt::format("[{:.2f}, {:.2f}, {:.2f}] eye {}", feet.x, feet.y, feet.z, eye);
                    }
                }
        }
        return "";
    }

    eng::Engine engine;
    bool loaded = false;
    std::vector<eng::LogLine> loadLog;
    std::string loadErrors;
    eng::Vector3 start{0};
};

TEST_F(LevelBuildingTest, LoadsWithoutAWarning) {
    EXPECT_TRUE(loadErrors.empty()) << loadErrors;
    for (const auto& line : loadLog)
        EXPECT_LT(static_cast<int>(line.level), static_cast<int>(eng::LogLevel::Warning)) << line.text;
    // The building asks for its nav mesh.
    ASSERT_NE(Nav().Mesh(), nullptr);
}

// The names the level ray recognises, and how many of each the puzzle needs: one each, and the two
// number chests' digits (the third digit is the code in the main chest).
TEST_F(LevelBuildingTest, EveryPropExistsWithAColliderForTheView) {
    struct Case {
        const char* name;
        int count;
    };
    const Case cases[] = {
        {"Drawer1", 1},
        {"Drawer2", 1},
        {"Drawer3", 1},
        {"DoorKey", 1},
        {"DoorNormal", 1},
        {"AccessCard", 1},
        {"Door_Slider", 1},
        {"DrawerRandom", 1},
        {"axe", 1},
        {"SpecialKey", 1},
        {"Chest_Main", 1},
        {"DoorLockCode", 1},
        {"chestBoxNumber", 2},
        {"MainDoor", 1},
        {"Chest_Gold", 1},
        {"GeneratorDoorKey", 1},
        {"GeneratorDoor", 1},
        {"generatorSwitch", 1},
        {"electricity", 1},
        {"MainDoorKey", 1},
        {"lock", 1},
        {"plank", 1},
        {"doorLock", 1},
        {"MainDoorLeft", 1},
        {"MainDoorRight", 1},
    };
    for (const auto& c : cases) {
        const auto all = FindAll(c.name);
        EXPECT_EQ(static_cast<int>(all.size()), c.count) << c.name;
        for (eng::GameObject* o : all) {
            const auto* box = o->GetComponent<eng::BoxCollider>();
            ASSERT_NE(box, nullptr) << c.name << " has no collider for the level ray";
            EXPECT_FALSE(box->isTrigger) << c.name;
            EXPECT_NE(o->Layer(), 8) << c.name << " is on the player's layer, which the view leaves out";
        }
    }
    // The number chests' digits are direct children of their chests; the key holders are hidden
    // through their parents, so those must be holders and not a room.
    for (eng::GameObject* digit : FindAll("chestBoxNumber")) {
        ASSERT_NE(digit->Parent(), nullptr);
        EXPECT_NE(digit->Parent()->GetComponent<eng::BoxCollider>(), nullptr) << "the chest itself";
    }
    for (const char* key : {"MainDoorKey", "GeneratorDoorKey"}) {
        eng::GameObject* k = One(key);
        ASSERT_NE(k, nullptr);
        ASSERT_NE(k->Parent(), nullptr);
        EXPECT_LE(k->Parent()->Children().size(), 2u) << key << ": hiding the parent hides only the key";
    }
    // The chains must not shadow the lock, the plank or the leaves.
    for (const char* chain : {"chainBig", "chainSmall"}) {
        ASSERT_EQ(FindAll(chain, false).size(), 1u) << chain;
        EXPECT_TRUE(One(chain, false)->GetComponentsInChildren<eng::Collider>().empty()) << chain;
    }
    eng::GameObject* win = One("gameWinTrigger");
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->GetComponent<eng::BoxCollider>(), nullptr);
    EXPECT_TRUE(win->GetComponent<eng::BoxCollider>()->isTrigger);
    EXPECT_EQ(FindAll("GhostHome", false).size(), 1u);
    EXPECT_NE(One("PlayerSpawnPoints", false), nullptr);
}

TEST_F(LevelBuildingTest, ThePlayerAndEverySpawnPointStandOnTheFloor) {
    std::vector<std::pair<std::string, eng::Vector3>> places = {{"Player", start}};
    eng::GameObject* spawns = One("PlayerSpawnPoints", false);
    ASSERT_NE(spawns, nullptr);
    for (const auto& c : spawns->Children()) places.emplace_back(c->Name(), c->transform().Position());
    EXPECT_GE(places.size(), 3u);
    for (const auto& [name, at] : places) {
        eng::RayHit hit;
        ASSERT_TRUE(eng::Physics::Raycast(at + eng::Vector3(0, 0.5f, 0), eng::Vector3(0, -1, 0), &hit, 1.0f,
                                          1, eng::TriggerMode::Ignore))
            << name << " has no floor under it";
        EXPECT_LT(std::abs(hit.point.y - at.y), 0.1f) << name;
        // Head room: nothing between the feet and 1.9 m up.
        EXPECT_FALSE(eng::Physics::Raycast(hit.point + eng::Vector3(0, 0.05f, 0), eng::Vector3(0, 1, 0),
                                           nullptr, 1.85f, kViewMask, eng::TriggerMode::Ignore))
            << name;
        const auto onMesh = Nav().SamplePosition(at, 0.3f);
        ASSERT_TRUE(onMesh) << name << " is off the nav mesh";
        EXPECT_TRUE(Reachable(onMesh->position)) << name;
    }
}

// Room centres, each a free spot of floor.
struct Room {
    const char* name;
    eng::Vector3 centre;
};
const Room kRooms[] = {
    {"bedroom", {3.0f, 0, 2.4f}},      {"kitchen", {8.5f, 0, 3.6f}},
    {"office", {14.0f, 0, 3.2f}},      {"store", {19.0f, 0, 3.6f}},
    {"corridor", {10.0f, 0, 6.0f}},    {"bathroom", {2.0f, 0, 9.0f}},
    {"study", {8.0f, 0, 10.0f}},       {"hall", {14.5f, 0, 12.0f}},
    {"gallery", {17.8f, 3.0f, 14.0f}}, {"generator room", {21.0f, 3.0f, 13.5f}},
    {"vestibule", {13.5f, 0, 18.8f}},
};

TEST_F(LevelBuildingTest, TheNavMeshReachesEveryRoomOnceTheDoorsAreOpen) {
    // Shut, the key door keeps walkers out of the office.
    EXPECT_FALSE(Reachable({14.0f, 0, 3.2f})) << "the key door does not carve the nav mesh";
    EXPECT_TRUE(Reachable({19.0f, 0, 3.6f})) << "the store is open";
    for (const char* name : {"DoorNormal", "Door_Slider", "MainDoor", "GeneratorDoor"})
        ASSERT_NE(One(name), nullptr) << name;
    ASSERT_NE(One("EscapeDoorLeaves", false), nullptr);
    One("DoorNormal")->GetComponent<eng::NavObstacle>()->SetEnabled(false);
    eng::GameObject* slider = One("Door_Slider")->FindPath("SlidingDoor/Leaf");
    ASSERT_NE(slider, nullptr);
    slider->transform().SetLocalPosition(slider->transform().LocalPosition() + eng::Vector3(1.0f, 0, 0));
    One("MainDoor")->transform().SetLocalEulerAngles({0, 90, 0});
    One("GeneratorDoor")->Parent()->transform().SetLocalEulerAngles({0, 90, 0});
    One("EscapeDoorLeaves", false)->FindPath("Hinge")->transform().SetLocalEulerAngles({0, 90, 0});
    // The escape door's fittings go: the barrier, the padlock and the plank carve while they stand.
    for (const char* fitting : {"electricity", "lock", "plank"}) One(fitting)->SetActive(false);
    Frames(5);
    for (const auto& room : kRooms) {
        const auto onMesh = Nav().SamplePosition(room.centre, 1.0f);
        ASSERT_TRUE(onMesh) << room.name << ": no nav mesh at its centre";
        EXPECT_TRUE(Reachable(onMesh->position)) << room.name << " cannot be walked to from the start";
    }
}

// The puzzle in its order: each prop must be usable where it is when its turn comes, and then what
// using it does (a drawer slides out, a door opens, a key is taken) happens before the next one.
TEST_F(LevelBuildingTest, EachPropCanBeReachedAndSeenInTheOrderOfThePuzzle) {
    auto slideOut = [](eng::GameObject& drawer) {
        drawer.transform().SetLocalPosition(drawer.transform().LocalPosition() + eng::Vector3(0, 0, 0.35f));
    };
    auto colliderOff = [](eng::GameObject& o) { o.GetComponent<eng::BoxCollider>()->SetEnabled(false); };
    auto hide = [](eng::GameObject& o) { o.SetActive(false); };
    auto swing = [](eng::GameObject& hinge) { hinge.transform().SetLocalEulerAngles({0, 90, 0}); };
    struct Step {
        const char* name;
        std::function<void(eng::GameObject&)> use;
    };
    const Step steps[] = {
        {"Drawer1", slideOut},
        {"DoorKey", hide},
        {"DoorNormal",
         [&](eng::GameObject& o) {
             colliderOff(o);
             o.GetComponent<eng::NavObstacle>()->SetEnabled(false);
             swing(*o.FindPath("Hinge"));
         }},
        {"chestBoxNumber", hide},  // the first number chest, in the start room
        {"Chest_Gold", colliderOff},
        {"MainDoorKey", [&](eng::GameObject& o) { hide(*o.Parent()); }},
        {"chestBoxNumber", hide},  // the second, in the office
        {"Drawer2", slideOut},
        {"AccessCard", hide},
        {"Door_Slider",
         [&](eng::GameObject& o) {
             colliderOff(o);
             eng::GameObject* leaf = o.FindPath("SlidingDoor/Leaf");
             leaf->transform().SetLocalPosition(leaf->transform().LocalPosition() + eng::Vector3(1.0f, 0, 0));
         }},
        {"Drawer3", slideOut},
        {"SpecialKey", hide},
        {"Chest_Main", colliderOff},
        {"DoorLockCode", hide},
        {"DrawerRandom", [&](eng::GameObject& o) { slideOut(*o.FindPath("Drawer")); }},
        {"axe", hide},
        {"MainDoor", swing},
        {"electricity", [](eng::GameObject&) {}},  // seen while it is up: it stands before the escape door
        {"GeneratorDoorKey", [&](eng::GameObject& o) { hide(*o.Parent()); }},
        {"GeneratorDoor", [&](eng::GameObject& o) { swing(*o.Parent()); }},
        {"generatorSwitch", [&](eng::GameObject&) { hide(*One("electricity")); }},
        {"doorLock", [](eng::GameObject&) {}},
        {"lock", hide},
        {"plank", hide},
        {"MainDoorLeft", [](eng::GameObject&) {}},
        {"MainDoorRight", [&](eng::GameObject& o) { swing(*o.Parent()); }},
    };
    for (const auto& step : steps) {
        eng::GameObject* prop = One(step.name);
        ASSERT_NE(prop, nullptr) << step.name << " is missing (or was taken already)";
        const std::string where = WhereCanItBeUsed(*prop);
        EXPECT_FALSE(where.empty()) << step.name << " at " << AimPoint(*prop).x << ", " << AimPoint(*prop).y
                                    << ", " << AimPoint(*prop).z
                                    << " cannot be seen within reach from anywhere a "
                                    << "player can walk to";
        step.use(*prop);
        Frames(3);
    }
    eng::GameObject* win = One("gameWinTrigger");
    ASSERT_NE(win, nullptr);
    const auto outside = Nav().SamplePosition(win->transform().Position() - eng::Vector3(0, 1.2f, 0), 0.6f);
    ASSERT_TRUE(outside);
    EXPECT_TRUE(Reachable(outside->position)) << "the way out beyond the escape door";
}

// The axe's drawer moves to one of its markers when the level starts: it must work at every one.
TEST_F(LevelBuildingTest, TheRandomDrawerWorksAtEveryMarker) {
    eng::GameObject* drawer = One("DrawerRandom");
    eng::GameObject* markers = One("RandomDrawerPositions", false);
    ASSERT_NE(drawer, nullptr);
    ASSERT_NE(markers, nullptr);
    ASSERT_GE(markers->Children().size(), 2u);
    // Every room it may stand in is open: the doors before the hall are opened.
    One("DoorNormal")->GetComponent<eng::NavObstacle>()->SetEnabled(false);
    One("DoorNormal")->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    One("DoorNormal")->FindPath("Hinge")->transform().SetLocalEulerAngles({0, 90, 0});
    One("Door_Slider")->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    eng::GameObject* leaf = One("Door_Slider")->FindPath("SlidingDoor/Leaf");
    leaf->transform().SetLocalPosition(leaf->transform().LocalPosition() + eng::Vector3(1.0f, 0, 0));
    eng::GameObject* inner = drawer->FindPath("Drawer");
    ASSERT_NE(inner, nullptr);
    const eng::Vector3 shut = inner->transform().LocalPosition();
    for (const auto& marker : markers->Children()) {
        drawer->transform().SetPosition(marker->transform().Position());
        drawer->transform().SetRotation(marker->transform().Rotation());
        inner->transform().SetLocalPosition(shut);
        Frames(2);
        EXPECT_FALSE(WhereCanItBeUsed(*drawer).empty()) << marker->Name() << ": the drawer";
        inner->transform().SetLocalPosition(shut + eng::Vector3(0, 0, 0.35f));
        Frames(1);
        eng::GameObject* axe = drawer->FindPath("Drawer/axe");
        ASSERT_NE(axe, nullptr);
        EXPECT_FALSE(WhereCanItBeUsed(*axe).empty()) << marker->Name() << ": the axe in the open drawer";
    }
}

// Furniture stands on something, and the pick-ups stay where they were laid (on a desk, not on the
// floor beside it) once their bodies have settled.
TEST_F(LevelBuildingTest, NothingFloatsAndNothingFallsOff) {
    int furniture = 0;
    engine.Scenes().Active()->ForEachObject([&](eng::GameObject& o) {
        if (!o.ActiveInHierarchy() || !o.GetComponent<eng::Model>()) return;
        const auto* box = o.GetComponent<eng::BoxCollider>();
        if (!box || std::abs(box->center.y - box->size.y / 2) > 0.02f) return;  // not standing on its origin
        ++furniture;
        const eng::Vector3 base = o.transform().Position();
        eng::RayHit hit;
        const bool under = eng::Physics::Raycast(base + eng::Vector3(0, 0.05f, 0), eng::Vector3(0, -1, 0),
                                                 &hit, 0.15f, 1, eng::TriggerMode::Ignore);
        EXPECT_TRUE(under) << o.Name() << " floats at " << base.x << ", " << base.y << ", " << base.z;
    });
    EXPECT_GT(furniture, 30);
    eng::GameObject* weapons = One("Weapons", false);
    ASSERT_NE(weapons, nullptr);
    std::vector<std::pair<eng::GameObject*, eng::Vector3>> laid;
    for (const auto& p : weapons->Children()) laid.emplace_back(p.get(), p->transform().Position());
    EXPECT_GE(laid.size(), 3u);
    Frames(150);
    for (const auto& [p, at] : laid)
        EXPECT_LT(glm::length(p->transform().Position() - at), 0.15f)
            << p->Name() << " fell off where it was laid";
}

}  // namespace
