#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace eng

// The drawer that hides the axe: it moves to one of its markers when the level starts, so the axe is
// somewhere else every game.
class DrawerRandom : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<DrawerRandom>& d);

    std::vector<eng::Ref<eng::Transform>> possibleRandomPositions;
    int possibleRandomNum = 0;
    eng::Ref<eng::Animator> drawer;
    eng::Ref<eng::GameObject> axe;

    void OnStart() override;

    void OpenDrawer();
    void CollectAxe();
};
