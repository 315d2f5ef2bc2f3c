/*
 * Names a reorderable list of 2D vectors, held by value.
 */
#pragma once
#include "engine/math/Math.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class Vector2List : public ReorderableList<eng::Vector2> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
