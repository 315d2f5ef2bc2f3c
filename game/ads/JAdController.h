#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The ad mediator: shows what the ads configuration assigns to a page of the game. Game code reaches
// it only through JAllCalls; with no mediator running, instance is empty and no advert is shown.
class JAdController : public eng::Component {
public:
    static inline eng::Ref<JAdController> instance;

    // After a random wait between xval and yval seconds, shows what the page `at` (a page name) gets.
    virtual void ShowAd(std::string_view at, float xval, float yval) = 0;
};
