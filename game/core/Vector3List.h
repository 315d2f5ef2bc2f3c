/*
 * Names a reorderable list of 3D vectors, held by value.
 */
#pragma once
#include "engine/math/Math.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class Vector3List : public ReorderableList<eng::Vector3> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
