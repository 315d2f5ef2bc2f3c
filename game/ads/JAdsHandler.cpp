/*
 * Builds a canvas of full-screen advert pages in code and switches between them. Build creates the
 * pages inactive and stores references to the pictures, labels and buttons that other components
 * fill. The public show methods check that their advert data is ready, then go through Show, which
 * turns everything off before turning one page and the canvas on. HideAll is the way back for most
 * Close buttons. Tap targets start without an action and get one through SetTap.
 */
#include "game/ads/JAdsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LinkOpener.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdCanvasBuilder.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/BigAd2017.h"
#include "game/ads/JAds.h"
#include "game/ads/JAllCalls.h"
#include "game/ads/JMoreGameList.h"
#include "game/ads/SmallAd2017.h"

namespace {

using eng::Color;
using eng::Vector2;

const Color kBackdrop(0.03f, 0.03f, 0.04f, 0.94f);
const Color kPictureWaiting(0.16f, 0.15f, 0.14f, 1);

// Anchors from 0 to 1 stretch the page over the whole canvas. It starts inactive, and stays so
// until Show turns it on. Without a backdrop the page has no image of its own, so what lies behind
// stays visible.
eng::GameObject& Screen(eng::GameObject& canvas, const std::string& name, bool backdrop = true) {
    auto& r = AdCanvasBuilder::Rect(canvas, name, {0, 0}, {1, 1});
    if (backdrop) r.gameObject().AddComponent<eng::Image>().color = kBackdrop;
    r.gameObject().SetActive(false);
    return r.gameObject();
}

// A picture that opens its game's store page when tapped.
eng::Image& TappablePicture(eng::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                            Vector2 position = {0, 0}) {
    // The same anchor serves as minimum and maximum, so size is the real size and position is an
    // offset from that point. The button added below has no action until SetTap gives it one.
    auto& r = AdCanvasBuilder::Rect(parent, name, anchor, anchor, size, position);
    auto& img = r.gameObject().AddComponent<eng::Image>();
    img.color = kPictureWaiting;
    img.preserveAspect = true;
    r.gameObject().AddComponent<eng::Button>();
    return img;
}

eng::Text& Title(eng::GameObject& screen, const std::string& text) {
    auto& t = AdCanvasBuilder::Label(screen, "Title", {0, 0.86f}, {1, 0.97f}, text, 40);
    t.color = Color(0.93f, 0.86f, 0.7f, 1);
    return t;
}

}  // namespace

void JAdsHandler::Describe(eng::TypeBuilder<JAdsHandler>& d) {
    d.Field("closeUrl", &JAdsHandler::closeUrl);
    d.Method("ShowMoreGame", &JAdsHandler::ShowMoreGame);
    d.Method("ShowExitPage", &JAdsHandler::ShowExitPage);
    d.Method("ShowExitPage2", &JAdsHandler::ShowExitPage2);
    // ShowCBigAds returns a bool, so the lambda drops the result to fit a void signature. The
    // registered name differs from the method's name, so renaming either one does not rename the
    // other.
    d.Method("ShowBigAd", std::function<void(JAdsHandler&)>([](JAdsHandler& h) { h.ShowCBigAds(); }));
    d.Method("ShowNewsAds", &JAdsHandler::ShowNewsAds);
    d.Method("ShowCBannerAds", &JAdsHandler::ShowCBannerAds);
    d.Method("ShowFreeCredit", &JAdsHandler::ShowFreeCredit);
    d.Method("HideAll", &JAdsHandler::HideAll);
}

void JAdsHandler::OnCreate() {
    // The newest component takes over the static reference that the other ad classes look up.
    instance = eng::Ref<JAdsHandler>(this);
    Build();
}

void JAdsHandler::OnDestroy() {
    // Cleared only while it still points here, so destroying an older handler does not unhook a
    // newer one.
    if (instance.get() == this) instance = {};
}

