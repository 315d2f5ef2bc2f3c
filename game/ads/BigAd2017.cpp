/*
 * Fills the full-screen house advert and the news picture with one game's artwork. Initialize
 * takes the game from the parsed ads document, while CallBackFinishWork swaps in the first entry
 * of the more-games list. Both leave the game in UnInstalledList and start LoadPictures, which
 * waits over several frames for the download and then hands picture and link to JAdsHandler. The
 * document has to be parsed before Initialize runs, since it copies the fields as they stand.
 */
#include "game/ads/BigAd2017.h"

#include "engine/core/TypeRegistry.h"
#include "engine/net/LinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/HouseAdPicture.h"
#include "game/ads/JAdController.h"
#include "game/ads/JAdsHandler.h"
#include "game/ads/JMoreGameList.h"

void BigAd2017::Describe(eng::TypeBuilder<BigAd2017>& d) {
    d.Field("canclickable", &BigAd2017::canclickable);
    d.Field("playMod", &BigAd2017::playMod);
}

void BigAd2017::OnCreate() {
    instance = eng::Ref<BigAd2017>(this);
}

void BigAd2017::OnDestroy() {
    // Cleared only while it still refers to this object, so destroying an older instance does not
    // unhook a newer one.
    if (instance.get() == this) instance = {};
}

void BigAd2017::OpenUrl(const std::string& url) {
    eng::LinkOpener::Open(url);
}

void BigAd2017::Initialize() {
    const AdsDataHelper* h = AdsDataHelper::instance.get();
    if (!h) return;
    // One big advert comes from the document, so the 6 set in the header is overwritten and the
    // loop below runs once.
    maxCount = 1;
    fetchedList.clear();
    for (int i = 0; i < maxCount; ++i)
        fetchedList.push_back(
            {h->bigAdGame.url, h->bigAdGame.appId, h->bigAdGame.comId, h->bigAdGame.extraImageName});
    UnInstalledList = fetchedList;
    StartRoutine(LoadPictures());
}

eng::Routine BigAd2017::LoadPictures() {
    const JAdController* c = JAdController::instance.get();
    const std::string base = c ? c->imagePathUrl : std::string();
    std::shared_ptr<eng::Sprite> picture;
    for (const JMoreGameClass& g : UnInstalledList) {
        // With playMod "H" and game id "abc" the first address ends in "abcBigAdV1H.jpg"; the
        // second, tried if that one fails, ends in "abc.jpg".
        auto load =
            HouseAdPicture::Fetch(HouseAdPicture::Address(base, g.gameId, "BigAdV1" + playMod, ".jpg"),
                                  HouseAdPicture::Address(base, g.gameId, "", ".jpg"));
        while (!load->done) co_await eng::NextFrame{};
        if (load->sprite) picture = load->sprite;
    }
    canShow = false;
    JAdsHandler* handler = JAdsHandler::instance.get();
    const std::string url = UnInstalledList.empty() ? std::string() : UnInstalledList.front().marketUrl;
    if (handler && picture) {
        for (auto* img : {handler->bigAdPic.get(), handler->newsAdPic.get()})
            if (img) {
                img->sprite = picture;
                img->color = eng::Color::White();
                JAdsHandler::SetTap(img, url);
            }
        JAdsHandler::SetTap(handler->checkNowNewsButton.get(), url);
    }
    // After a failed download canShow is false, while the handler's images and taps keep what they
    // had.
    canShow = picture != nullptr;
}

void BigAd2017::ShowBigAd() {
    currentUrlNo = 0;
    if (JAdsHandler* handler = JAdsHandler::instance.get())
        handler->closeUrl = UnInstalledList.empty() ? std::string() : UnInstalledList.front().marketUrl;
}

void BigAd2017::OnClickAble() {
    if (canclickable && noOfClickDone == 0) noOfClickDone = 1;
}

void BigAd2017::CallBackFinishWork() {
    const JMoreGameList* list = JMoreGameList::instance.get();
    // An empty list keeps the current game and its picture.
    if (!list || list->UnInstalledList.empty()) return;
    UnInstalledList = {list->UnInstalledList.front()};
    StartRoutine(LoadPictures());
}

ENG_REGISTER_TYPE(BigAd2017, "BigAd2017");
