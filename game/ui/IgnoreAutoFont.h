#pragma once
#include "engine/core/Component.h"

namespace Tavrin::UserInterface {

// Marks a text that keeps its own font when the interface's font is applied to the rest.
class IgnoreAutoFont : public eng::Component {};

}  // namespace Tavrin::UserInterface
