#pragma once
#include "engine/core/Component.h"

namespace eng {

template <class T>
class TypeBuilder;

// Overrides the size a layout group gives this object; a negative value means "no opinion".
class LayoutElement : public Component {
public:
    static void Describe(TypeBuilder<LayoutElement>& d);

    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace eng
