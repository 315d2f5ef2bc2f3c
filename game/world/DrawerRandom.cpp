/*
 * Places a drawer at a randomly drawn marker when it starts, then answers calls to open it and to
 * take the axe from it. The placement moves this object's own transform, while the opening drives
 * a separately linked animator. A missing link is logged and the step is left out.
 */
#include "game/world/DrawerRandom.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/PropSound.h"

void DrawerRandom::Describe(eng::TypeBuilder<DrawerRandom>& d) {
    d.Field("possibleRandomPositions", &DrawerRandom::possibleRandomPositions);
    d.Field("possibleRandomNum", &DrawerRandom::possibleRandomNum);
    d.Field("drawer", &DrawerRandom::drawer);
    d.Field("axe", &DrawerRandom::axe);
    d.Method("OpenDrawer", &DrawerRandom::OpenDrawer);
    d.Method("CollectAxe", &DrawerRandom::CollectAxe);
}

void DrawerRandom::OnStart() {
    const int count = static_cast<int>(possibleRandomPositions.size());
    // The result indexes the list below without a range check, so this relies on Range leaving out
    // its upper bound: 3 markers must give 0 to 2. Any value authored in the field is overwritten.
    possibleRandomNum = eng::Random::Range(0, count);
    if (count == 0) {
        eng::Log::Warning("DrawerRandom on {}: no possibleRandomPositions, the drawer stays where it was put",
                          gameObject().Path());
        return;
    }
    const eng::Transform* marker = possibleRandomPositions[static_cast<size_t>(possibleRandomNum)].get();
    // A missing marker is not drawn again; the drawer then keeps its authored place even if other
    // markers are valid.
    if (!marker) {
        eng::Log::Warning(
            "DrawerRandom on {}: possibleRandomPositions[{}] is missing, the drawer stays where it was put",
            gameObject().Path(), possibleRandomNum);
        return;
    }
    transform().SetPosition(marker->Position());
    transform().SetRotation(marker->Rotation());
}

void DrawerRandom::OpenDrawer() {
    if (eng::Animator* animator = drawer.get()) {
        animator->SetTrigger("open");
        PropSound::PlayOpen(&animator->gameObject());
    } else
        eng::Log::Warning("DrawerRandom on {}: no drawer animator, the drawer does not open",
                          gameObject().Path());
}

void DrawerRandom::CollectAxe() {
    eng::GameObject* object = axe.get();
    if (!object) {
        eng::Log::Warning("DrawerRandom on {}: no axe linked, there is nothing to collect",
                          gameObject().Path());
        return;
    }
    // The axe is deactivated and not destroyed, so the link stays usable.
    object->SetActive(false);
    eng::Log::Info("Collected Axe");
}

ENG_REGISTER_TYPE(DrawerRandom, "DrawerRandom");
