/*
 * List of quaternions; Remove and IndexOf match by the element's ==.
 */
#pragma once
#include "engine/math/Math.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class QuaternionList : public ReorderableList<eng::Quaternion> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
