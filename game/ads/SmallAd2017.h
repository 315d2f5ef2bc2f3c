#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Sprite;
}

// The small house banner: shows one listed game and switches to a random other one when closed.
class SmallAd2017 : public eng::Component {
public:
    static inline eng::Ref<SmallAd2017> instance;

    bool canShow = false;
    int currentMoreGameCount = 0;

    void SetPics(std::shared_ptr<eng::Sprite> newSprite, const std::string& urlToOpen);
    void Close();
    void DeTween() { Close(); }
    void OpenUrl(const std::string& url);
    // The address a tap opens now.
    const std::string& TapUrl() const { return m_Url; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Put(std::shared_ptr<eng::Sprite> sprite, const std::string& url);
    std::string m_Url;
};
