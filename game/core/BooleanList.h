/*
 * Gives a list of flags its own type name, with ReorderableList's constructors.
 */
#pragma once
#include "game/core/ReorderableList.h"

namespace Tavrin {

class BooleanList : public ReorderableList<bool> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
