#pragma once
#include "game/core/ReorderableList.h"

namespace Tavrin {

struct ItemDescription;  // one description text of an item (items)

class ItemDescriptionList : public ReorderableList<ItemDescription> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
