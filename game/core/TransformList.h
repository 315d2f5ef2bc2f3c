/*
 * Names a reorderable list of transform references, which read as empty once their transform is
 * destroyed.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class TransformList : public ReorderableList<eng::Ref<eng::Transform>> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
