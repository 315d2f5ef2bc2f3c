#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class SceneLoadOperation;
class Text;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The loading screen: loads `nextlevel` in the background and shows its progress on a bar and in
// per cent. Whoever opens it sets `nextlevel` first; it is used once.
class Loading : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<Loading>& d);

    static inline std::string nextlevel;
    static inline eng::Ref<Loading> instance;
    static Loading* Instance();

    eng::Ref<eng::Image> fillBar;
    eng::Ref<eng::Text> progressTxt, oneTimeLoadingTxt;
    float progressScaleValue = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // What the bar and the text show for a load progress.
    static float BarFill(float progress);
    static std::string PercentText(float progress);
    // The scene actually loaded for a requested name ("" and the old "Menu" mean the main menu).
    static std::string Target(const std::string& requested);
    const std::string& Loads() const { return m_Target; }

private:
    void Show(float progress);

    std::shared_ptr<eng::SceneLoadOperation> AsyncOperationObj;
    std::string m_Target;
};

}  // namespace Tavrin
