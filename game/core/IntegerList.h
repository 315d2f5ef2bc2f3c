/*
 * List of 32-bit integers; behaviour comes from the base.
 */
#pragma once
#include <cstdint>

#include "game/core/ReorderableList.h"

namespace Tavrin {

// IntegerList(3) is empty with room reserved; IntegerList{3} holds one element.
class IntegerList : public ReorderableList<std::int32_t> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
