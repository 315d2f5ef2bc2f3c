/*
 * Fills the house-ad screens with pictures and links of other games. Initialize() copies the
 * feature game, the exit game and the list from AdsDataHelper, then starts one routine for each.
 * The picture routines load a sprite and leave it in m_Feature or m_Exit; ListRoutine() loads the
 * tile pictures, may replace the feature or exit game, and finally hands sprites and tap links to
 * JAdsHandler and SmallAd2017. Screen objects are looked up when needed and skipped when absent.
 */
#include "game/ads/JMoreGameList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/HouseAdPicture.h"
#include "game/ads/JAdController.h"
#include "game/ads/JAdsHandler.h"
#include "game/ads/SmallAd2017.h"

namespace {
JMoreGameClass FromDetail(const MoreGameDetail& d) {
    // Values follow the member order of JMoreGameClass, so the detail's appId becomes gameId, the
    // name used in picture addresses.
    return {d.url, d.appId, d.comId, d.extraImageName};
}
}  // namespace

void JMoreGameList::Describe(eng::TypeBuilder<JMoreGameList>& d) {
    d.Field("isFeatureGameAlreadyInsatll", &JMoreGameList::isFeatureGameAlreadyInsatll);
    d.Field("isExitGameAlreadyInsatll", &JMoreGameList::isExitGameAlreadyInsatll);
}

void JMoreGameList::OnCreate() {
    instance = eng::Ref<JMoreGameList>(this);
}

void JMoreGameList::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void JMoreGameList::OpenUrl(const std::string& url) {
    eng::LinkOpener::Open(url);
}

void JMoreGameList::Initialize() {
    const AdsDataHelper* h = AdsDataHelper::instance.get();
    if (!h) return;
    // Set before any routine starts, because all three build their picture addresses from it.
    if (const JAdController* c = JAdController::instance.get()) images_Link = c->imagePathUrl;
    fetchedFeatureGame = FromDetail(h->featureGame);
    StartRoutine(FeaturePic());
    fetchedExitGame = FromDetail(h->exitGame);
    StartRoutine(ExitPic());
    noOfMoreGames = static_cast<int>(h->moreGameList.size());
    fetchedList.clear();
    // Entry 0 is left out: a list of 5 gives fetchedList 4 games, and a list of 1 gives none.
    if (noOfMoreGames > 1)
        for (size_t i = 1; i < h->moreGameList.size(); ++i)
            fetchedList.push_back(FromDetail(h->moreGameList[i]));
    UnInstalledList = fetchedList;
    StartRoutine(ListRoutine());
}

void JMoreGameList::StarCheckingUnInStallGames() {
    // Starts again from the full fetched list and repeats the loading and filling of the tiles.
    UnInstalledList = fetchedList;
    StartRoutine(ListRoutine());
}

eng::Routine JMoreGameList::FeaturePic() {
    featureMarketUrl = fetchedFeatureGame.marketUrl;
    const auto& g = fetchedFeatureGame;
    auto load =
        HouseAdPicture::Fetch(HouseAdPicture::Address(images_Link, g.gameId, "", "feature.jpg"),
                              HouseAdPicture::Address(images_Link, g.gameId, g.appExtraImageName, ".jpg"));
    while (!load->done) co_await eng::NextFrame{};
    // A failed fetch leaves the earlier sprite and the image on screen untouched.
    if (load->sprite) {
        m_Feature = load->sprite;
        if (JAdsHandler* a = JAdsHandler::instance.get())
            if (eng::Image* img = a->featureSprite.get()) img->sprite = load->sprite;
    }
}

eng::Routine JMoreGameList::ExitPic() {
    exitMarketUrl = fetchedExitGame.marketUrl;
    const auto& g = fetchedExitGame;
    auto load =
        HouseAdPicture::Fetch(HouseAdPicture::Address(images_Link, g.gameId, "", "exitpic.jpg"),
                              HouseAdPicture::Address(images_Link, g.gameId, g.appExtraImageName, ".jpg"));
    while (!load->done) co_await eng::NextFrame{};
    if (load->sprite) {
        m_Exit = load->sprite;
        if (JAdsHandler* a = JAdsHandler::instance.get())
            if (eng::Image* img = a->exitSprite.get()) {
                img->sprite = load->sprite;
                // White is the neutral tint, so the picture appears in its own colours.
                img->color = eng::Color::White();
            }
    }
}

