/*
 * Names a reorderable list of strings, keeping the base class's constructors.
 */
#pragma once
#include <string>

#include "game/core/ReorderableList.h"

namespace Tavrin {

class StringList : public ReorderableList<std::string> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
