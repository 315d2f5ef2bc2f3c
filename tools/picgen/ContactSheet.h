#pragma once
#include <vector>

#include "Picture.h"

namespace picgen {

// All pictures on one dark page, each fitted into a square cell over a faint checker so that
// both the transparent parts and the outlines show as they would over the game.
class ContactSheet {
public:
    // `zoom` enlarges every cell and picture by a whole factor, to look at edges closely.
    static Picture Compose(const std::vector<Picture>& pictures, int columns = 10, int zoom = 1);
};

}  // namespace picgen