eng::Routine JMoreGameList::ListRoutine() {
    co_await eng::WaitSeconds{2};
    // Only as many games as there are tiles: the document's list may be any length.
    const size_t shown = std::min(UnInstalledList.size(), static_cast<size_t>(JAdsHandler::kMoreGameTiles));
    // Sprites are gathered first and applied together further down. Each slot matches the same
    // index in UnInstalledList, and a failed fetch leaves its slot null.
    std::vector<std::shared_ptr<eng::Sprite>> tiles(shown);
    for (size_t i = 0; i < shown; ++i) {
        const auto& g = UnInstalledList[i];
        auto load = HouseAdPicture::Fetch(
            HouseAdPicture::Address(images_Link, g.gameId, g.appExtraImageName, ".jpg"));
        while (!load->done) co_await eng::NextFrame{};
        tiles[i] = load->sprite;
    }
    co_await eng::NextFrame{};
    // If the feature game is marked as installed, the first listed game takes its place.
    // FeaturePic() is awaited so that its picture and link are settled before the taps are set
    // below.
    if (isFeatureGameAlreadyInsatll && !UnInstalledList.empty()) {
        fetchedFeatureGame = UnInstalledList[0];
        co_await FeaturePic();
    }
    // The exit screen takes the second game, since the first may have gone to the feature slot;
    // that is why at least two are needed.
    if (isExitGameAlreadyInsatll && UnInstalledList.size() > 1) {
        fetchedExitGame = UnInstalledList[1];
        co_await ExitPic();
        co_await eng::NextFrame{};
    } else {
        co_await eng::NextFrame{};
    }

    JAdsHandler* handler = JAdsHandler::instance.get();
    // Tests the stored sprite, which may come from the routine Initialize() started or from the
    // replacement above. The tap link is attached only here, not when the picture first appears.
    if (m_Feature) {
        isFeaturePicReady = true;
        if (handler) JAdsHandler::SetTap(handler->featureSprite.get(), featureMarketUrl);
    }
    if (m_Exit) {
        isExitPicReady = true;
        if (handler) JAdsHandler::SetTap(handler->exitSprite.get(), exitMarketUrl);
    }

    // Sized to the whole list, not just the shown part: with 10 games and 6 shown, the last four
    // entries stay null.
    moreGameSprite.assign(UnInstalledList.size(), nullptr);
    for (size_t i = 0; i < shown; ++i) {
        // A game without a picture is skipped but keeps its position: if tile 1 fails, game 2
        // still goes to tile 2 and tile 1 is left as it was.
        if (!tiles[i]) continue;
        const JMoreGameClass& g = UnInstalledList[i];
        moreGameSprite[i] = tiles[i];
        if (i == 0)
            if (SmallAd2017* s = SmallAd2017::instance.get()) s->SetPics(tiles[i], g.marketUrl);
        // The exit screen has its own tile limit, checked separately because shown is bounded only
        // by kMoreGameTiles.
        if (handler && i < static_cast<size_t>(JAdsHandler::kExitTiles)) {
            if (eng::Image* pic = handler->exitPics[i].get()) {
                pic->gameObject().SetActive(true);
                pic->sprite = tiles[i];
                pic->color = eng::Color::White();
                JAdsHandler::SetTap(pic, g.marketUrl);
            }
            if (eng::Button* download = handler->downloadPics[i].get()) {
                download->gameObject().SetActive(true);
                JAdsHandler::SetTap(download, g.marketUrl);
            }
        }
        if (handler)
            if (eng::Image* tile = handler->moreGameIcons[i].get()) {
                tile->sprite = tiles[i];
                tile->color = eng::Color::White();
                tile->gameObject().SetActive(true);
                JAdsHandler::SetTap(tile, g.marketUrl);
                if (eng::Text* name = handler->moreGameNames[i].get()) name->text = g.gameId;
            }
        // Set once any tile picture has loaded, even when there is no handler to display it.
        isMoreGameReady = true;
    }
    // Comes last, after the loop has activated the tiles that received a picture.
    if (handler) handler->ArrangeTiles();
}

ENG_REGISTER_TYPE(JMoreGameList, "JMoreGameList");
