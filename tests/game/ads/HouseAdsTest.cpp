/*
 * Checks the house adverts: which picture addresses are requested, which screens may appear and
 * which store page a press opens. StartWith writes a document to a file, lets the mediator read it
 * and steps frames until the game list and the big advert are ready. A loopback server records the
 * picture requests and has only four pictures, so missing ones force the second address or a
 * refusal. A replaced link launcher collects the store addresses that would have been opened.
 */
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/net/LinkOpener.h"
#include "engine/net/LoopbackServer.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/HouseAdPicture.h"
#include "tests/game/ads/AdsRig.h"

namespace {

// An unreadable file gives an empty string instead of an error, so the server would then send an
// empty picture.
std::string Bytes(const std::string& path) {
    std::ifstream in(eng::Resources::FullPath(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Games: the list's entry 0 is this game; ghostrun has only its fallback pictures, nightward only
// its first-choice ones, and "broken" has none at all.
std::string HouseDocument(const std::string& moreGames) {
    // Sections are divided by # and the fields inside an advert by |. Neighbouring literals are
    // joined before any + is applied, so an address split over two lines is still one address.
    return "sno:3#c#a#u#p:menu:0#t:i:30|v:60"
           "#exit:comId:d|appId:broken|url:https://store.example.com/broken|extraImageName:_icon|showAds:Yes"
           "#feature:comId:d|appId:ghostrun|url:https://store.example.com/"
           "ghostrun|extraImageName:_icon|showAds:Yes"
           "#big:comId:d|appId:nightward|url:https://store.example.com/"
           "nightward|extraImageName:_big|showAds:Yes"
           "#more:" +
           moreGames + "#r:Yes#b:No#cb:Yes#rw:Yes#n:No#s:No#v:;;;;;;#17#18#Google;Vorta;Google";
}

// The id goes into both appId and url, so an opened address tells which entry was used. Callers
// join several entries with an exclamation mark.
std::string Game(const std::string& id, const std::string& extra = "_icon") {
    return "comId:d|appId:" + id + "|url:https://store.example.com/" + id + "|extraImageName:" + extra +
           "|showAds:Yes";
}

class HouseAdsTest : public adstest::AdsRig {
protected:
    void SetUp() override {
        AdsRig::SetUp();
        picture = Bytes("images/items/axe.png");
        // These four paths are the only ones answered with a picture; the 404 for other names is
        // what forces the second address to be tried.
        const std::set<std::string> pictures = {"/img/ghostrun_icon.jpg", "/img/nightwardBigAdV1H.jpg",
                                                "/img/nightward_icon.jpg", "/img/ashenmill_icon.jpg"};
        // The handler runs while the test thread may be reading the request list, hence the lock.
        // The set is captured by value because it is local to SetUp, and picture needs no lock
        // because it is not changed once the server has started.
        server.Routes().Get(R"(/img/(.*))",
                            [this, pictures](const httplib::Request& req, httplib::Response& res) {
                                {
                                    std::lock_guard lock(mutex);
                                    asked.push_back(req.path);
                                }
                                if (pictures.count(req.path))
                                    res.set_content(picture, "image/jpeg");
                                else
                                    res.status = 404;
                            });
        server.Start();
        eng::LinkOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The launcher refers to this fixture, so it must be dropped before the fixture is
        // destroyed.
        eng::LinkOpener::SetLauncher({});
        AdsRig::TearDown();
    }
    void StartWith(const std::string& doc) {
        const auto file = dataDir / "document.txt";
        std::filesystem::create_directories(dataDir);
        std::ofstream(file) << doc;
        // Set here because the base SetUp clears this address, and after server.Start() has run in
        // SetUp.
        JAds::imagePathUrl = server.Url("/img/");
        // The download address is still empty, so the mediator takes its document from this file
        // and the test decides every field of it.
        Start(
            [&](eng::GameObject& o) { o.GetComponent<JAdController>()->defaultServerData = file.string(); });
        // The list waits 2 s, then loads one picture after another.
        ASSERT_TRUE(StepUntil(
            [] { return JMoreGameList::instance->isMoreGameReady && BigAd2017::instance->canShow; }, 8));
        Step(3);
    }
    // Returns a copy made under the lock, so the caller can search it while the server goes on
    // recording requests.
    std::vector<std::string> Asked() {
        std::lock_guard lock(mutex);
        return asked;
    }

    nettest::LoopbackServer server;
    std::string picture;
    std::mutex mutex;
    std::vector<std::string> asked;
    std::vector<std::string> opened;
};

// The three adverts cover the three outcomes. The featured ghostrun misses ghostrunfeature.jpg and
// gets ghostrun_icon.jpg, the exit advert misses both brokenexitpic.jpg and broken_icon.jpg, and
// the big advert finds nightwardBigAdV1H.jpg at once.
TEST_F(HouseAdsTest, PicturesFallBackToTheirSecondAddressAndScreensBecomeReadyOnlyWithAPicture) {
    StartWith(HouseDocument(Game("gloamwick") + "!" + Game("ghostrun") + "!" + Game("nightward") + "!" +
                            Game("ashenmill")));
    JMoreGameList& list = *JMoreGameList::instance;
    EXPECT_TRUE(list.isFeaturePicReady) << "the featured picture came from its second address";
    EXPECT_FALSE(list.isExitPicReady) << "both exit addresses failed";
    const auto a = Asked();
    for (const char* p : {"/img/ghostrunfeature.jpg", "/img/ghostrun_icon.jpg", "/img/brokenexitpic.jpg",
                          "/img/broken_icon.jpg", "/img/nightwardBigAdV1H.jpg"})
        EXPECT_NE(std::find(a.begin(), a.end(), p), a.end()) << p;
    EXPECT_EQ(std::find(a.begin(), a.end(), "/img/gloamwick_icon.jpg"), a.end()) << "entry 0 is never listed";

    // Four games listed: three tiles, three exit-page tiles.
    ASSERT_EQ(list.UnInstalledList.size(), 3u);
    JAdsHandler& h = *JAdsHandler::instance;
    int tiles = 0;
    for (auto& t : h.moreGameIcons)
        if (t->gameObject().ActiveSelf()) ++tiles;
    EXPECT_EQ(tiles, 3);
    // Three games remain after entry 0 is dropped, so pictures 0 to 2 are filled and slot 3 must
    // stay without a sprite.
    EXPECT_TRUE(h.exitPics[2]->sprite);
    EXPECT_FALSE(h.exitPics[3]->sprite);

    JAllCalls::ShowExitPage();
    EXPECT_EQ(h.Showing(), nullptr) << "no exit picture, no exit page";
    JAllCalls::ShowExitPage2();
    EXPECT_EQ(h.Showing(), h.exitpage2.get());
    // Dropping entry 0 moves the others down by one: ghostrun is 0, nightward 1 and ashenmill 2,
    // so picture 1 has to open nightward.
    h.downloadPics[1]->Press();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.com/nightward"}));

    JAllCalls::ShowMoreGames();
    EXPECT_EQ(h.Showing(), h.moreGameContent.get());
    h.moreGameIcons[0]->gameObject().GetComponent<eng::Button>()->Press();
    EXPECT_EQ(opened.back(), "https://store.example.com/ghostrun");
}

TEST_F(HouseAdsTest, TheBigAdvertShowsOnlyWithItsPictureAndItsCloseOpensTheGameOnce) {
    StartWith(HouseDocument(Game("gloamwick") + "!" + Game("ghostrun")));
    JAdsHandler& h = *JAdsHandler::instance;
    BigAd2017::instance->canclickable = true;
    EXPECT_TRUE(JAllCalls::IsNewsAdsAvailable());
    JAllCalls::ShowBigAd();
    EXPECT_EQ(h.Showing(), h.bigAd.get());
    EXPECT_EQ(h.closeUrl, "https://store.example.com/nightward");
    // The first close opens the game's store page and leaves the advert on screen; only the second
    // one hides it, without opening the page again. That is why the list still holds one address
    // at the end.
    h.OnCloseBigAd();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.com/nightward"}));
    EXPECT_EQ(h.Showing(), h.bigAd.get());
    h.OnCloseBigAd();
    EXPECT_EQ(h.Showing(), nullptr);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(HouseAdsTest, TheSmallBannerRotatesAmongTheListedGames) {
    StartWith(HouseDocument(Game("gloamwick") + "!" + Game("ghostrun") + "!" + Game("nightward") + "!" +
                            Game("ashenmill")));
    SmallAd2017& s = *SmallAd2017::instance;
    ASSERT_TRUE(s.canShow);
    EXPECT_EQ(s.currentMoreGameCount, 3);
    EXPECT_EQ(s.TapUrl(), "https://store.example.com/ghostrun");
    std::set<std::string> seen;
    // Each Close may move the banner to another game. Sixty rounds are ample for three games even
    // if the choice is random, and the exact set comparison also fails if the game itself turns
    // up.
    for (int i = 0; i < 60; ++i) {
        s.Close();
        seen.insert(s.TapUrl());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"https://store.example.com/ghostrun",
                                           "https://store.example.com/nightward",
                                           "https://store.example.com/ashenmill"}));
    JAllCalls::ShowCSmallBanner();
    EXPECT_EQ(JAdsHandler::instance->Showing(), JAdsHandler::instance->smallAd.get());
}

TEST_F(HouseAdsTest, NamesFromTheDocumentNeverBuildAnAddressOutsideThePictureFolder) {
    struct Case {
        const char* id;
        const char* extra;
        bool accepted;
    };
    // An empty address means the name was refused. Letters, hyphens, dots and underscores pass,
    // while slashes, address punctuation, percent escapes, spaces, line breaks and non-ASCII bytes
    // do not. The extra part is held to the same rule as the id, and an empty extra is fine where
    // an empty id is not.
    const Case cases[] = {
        {"ghostrun", "_icon", true}, {"ghost-run.v2", "", true},       {"", "_icon", false},
        {"../../admin", "", false},  {"ghostrun", "/../x", false},     {"ghost?run=1", "", false},
        {"ghost#frag", "", false},   {"user@evil.example", "", false}, {"ghost%2e%2e", "", false},
        {"ghost run", "", false},    {"ghost\nrun", "", false},        {"gh\xc3\xb6st", "", false},
    };
    for (const Case& c : cases) {
        const std::string a =
            HouseAdPicture::Address("https://img.example.com/imgads/", c.id, c.extra, ".jpg");
        EXPECT_EQ(!a.empty(), c.accepted) << c.id << " + " << c.extra << " -> " << a;
    }
    // The same rule is followed through a whole document: StartWith returns normally only if the
    // list still becomes ready with a refused entry in it. That entry keeps its slot, so tile 0 is
    // off and nightward stays at tile 1.
    StartWith(HouseDocument(Game("gloamwick") + "!" + Game("../../secret") + "!" + Game("nightward")));
    for (const auto& p : Asked()) EXPECT_EQ(p.find(".."), std::string::npos) << p;
    EXPECT_FALSE(JAdsHandler::instance->moreGameIcons[0]->gameObject().ActiveSelf())
        << "the unsafe game has no tile";
    EXPECT_TRUE(JAdsHandler::instance->moreGameIcons[1]->gameObject().ActiveSelf());
}

}  // namespace
