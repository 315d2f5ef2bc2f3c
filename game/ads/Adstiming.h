#pragma once
#include <string>

// Seconds between adverts and the first network of each chain.
struct Adstiming {
    int interstitial = 0;
    int video = 0;
    std::string priorityInt;
    std::string priorityVideo;
    std::string priorityReward;
};
