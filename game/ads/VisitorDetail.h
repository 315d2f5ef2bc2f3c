#pragma once
#include <string>

// Where the server thinks the player is; kept, read by nothing.
struct VisitorDetail {
    std::string ipAddress, countryCode, country, city, whole;
};
