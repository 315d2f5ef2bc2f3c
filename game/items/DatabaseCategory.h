#pragma once

namespace Tavrin {

// Marks a text field as naming a catalogue category so that authoring tools can offer the catalogue's
// names; it carries no data and does nothing at run time.
struct DatabaseCategory {};

}  // namespace Tavrin
