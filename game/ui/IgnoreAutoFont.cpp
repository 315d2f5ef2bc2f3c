/*
 * Registers a marker component that adds no fields or behaviour.
 */
#include "game/ui/IgnoreAutoFont.h"

#include "engine/core/TypeRegistry.h"

ENG_REGISTER_TYPE(Tavrin::UserInterface::IgnoreAutoFont, "Tavrin::UserInterface::IgnoreAutoFont");
