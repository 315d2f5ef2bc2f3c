#pragma once
#include "game/core/ProbabilityList.h"
#include "game/items/ObjectTemplate.h"

namespace Tavrin {

// Weighted pick-up templates (weights in percent): the loot of destructible props.
class ItemPickupRandomList : public ProbabilityList<ObjectTemplate> {
public:
    static void Describe(eng::TypeBuilder<ItemPickupRandomList>& d) {
        d.Field("m_Items", &ItemPickupRandomList::m_Items);
        d.Field("m_Probabilities", &ItemPickupRandomList::m_Probabilities);
    }
};

}  // namespace Tavrin
