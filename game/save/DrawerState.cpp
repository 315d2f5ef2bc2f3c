/*
 * Saves the open flags of the chests of drawers and sets both flag and animation from them on
 * resume. Chests carry no name in the save: Capture(), Check() and Apply() use the same search,
 * and the place in its result pairs a chest with its entry, so the level must give the same order
 * each time.
 */
#include "game/save/DrawerState.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/world/ChestOfDrwers.h"

namespace Tavrin {

using nlohmann::json;

namespace {

// Each drawer slides on a layer of its own, in drawer order.
bool ChestOfDrwers::*const kDrawers[] = {&ChestOfDrwers::door1Open, &ChestOfDrwers::door2Open,
                                         &ChestOfDrwers::door3Open};

}  // namespace

void DrawerState::Capture(json& save) {
    json chests = json::array();
    for (ChestOfDrwers* c : eng::FindAll<ChestOfDrwers>(true)) {
        json flags = json::array();
        for (auto drawer : kDrawers) flags.push_back(c->*drawer);
        chests.push_back(std::move(flags));
    }
    save["drawers"] = std::move(chests);
}

bool DrawerState::Check(const json& save, std::string& why) {
    const json& chests = save.value("drawers", json());
    // Apply() takes one entry for each chest it finds, so a shorter list would leave it reading
    // past the end.
    if (!chests.is_array() || chests.size() != eng::FindAll<ChestOfDrwers>(true).size())
        return why = "the chests of drawers do not match the level's", false;
    for (const auto& flags : chests) {
        if (!flags.is_array() || flags.size() != std::size(kDrawers))
            return why = "a chest of drawers' entry is damaged", false;
        for (const auto& f : flags)
            if (!f.is_boolean()) return why = "a chest of drawers' entry is damaged", false;
    }
    return true;
}

void DrawerState::Apply(const json& save) {
    const auto chests = eng::FindAll<ChestOfDrwers>(true);
    for (size_t i = 0; i < chests.size(); ++i) {
        ChestOfDrwers& chest = *chests[i];
        eng::Animator* animator = chest.anim.get();
        // The chest's own object is asked when no animator is assigned.
        if (!animator) animator = chest.gameObject().GetComponent<eng::Animator>();
        for (size_t d = 0; d < std::size(kDrawers); ++d) {
            const bool open = save["drawers"][i][d].get<bool>();
            chest.*kDrawers[d] = open;
            // Shut drawers are played too, so that flag and animation agree for each one. The
            // second drawer has d = 1 and so plays on layer 1.
            if (animator) animator->Play(open ? "Opened" : "Closed", static_cast<int>(d), 0);
        }
    }
}

}  // namespace Tavrin
