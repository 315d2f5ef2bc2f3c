#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
}
namespace Tavrin {
class Player;
}

// A weapon an enemy would strike with; for now it only reports what it touched.
class EnemyWeapon : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<EnemyWeapon>& d);

    // Nothing sets it yet.
    Tavrin::Player* Player() const { return m_Player.get(); }

    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    eng::Ref<Tavrin::Player> m_Player;
};
