/*
 * Checks that cached world transforms match those worked out afresh from the parents, after moves,
 * reparenting, copies and destruction. ExpectFresh does the comparison: it reads all poses with
 * the cache on, switches it off, reads them again and switches it back on. Its first pass also
 * fills the cache, so calling it before a change makes sure there are stored poses that the change
 * could leave stale. Tree supplies a small hierarchy, and one test uses loaded scenes instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// Every live object in the loaded scenes, depth first.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    // A destroyed object is left out together with everything below it.
    if (o.IsDestroyed()) return;
    out.push_back(&o);
    for (auto& c : o.Children()) Collect(*c, out);
}

struct Pose {
    eng::Matrix4 world;
    Vector3 position;
    eng::Quaternion rotation;
    Vector3 point, vector;
};

Pose Read(const eng::Transform& t) {
    return {t.LocalToWorld(), t.Position(), t.Rotation(), t.TransformPoint({0.5f, -1, 2}),
            t.TransformVector({1, 2, 3})};
}

// Compares what every object's transform answers with a fresh walk up its parents.
void ExpectFresh(const std::vector<GameObject*>& objects, const std::string& what) {
    // All cached answers are gathered before the switch, which is static and so affects every
    // transform at once.
    std::vector<Pose> cached;
    for (GameObject* o : objects) cached.push_back(Read(o->transform()));
    eng::Transform::SetWorldCacheEnabled(false);
    for (size_t i = 0; i < objects.size(); ++i) {
        const Pose fresh = Read(objects[i]->transform());
        const Pose& c = cached[i];
        const std::string where = what + ": " + objects[i]->Path();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(c.world[col][row], fresh.world[col][row], 1e-4f) << where;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.position[k], fresh.position[k], 1e-4f) << where;
            EXPECT_NEAR(c.point[k], fresh.point[k], 1e-4f) << where;
            EXPECT_NEAR(c.vector[k], fresh.vector[k], 1e-4f) << where;
        }
        // A quaternion and its negative describe the same rotation, so a dot product of -1 is as
        // good a match as 1.
        EXPECT_NEAR(std::abs(glm::dot(c.rotation, fresh.rotation)), 1.0f, 1e-5f) << where;
    }
    // If the cache stayed off, later comparisons would set two fresh walks against each other and
    // prove nothing. The checks above are non-fatal, so this line is reached even when they fail.
    eng::Transform::SetWorldCacheEnabled(true);
}

// A chain A/B/C with a sibling D and a child of D, posed so that every axis and scale matters.
struct Tree {
    // Declared first, so the engine is running before the constructor body creates objects.
    eng::Engine engine;
    GameObject *a, *b, *c, *d, *e;
    Tree() {
        engine.Scenes().CreateEmpty("Cache");
        a = &eng::CreateObject("A");
        b = &eng::CreateObject("B", a);
        c = &eng::CreateObject("C", b);
        d = &eng::CreateObject("D");
        e = &eng::CreateObject("E", d);
        a->transform().SetLocalPosition({1, 2, 3});
        a->transform().SetLocalEulerAngles({10, 20, 30});
        b->transform().SetLocalPosition({0, 1, 0});
        b->transform().SetLocalScale({2, 1, 0.5f});
        b->transform().SetLocalEulerAngles({0, 90, 0});
        c->transform().SetLocalPosition({1, 0, 1});
        d->transform().SetLocalPosition({-4, 0, 2});
        d->transform().SetLocalEulerAngles({0, -45, 0});
        e->transform().SetLocalPosition({0, 0, 3});
    }
    std::vector<GameObject*> All() {
        std::vector<GameObject*> out;
        for (auto& root : engine.Scenes().Active()->Roots()) Collect(*root, out);
        return out;
    }
};

struct CacheCase {
    const char* what;
    std::function<void(Tree&)> change;
};

TEST(TransformCacheTest, WorldPosesFollowEveryKindOfChange) {
    const CacheCase cases[] = {
        {"root moved",
         [](Tree& t) {
             t.a->transform().SetLocalPosition({5, 0, -1});
         }},
        {"root turned",
         [](Tree& t) {
             t.a->transform().Rotate({0, 45, 0});
         }},
        {"root scaled",
         [](Tree& t) {
             t.a->transform().SetLocalScale({3, 3, 3});
         }},
        {"middle moved in world space",
         [](Tree& t) {
             t.b->transform().SetPosition({0, 0, 0});
         }},
        {"middle turned in world space",
         [](Tree& t) {
             t.b->transform().SetRotation(eng::Quat::Euler({0, 0, 90}));
         }},
        {"leaf moved, then its root",
         [](Tree& t) {
             // Reading the position between the two moves stores the leaf's new pose. The root's
             // move then has to make that stored pose stale two levels down.
             t.c->transform().Translate({1, 1, 1});
             (void)t.c->transform().Position();
             t.a->transform().Translate({0, -2, 0}, true);
         }},
        {"reparented keeping the world pose", [](Tree& t) { t.b->SetParent(t.d, true); }},
        {"reparented keeping the local pose", [](Tree& t) { t.b->SetParent(t.d, false); }},
        {"made a root", [](Tree& t) { t.c->SetParent(nullptr, false); }},
        {"new parent moved after the move",
         [](Tree& t) {
             // C's pose is read under its new parent E, then E's own parent D turns. The change
             // must reach C through links made after the tree was built.
             t.c->SetParent(t.e, false);
             (void)t.c->transform().Position();
             t.d->transform().SetLocalEulerAngles({0, 180, 0});
         }},
        {"copied under another parent", [](Tree& t) { eng::Instantiate(*t.b, t.e, false); }},
        {"copied in place, then the original's parent moved",
         [](Tree& t) {
             eng::Instantiate(*t.b);
             t.a->transform().SetLocalPosition({0, 0, 0});
         }},
        {"sibling order changed", [](Tree& t) { t.e->SetSiblingIndex(0); }},
        {"a parent destroyed and the frame flushed",
         [](Tree& t) {
             // C is moved out first, so it survives when B is destroyed and the step removes B.
             // Moving D afterwards must still reach C through E.
             t.c->SetParent(t.e, true);
             eng::Destroy(t.b);
             t.engine.Step(1.0f / 60);
             t.d->transform().SetLocalPosition({1, 1, 1});
         }},
    };
    // A new tree for each case keeps changes from adding up. The objects are collected again after
    // the change, because it may have added or removed some.
    for (const CacheCase& k : cases) {
        Tree t;
        ExpectFresh(t.All(), std::string(k.what) + " (before)");
        k.change(t);
        ExpectFresh(t.All(), k.what);
    }
}

TEST(TransformCacheTest, ObjectsOfALoadedSceneArePosedAsTheirFileSays) {
    eng::Engine engine;
    for (const char* scene : {"RenderSandbox", "TestRoom"}) {
        ASSERT_TRUE(engine.Scenes().Load(scene)) << scene;
        // Lets the scene run for a while first, so that poses changed by its own components are
        // compared too.
        engine.Run(0.25f, 1.0f / 30);
        std::vector<GameObject*> all;
        for (auto& root : engine.Scenes().Active()->Roots()) Collect(*root, all);
        // Guards against an empty pass: with no objects collected, the comparison would succeed
        // without checking a thing.
        ASSERT_GT(all.size(), 10u) << scene;
        ExpectFresh(all, scene);
    }
}

TEST(TransformCacheTest, AReferenceToADestroyedChildIsEmptyAndItsParentStillMoves) {
    Tree t;
    eng::Ref<GameObject> child(t.c);
    (void)t.c->transform().Position();
    eng::Destroy(t.c);
    // Destruction is completed during the step, after which t.c must not be used; only the
    // reference may be asked.
    t.engine.Step(1.0f / 60);
    EXPECT_FALSE(child);
    // B was the parent of the freed child. Moving it shows that passing the change down no longer
    // involves that child.
    t.b->transform().SetLocalPosition({7, 7, 7});
    ExpectFresh(t.All(), "after the child was freed");
}

}  // namespace
