#pragma once
#include "tools/common/Rng.h"

namespace soundgen {
using tools::Rng;
}  // namespace soundgen
