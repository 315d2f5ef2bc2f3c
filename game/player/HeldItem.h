#pragma once

namespace Tavrin {

class Player;

// What the player's input and vitals need to know of the wielded item; with nothing wielded every
// answer is the neutral one.
class HeldItem {
public:
    static bool Any(const Player& player);
    // Stamina needed and spent per use; 0 when nothing is wielded.
    static float StaminaTakePerUse(const Player& player);
    // Whether a refused use press is retried for a moment.
    static bool UseClickBuffer(const Player& player);
    static int RoundsInMagazine(const Player& player);
};

}  // namespace Tavrin
