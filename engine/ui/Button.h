#pragma once
#include "engine/ui/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace eng {

// Calls onClick when pressed and released over it with the primary button, while interactable.
class Button : public Selectable {
public:
    static void Describe(TypeBuilder<Button>& d);

    SceneEvent<> onClick;

    // What a click does (the console and scripted runs press buttons this way too).
    void Press();

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace eng
