#pragma once
#include <string>

// One of the maker's games as the ads document names it.
struct MoreGameDetail {
    std::string comId;
    std::string appId;
    std::string url;
    std::string extraImageName;
    bool showAds = false;
};
