#pragma once
#include <string>
#include <vector>

// Versions of the game that show no adverts at all.
struct VersionToDisable {
    std::vector<std::string> ver;
};
