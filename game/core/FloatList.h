/*
 * List of floats; scene files hold it as a plain array.
 */
#pragma once
#include "game/core/ReorderableList.h"

namespace Tavrin {

class FloatList : public ReorderableList<float> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
