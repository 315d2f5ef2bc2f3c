/*
 * Declares the component that holds one game's house advert, from the entry it was given to the
 * flag saying that its picture has arrived.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/JMoreGameClass.h"

namespace eng {
class Sprite;
template <class T>
class TypeBuilder;
}  // namespace eng

// The full-screen house advert (also the news picture): one game's big picture.
class BigAd2017 : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<BigAd2017>& d);
    static inline eng::Ref<BigAd2017> instance;
    // Static, so the count is shared by all instances and outlives each of them.
    static inline int noOfClickDone = 0;

    bool canShow = false;
    bool canclickable = false;
    // fetchedList keeps the document's entry; UnInstalledList is the one shown and may be replaced
    // later.
    std::vector<JMoreGameClass> fetchedList, UnInstalledList;
    std::string playMod = "H";
    int maxCount = 6;
    int currentUrlNo = 0;

    void Initialize();
    void ShowBigAd();
    void OnClickAble();
    void CallBackFinishWork();
    void OpenUrl(const std::string& url);

    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Routine LoadPictures();
};
