#pragma once
#include "tools/common/Rng.h"

namespace picgen {
using tools::Rng;
}  // namespace picgen
