#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/JMoreGameClass.h"

namespace eng {
class Image;
class Sprite;
template <class T>
class TypeBuilder;
}  // namespace eng

// The maker's other games: the featured and exit pictures and the list of tiles (entry 0 of the
// document's list is the game itself and is never listed). Fills the ad canvas's pictures and
// reports when each screen is ready.
class JMoreGameList : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<JMoreGameList>& d);
    static inline eng::Ref<JMoreGameList> instance;

    int noOfMoreGames = 5;
    std::vector<std::shared_ptr<eng::Sprite>> moreGameSprite;
    std::string images_Link;
    std::vector<JMoreGameClass> fetchedList;
    std::vector<JMoreGameClass> UnInstalledList;
    JMoreGameClass fetchedFeatureGame, fetchedExitGame;
    int moreGameStartingIndex = 1;
    std::string exitMarketUrl, featureMarketUrl;
    bool isFeatureGameAlreadyInsatll = false, isExitGameAlreadyInsatll = false;
    bool isExitPicReady = false, isFeaturePicReady = false, isMoreGameReady = false;

    void Initialize();
    void StarCheckingUnInStallGames();
    void OpenUrl(const std::string& url);

    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Routine FeaturePic();
    eng::Routine ExitPic();
    eng::Routine ListRoutine();
    std::shared_ptr<eng::Sprite> m_Feature, m_Exit;
};
