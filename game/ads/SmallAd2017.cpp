/*
 * Fills the small picture owned by the ads handler and swaps the game it advertises on closing.
 * SetPics supplies the first picture and address and notes how many games are listed. Close then
 * draws a random index and passes that game's picture and address to Put, which changes the
 * picture, its tap target and m_Url together.
 */
#include "game/ads/SmallAd2017.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LinkOpener.h"
#include "engine/ui/Image.h"
#include "game/ads/JAdsHandler.h"
#include "game/ads/JMoreGameList.h"

void SmallAd2017::OnCreate() {
    instance = eng::Ref<SmallAd2017>(this);
}

void SmallAd2017::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void SmallAd2017::OpenUrl(const std::string& url) {
    eng::LinkOpener::Open(url);
}

void SmallAd2017::Put(std::shared_ptr<eng::Sprite> sprite, const std::string& url) {
    m_Url = url;
    if (JAdsHandler* h = JAdsHandler::instance.get())
        if (eng::Image* pic = h->smallAdPic.get()) {
            pic->sprite = std::move(sprite);
            pic->color = eng::Color::White();
            JAdsHandler::SetTap(pic, url);
        }
}

void SmallAd2017::SetPics(std::shared_ptr<eng::Sprite> newSprite, const std::string& urlToOpen) {
    // Read before the move below, which leaves newSprite null.
    const bool exists = newSprite != nullptr;
    Put(std::move(newSprite), urlToOpen);
    if (const JMoreGameList* list = JMoreGameList::instance.get())
        currentMoreGameCount = static_cast<int>(list->UnInstalledList.size());
    if (exists) canShow = true;
}

void SmallAd2017::Close() {
    if (!canShow || currentMoreGameCount <= 0) return;
    const JMoreGameList* list = JMoreGameList::instance.get();
    if (!list) return;
    const int i = eng::Random::Range(0, currentMoreGameCount);
    // The count dates from SetPics and one index serves both lists, so it is checked against their
    // present sizes. A missing picture leaves the current advert in place.
    if (i < 0 || static_cast<size_t>(i) >= list->moreGameSprite.size() || !list->moreGameSprite[i] ||
        static_cast<size_t>(i) >= list->UnInstalledList.size())
        return;
    Put(list->moreGameSprite[i], list->UnInstalledList[i].marketUrl);
}

ENG_REGISTER_TYPE(SmallAd2017, "SmallAd2017");
