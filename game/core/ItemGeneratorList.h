#pragma once
#include "game/core/ReorderableList.h"

namespace Tavrin {

struct ItemGenerator;  // starting-item generator record (items)

class ItemGeneratorList : public ReorderableList<ItemGenerator> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
