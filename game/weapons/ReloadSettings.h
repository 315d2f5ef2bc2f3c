/*
 * Plain timing data for a reload, with a Describe that registers the fields by name; a fresh value
 * means one step of zero length.
 */
#pragma once
#include <cstdint>

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// How a magazine is filled: all at once at the end of one step, or one round per step.
struct ReloadSettings {
    enum class Type : std::int32_t { Once = 0, Progressive = 1 };

    // Once is the fallback when nothing else is set, with both animation speeds at 1.
    Type ReloadType = Type::Once;
    float ReloadStartDuration = 0;
    float ReloadDuration = 0;
    float ReloadEndDuration = 0;
    bool HasEmptyReload = false;
    float EmptyReloadDuration = 0;
    bool ProgressiveEmptyReload = false;
    float ReloadAnimationSpeed = 1;
    float EmptyReloadAnimationSpeed = 1;

    // The names here are the keys the registry knows the fields by, so a new field needs its own
    // line and a renamed key no longer matches data written under the old one.
    static void Describe(eng::TypeBuilder<ReloadSettings>& d) {
        d.Field("ReloadType", &ReloadSettings::ReloadType);
        d.Field("ReloadStartDuration", &ReloadSettings::ReloadStartDuration);
        d.Field("ReloadDuration", &ReloadSettings::ReloadDuration);
        d.Field("ReloadEndDuration", &ReloadSettings::ReloadEndDuration);
        d.Field("HasEmptyReload", &ReloadSettings::HasEmptyReload);
        d.Field("EmptyReloadDuration", &ReloadSettings::EmptyReloadDuration);
        d.Field("ProgressiveEmptyReload", &ReloadSettings::ProgressiveEmptyReload);
        d.Field("ReloadAnimationSpeed", &ReloadSettings::ReloadAnimationSpeed);
        d.Field("EmptyReloadAnimationSpeed", &ReloadSettings::EmptyReloadAnimationSpeed);
    }
};

}  // namespace Tavrin
