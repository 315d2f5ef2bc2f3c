#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "game/items/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// How a fired round shows on the held model.
enum class CartridgeChangeMethod : std::int32_t {
    DisableBulletMesh = 0,
    DisableWholeCartridge = 1,
    Mixed = 2,
    ChangeCartridgeMesh = 3
};

// The visible rounds of a held gun: where they sit and when they change.
struct CartridgeCorrector {
    Tavrin::CartridgeChangeMethod CartridgeChangeMethod = Tavrin::CartridgeChangeMethod::ChangeCartridgeMesh;
    bool ChangeCartridgeWhileFiring = false;
    float ChangeCartridgeDelay = 0;
    ObjectTemplate CartridgeTemplate;  // an object with a CartridgeObject
    bool FakeExtraCartridges = false;
    std::vector<eng::Vector3> BulletOffsets;  // one per round, at the matching bullet bone
    eng::Vector3 BulletsRotation{0};
    float CassingDelay = 0.5f;
    float CartridgeDelay = 1;
    float DisableAllCartridgesDelay = 0.6f;
    static void Describe(eng::TypeBuilder<CartridgeCorrector>& d);
};

}  // namespace Tavrin