// Runs once, from OnCreate. The button actions capture this, and the canvas is created under this
// component's own object. A page added here also has to join the lists in HideAllToShow, Showing
// and HideAll, which name the pages one by one.
void JAdsHandler::Build() {
    auto& canvas = eng::CreateObject("AdCanvas", &gameObject());
    AdCanvasBuilder::MakeCanvas(canvas, 800);
    canvas_Ads = eng::Ref<eng::GameObject>(&canvas);
    adsParent = eng::Ref<eng::GameObject>(&gameObject());

    // More games: a row of tiles.
    auto& more = Screen(canvas, "MoreGames");
    Title(more, "More games from Duskward");
    auto& row = AdCanvasBuilder::Rect(more, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 330}, {0, 20});
    rectMoreGame = eng::Ref<eng::GameObject>(&row.gameObject());
    for (int i = 0; i < kMoreGameTiles; ++i) {
        // Six tiles 200 apart run from -500 to 500, which centres a full row: tile 0 sits at -500
        // and tile 5 at -500 + 1000 = 500.
        const float x = -500.f + 200.f * static_cast<float>(i);
        auto& tile =
            TappablePicture(row.gameObject(), "Tile" + std::to_string(i), {0.5f, 0.5f}, {180, 180}, {x, 40});
        moreGameIcons[static_cast<size_t>(i)] = eng::Ref<eng::Image>(&tile);
        auto& name = AdCanvasBuilder::Label(row.gameObject(), "Name" + std::to_string(i), {0.5f, 0.5f},
                                            {0.5f, 0.5f}, "", 20);
        // The label was made with both anchors on one point, so it has no width until sizeDelta is
        // set. It shares the tile's x and sits 120 units lower, at -80 against 40.
        name.gameObject().GetComponent<eng::UiRect>()->sizeDelta = {190, 40};
        name.gameObject().GetComponent<eng::UiRect>()->anchoredPosition = {x, -80};
        moreGameNames[static_cast<size_t>(i)] = eng::Ref<eng::Text>(&name);
        // Hidden until a game fills it; ArrangeTiles counts just the active tiles. The name label
        // stays active but is empty.
        tile.gameObject().SetActive(false);
    }
    AdCanvasBuilder::ButtonAt(more, "Close", {1, 1}, {160, 64}, "Close", [this] { HideAll(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {-110, -60};
    AdCanvasBuilder::ButtonAt(more, "Store", {0.5f, 0}, {320, 64}, "All our games",
                              [this] { OpenAppStore(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {0, 90};
    moreGameContent = eng::Ref<eng::GameObject>(&more);

    // Exit page: one big picture of another game.
    auto& exit = Screen(canvas, "ExitPage");
    Title(exit, "Before you go");
    exitSprite = eng::Ref<eng::Image>(&TappablePicture(exit, "Picture", {0.5f, 0.5f}, {720, 405}, {0, 10}));
    AdCanvasBuilder::ButtonAt(exit, "Close", {1, 1}, {160, 64}, "Close", [this] { HideAll(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {-110, -60};
    AdCanvasBuilder::ButtonAt(exit, "Info", {0, 1}, {120, 64}, "Info", [this] { OnShowInfoExitPage(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {90, -60};
    auto& info = AdCanvasBuilder::Label(
        exit, "InfoText", {0.1f, 0.02f}, {0.9f, 0.14f},
        "Adverts for the maker's own games. Tap a picture to open its store page.", 20);
    // The note starts hidden, and the Info button toggles it.
    info.gameObject().SetActive(false);
    exitPageInfoContent = eng::Ref<eng::GameObject>(&info.gameObject());
    exitPage = eng::Ref<eng::GameObject>(&exit);

    // Second exit page: four tiles with download buttons.
    auto& exit2 = Screen(canvas, "ExitPage2");
    Title(exit2, "You may also like");
    for (int i = 0; i < kExitTiles; ++i) {
        // Four tiles 290 apart, centred on the page: -435, -145, 145 and 435.
        const float x = -435.f + 290.f * static_cast<float>(i);
        exitPics[static_cast<size_t>(i)] = eng::Ref<eng::Image>(
            &TappablePicture(exit2, "Tile" + std::to_string(i), {0.5f, 0.5f}, {250, 250}, {x, 50}));
        // The empty action is a placeholder that SetTap replaces. The button keeps the same index
        // as its picture, which ArrangeTiles relies on to move the pair together.
        auto& dl = AdCanvasBuilder::ButtonAt(exit2, "Download" + std::to_string(i), {0.5f, 0.5f}, {200, 60},
                                             "Download", [] {});
        dl.gameObject().GetComponent<eng::UiRect>()->anchoredPosition = {x, -130};
        downloadPics[static_cast<size_t>(i)] = eng::Ref<eng::Button>(&dl);
        exitPics[static_cast<size_t>(i)]->gameObject().SetActive(false);
        dl.gameObject().SetActive(false);
    }
    AdCanvasBuilder::ButtonAt(exit2, "Close", {1, 1}, {160, 64}, "Close", [this] { HideAll(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {-110, -60};
    exitpage2 = eng::Ref<eng::GameObject>(&exit2);

    // Big advert over the whole screen.
    auto& big = Screen(canvas, "BigAd");
    bigAdPic = eng::Ref<eng::Image>(&TappablePicture(big, "Picture", {0.5f, 0.5f}, {1120, 630}));
    // This Close does not go straight to HideAll: OnCloseBigAd may open closeUrl on the first tap
    // and leave the page up.
    AdCanvasBuilder::ButtonAt(big, "Close", {1, 1}, {160, 64}, "Close", [this] { OnCloseBigAd(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {-110, -60};
    bigAd = eng::Ref<eng::GameObject>(&big);

    // Small banner at the bottom left.
    auto& small = Screen(canvas, "SmallAd", false);
    // Anchored to the bottom left corner, so the offset is measured from there whatever the canvas
    // width. The page has no backdrop, so the banner does not cover the game.
    smallAdPic = eng::Ref<eng::Image>(&TappablePicture(small, "Picture", {0, 0}, {340, 96}, {190, 60}));
    AdCanvasBuilder::ButtonAt(small, "Next", {0, 0}, {48, 48}, "x",
                              [] {
                                  // The instance is looked up at the moment of the tap, so the
                                  // banner component may be created after this canvas or be gone
                                  // by then.
                                  if (SmallAd2017* s = SmallAd2017::instance.get()) s->Close();
                              })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {380, 100};
    smallAd = eng::Ref<eng::GameObject>(&small);

    // News: the big picture with a call to action, or a plain note.
    auto& news = Screen(canvas, "NewsAvailable");
    Title(news, "News");
    newsAdPic = eng::Ref<eng::Image>(&TappablePicture(news, "Picture", {0.5f, 0.5f}, {800, 450}, {0, 20}));
    // Built without an action, like the download buttons; SetTap can give it an address later.
    checkNowNewsButton = eng::Ref<eng::Button>(
        &AdCanvasBuilder::ButtonAt(news, "CheckNow", {0.5f, 0}, {240, 64}, "Check now", [] {}));
    checkNowNewsButton->gameObject().GetComponent<eng::UiRect>()->anchoredPosition = {0, 70};
    AdCanvasBuilder::ButtonAt(news, "Close", {1, 1}, {160, 64}, "Close", [this] { HideAll(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {-110, -60};
    newsAdsAvailable = eng::Ref<eng::GameObject>(&news);
    auto& noNews = Screen(canvas, "NewsUnavailable");
    AdCanvasBuilder::Label(noNews, "Text", {0, 0.4f}, {1, 0.6f}, "No news right now.", 32);
    AdCanvasBuilder::ButtonAt(noNews, "Close", {1, 1}, {160, 64}, "Close", [this] { HideAll(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {-110, -60};
    newsAdsUnAvailable = eng::Ref<eng::GameObject>(&noNews);

    // Free credits.
    auto& credit = Screen(canvas, "FreeCredit");
    Title(credit, "Free credits");
    AdCanvasBuilder::ButtonAt(credit, "Share", {0.5f, 0.5f}, {360, 64}, "Share the game",
                              [] { JAllCalls::Share(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {0, 60};
    AdCanvasBuilder::ButtonAt(credit, "Rate", {0.5f, 0.5f}, {360, 64}, "Rate the game",
                              [] { JAllCalls::OnRate(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {0, -30};
    AdCanvasBuilder::ButtonAt(credit, "Close", {1, 1}, {160, 64}, "Close", [this] { HideAll(); })
        .gameObject()
        .GetComponent<eng::UiRect>()
        ->anchoredPosition = {-110, -60};
    freeCreditPage = eng::Ref<eng::GameObject>(&credit);

    // Switched off last, after all pages are built. Show has to turn on both the page and the
    // canvas for anything to appear.
    canvas.SetActive(false);
}

// Works in two passes: the first counts the active tiles, the second gives them places by their
// order among the active ones, so gaps in the array leave no gaps in the row. Call it again after
// tiles are switched on or off.
void JAdsHandler::ArrangeTiles() {
    auto centre = [](auto& items, float spacing, auto&& place) {
        int shown = 0;
        for (auto& r : items)
            if (r && r->gameObject().ActiveSelf()) ++shown;
        int k = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i] || !items[i]->gameObject().ActiveSelf()) continue;
            // The offset is measured from the middle of the shown tiles. With three shown at a
            // spacing of 200 the places are -200, 0 and 200; with two they are -100 and 100. A
            // full row of six gives -500 to 500 again, as in Build.
            place(i, (static_cast<float>(k++) - static_cast<float>(shown - 1) / 2) * spacing);
        }
    };
    centre(moreGameIcons, 200, [this](size_t i, float x) {
        // Only x is written, so the heights set in Build stay. The name has to move too, as it is
        // a sibling of the tile and not its child.
        moreGameIcons[i]->gameObject().GetComponent<eng::UiRect>()->anchoredPosition.x = x;
        if (eng::Text* n = moreGameNames[i].get())
            n->gameObject().GetComponent<eng::UiRect>()->anchoredPosition.x = x;
    });
    // The spacing has to match the 290 used in Build, or a full row would no longer land where it
    // was built.
    centre(exitPics, 290, [this](size_t i, float x) {
        exitPics[i]->gameObject().GetComponent<eng::UiRect>()->anchoredPosition.x = x;
        if (eng::Button* b = downloadPics[i].get())
            b->gameObject().GetComponent<eng::UiRect>()->anchoredPosition.x = x;
    });
}

void JAdsHandler::ActivateServices() {
    servicesActive = true;
}

// Clears the way for the next page. Unlike HideAll, it leaves isShowing and the small banner's
// tween alone, so moving from one page to another does not look like a close.
void JAdsHandler::HideAllToShow() {
    for (auto* r : {&moreGameContent, &smallAd, &bigAd, &exitPage, &exitpage2, &newsAdsAvailable,
                    &newsAdsUnAvailable, &freeCreditPage})
        if (eng::GameObject* o = r->get()) o->SetActive(false);
    if (eng::GameObject* c = canvas_Ads.get()) c->SetActive(false);
}

void JAdsHandler::Show(eng::GameObject* screen) {
    HideAllToShow();
    // With no page to show, the canvas stays off and isShowing keeps its old value.
    if (!screen) return;
    screen->SetActive(true);
    if (eng::GameObject* c = canvas_Ads.get()) c->SetActive(true);
    isShowing = true;
}

eng::GameObject* JAdsHandler::Showing() const {
    eng::GameObject* c = canvas_Ads.get();
    // The canvas is checked first because a page keeps its own active flag when just the canvas is
    // turned off.
    if (!c || !c->ActiveSelf()) return nullptr;
    for (auto* r : {&moreGameContent, &smallAd, &bigAd, &exitPage, &exitpage2, &newsAdsAvailable,
                    &newsAdsUnAvailable, &freeCreditPage})
        if (eng::GameObject* o = r->get(); o && o->ActiveSelf()) return o;
    return nullptr;
}

// Does nothing, and leaves the present page alone, unless the picture is ready and the exit advert
// is enabled in the data.
void JAdsHandler::ShowExitPage() {
    const AdsDataHelper* h = AdsDataHelper::instance.get();
    const JMoreGameList* list = JMoreGameList::instance.get();
    if (h && list && list->isExitPicReady && h->exitGame.showAds) Show(exitPage.get());
}

void JAdsHandler::ShowExitPage2() {
    const AdsDataHelper* h = AdsDataHelper::instance.get();
    const JMoreGameList* list = JMoreGameList::instance.get();
    // Shares the exitGame switch with the first exit page but waits for the more-games pictures
    // instead of the exit picture.
    if (h && list && list->isMoreGameReady && h->exitGame.showAds) Show(exitpage2.get());
}

bool JAdsHandler::IsNewsAdsAvailable() const {
    const AdsDataHelper* h = AdsDataHelper::instance.get();
    const JMoreGameList* list = JMoreGameList::instance.get();
    const BigAd2017* big = BigAd2017::instance.get();
    // The data, the game list and the big advert component must all exist, at least one game must
    // be left in UnInstalledList, and the big advert must be both enabled and ready. The pointer
    // tests come first in the chain, so nothing is read through a null.
    return h && list && !list->UnInstalledList.empty() && h->bigAdGame.showAds && big && big->canShow;
}

// Returns whether the page was opened; JAllCalls::ShowAdvanceAd counts on this to know if the
// offer was used. The page is made active before BigAd2017 is told to show its advert.
bool JAdsHandler::ShowCBigAds() {
    if (!IsNewsAdsAvailable()) return false;
    Show(bigAd.get());
    if (BigAd2017* big = BigAd2017::instance.get()) big->ShowBigAd();
    return true;
}

void JAdsHandler::ShowNewsAds() {
    // One of the two pages opens in either case, so the player gets an answer even without news.
    Show(IsNewsAdsAvailable() ? newsAdsAvailable.get() : newsAdsUnAvailable.get());
}

// Shows the tile page when it has something to offer, and otherwise opens the store address, so a
// tap on "more games" is answered either way.
void JAdsHandler::ShowMoreGame() {
    const AdsDataHelper* h = AdsDataHelper::instance.get();
    const JMoreGameList* list = JMoreGameList::instance.get();
    const bool ready = list && list->isMoreGameReady && !list->UnInstalledList.empty();
    // The emptiness test must stay ahead of front(), which is undefined on an empty vector. The
    // first entry's showAds decides for the whole page.
    if (ready && h && !h->moreGameList.empty() && h->moreGameList.front().showAds && hasNetwork) {
        Show(moreGameContent.get());
        // With a banner on screen the row drops by 95 units, from y 20 to -75; the value is set
        // again on each show, so it recovers once the banner is gone.
        if (eng::GameObject* r = rectMoreGame.get())
            r->GetComponent<eng::UiRect>()->anchoredPosition = {0, JAllCalls::isBannerShowned ? -75.f : 20.f};
        return;
    }
    OpenAppStore();
}

void JAdsHandler::ShowCBannerAds() {
    const AdsDataHelper* h = AdsDataHelper::instance.get();
    const SmallAd2017* s = SmallAd2017::instance.get();
    if (h && h->showCBanner && s && s->canShow) Show(smallAd.get());
}

void JAdsHandler::ChangePositionOfCBanner(const std::string& type) {
    // Matches these two strings exactly, case included; any other type leaves the picture where it
    // is.
    if (type != "Fail" && type != "Com") return;
    if (eng::Image* pic = smallAdPic.get())
        pic->gameObject().GetComponent<eng::UiRect>()->anchoredPosition = {115, -47};
}

void JAdsHandler::OnCloseBigAd() {
    const BigAd2017* big = BigAd2017::instance.get();
    // While the advert is clickable, the first close opens closeUrl and leaves the page up; the
    // next one hides it. The count is not reset here, so this happens once for the life of the
    // handler unless other code sets it back to zero.
    if (noOfTimeClose == 0 && big && big->canclickable) {
        eng::LinkOpener::Open(closeUrl);
        ++noOfTimeClose;
        return;
    }
    HideAll();
}

void JAdsHandler::HideAll() {
    for (auto* r : {&moreGameContent, &smallAd, &bigAd, &exitPage, &exitpage2, &freeCreditPage})
        if (eng::GameObject* o = r->get()) o->SetActive(false);
    if (SmallAd2017* s = SmallAd2017::instance.get()) s->DeTween();
    if (eng::GameObject* c = canvas_Ads.get()) c->SetActive(false);
    // The pages vanish at once, but isShowing stays true for another quarter of a second, so code
    // that polls it sees the close slightly late.
    Invoke("ClearShowing", 0.25f, [this] { isShowing = false; });
}

void JAdsHandler::ShowFreeCredit() {
    Show(freeCreditPage.get());
}

void JAdsHandler::OpenAppStore() {
    // Must come before the read below, since the address is an empty string until the catalogue
    // has been loaded.
    JAds::EnsureLoaded();
    eng::LinkOpener::Open(JAds::moreGameUrlAndroid);
}

void JAdsHandler::OnShowInfoExitPage() {
    // Neither HideAll nor HideAllToShow resets this note, so it keeps its state when the exit page
    // is closed and opened again.
    if (eng::GameObject* i = exitPageInfoContent.get()) i->SetActive(!i->ActiveSelf());
}

void JAdsHandler::SetTap(eng::Image* image, const std::string& url) {
    // Passes on the button found on the same object; the overload below does nothing when there is
    // none.
    if (image) SetTap(image->gameObject().GetComponent<eng::Button>(), url);
}

void JAdsHandler::SetTap(eng::Button* button, const std::string& url) {
    if (!button) return;
    // Listeners add up, so without this a tile refilled with another game would open both
    // addresses on one tap.
    button->onClick.RemoveAllListeners();
    // The address is captured by value because the tap comes long after the caller's string may be
    // gone.
    button->onClick.AddListener([url] { eng::LinkOpener::Open(url); });
}

ENG_REGISTER_TYPE(JAdsHandler, "JAdsHandler");
