#pragma once
#include <filesystem>

namespace eng {

// Where the game keeps what it writes for the player (the settings store, for one).
class DataDirectory {
public:
    // $GLOAMWICK_DATA_DIR if set, else $XDG_DATA_HOME/gloamwick, else ~/.local/share/gloamwick.
    // Read afresh on every call so that tests can point it elsewhere. Empty when nothing says where
    // home is.
    static std::filesystem::path Path();
};

}  // namespace eng
