#pragma once
#include "game/world/TriggerSound.h"

// The same volume, which first plays its object's own animation.
class TriggerAnimSound : public TriggerSound {
public:
    static void Describe(eng::TypeBuilder<TriggerAnimSound>& d);

    void OnTriggerEnter(eng::Collider& other) override;
};
