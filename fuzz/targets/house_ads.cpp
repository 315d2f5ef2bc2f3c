// The house adverts built from an ads document: the more-games list, its tiles, the exit pages, the
// big advert and the small banner, with the picture names checked. No picture is fetched: the image
// server's address is not a real one, so only the names and the screens' bookkeeping run.
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/BigAd2017.h"
#include "game/ads/HouseAdPicture.h"
#include "game/ads/JAdsHandler.h"
#include "game/ads/JMoreGameList.h"
#include "game/ads/SmallAd2017.h"
#include "support/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Get();
    {
        eng::Engine engine;
        auto& o = eng::CreateObject("Ads");
        auto& helper = o.AddComponent<AdsDataHelper>();
        auto& handler = o.AddComponent<JAdsHandler>();
        auto& list = o.AddComponent<JMoreGameList>();
        auto& big = o.AddComponent<BigAd2017>();
        auto& small = o.AddComponent<SmallAd2017>();
        helper.Initialize(std::string_view(reinterpret_cast<const char*>(data), size), "1.0");
        for (const MoreGameDetail* g : {&helper.exitGame, &helper.featureGame, &helper.bigAdGame})
            HouseAdPicture::Address("https://img.invalid/imgads/", g->appId, g->extraImageName, ".jpg");
        for (const MoreGameDetail& g : helper.moreGameList)
            HouseAdPicture::Address("https://img.invalid/imgads/", g.appId, g.extraImageName, ".jpg");
        list.Initialize();
        big.Initialize();
        list.isFeatureGameAlreadyInsatll = list.isExitGameAlreadyInsatll = size % 2 == 1;
        for (int i = 0; i < 30; ++i) engine.Step(0.1f);  // past the list's wait
        handler.ShowMoreGame();
        handler.ShowExitPage();
        handler.ShowExitPage2();
        handler.ShowCBigAds();
        handler.ShowNewsAds();
        handler.ShowCBannerAds();
        small.Close();
        handler.HideAll();
        engine.Step(0.1f);
    }
    return 0;
}
