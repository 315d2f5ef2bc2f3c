/*
 * Describes an item's ammunition as plain data: whether use needs it, which inventory item
 * supplies it, and the magazine and storage sizes. Both structs register their fields by name.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

struct AmmoSettings {
    std::string AmmoItem;  // inventory item name of the rounds
    std::int32_t MagazineSize = 0;
    std::int32_t StorageSize = 0;  // most rounds reported in storage

    static void Describe(eng::TypeBuilder<AmmoSettings>& d) {
        d.Field("AmmoItem", &AmmoSettings::AmmoItem);
        d.Field("MagazineSize", &AmmoSettings::MagazineSize);
        d.Field("StorageSize", &AmmoSettings::StorageSize);
    }
};

// By default no ammunition is needed, the item name is empty and both sizes are 0.
struct AmmoSettingsModule {
    bool NeedAmmoToUse = false;
    AmmoSettings Settings;

    static void Describe(eng::TypeBuilder<AmmoSettingsModule>& d) {
        d.Field("NeedAmmoToUse", &AmmoSettingsModule::NeedAmmoToUse);
        d.Field("Settings", &AmmoSettingsModule::Settings);
    }
};

}  // namespace Tavrin
