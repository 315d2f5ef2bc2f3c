// The ads document as the server (or anyone between) might send it: parsed, then every page of the
// game asked for its advert, so that whatever the document says reaches the mediator's decisions.
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/AdsPages.h"
#include "game/ads/JAdController.h"
#include "support/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Get();
    {
        eng::Engine engine;
        auto& o = eng::CreateObject("Ads");
        auto& helper = o.AddComponent<AdsDataHelper>();
        auto& controller = o.AddComponent<JAdController>();
        helper.Initialize(std::string_view(reinterpret_cast<const char*>(data), size), "1.0");
        for (std::string_view page : AdsPages::kOrder) controller.ShowAd(page);
        controller.ShowAd("Null");
        controller.ShowDirectAds();
        controller.ShowRewardedVideo();
        controller.ShowBanner();
    }
    JAdController::IsAdsdisable = false;
    return 0;
}
