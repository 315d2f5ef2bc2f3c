#pragma once
#include "engine/core/Ref.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class PoolableObject;  // marker of a pooled copy (world)

class PooledObjectList : public ReorderableList<eng::Ref<PoolableObject>> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
