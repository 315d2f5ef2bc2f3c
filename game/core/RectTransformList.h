/*
 * List of UI rectangle references; copying the list copies references, not the rectangles.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class RectTransformList : public ReorderableList<eng::Ref<eng::UiRect>> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
