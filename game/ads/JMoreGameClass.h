#pragma once
#include <string>

// One advertised game as the house-ad screens keep it.
struct JMoreGameClass {
    std::string marketUrl;
    std::string gameId;
    std::string comId;
    std::string appExtraImageName;
};
