#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class CanvasGroup;
class GameObject;
class SceneLoadOperation;
class Slider;
class Text;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The other loading screen: fades in over the current scene, loads `sceneToLoad` in the background
// with a slider and a percentage, and fades out.
class LoadingNew : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<LoadingNew>& d);
    static constexpr float kFadeTime = 1;

    eng::Ref<eng::GameObject> loadingScreen;
    std::string sceneToLoad;
    eng::Ref<eng::CanvasGroup> canvasGroup;
    eng::Ref<eng::Slider> progressBar;
    eng::Ref<eng::Text> percentLoaded;
    float progressValue = 0;

    void OnStart() override;
    void OnUpdate() override;
    void StartGame();

    // Slider value for a load progress: the engine holds a load at 0.9 until it activates.
    static float SliderValue(float progress);

private:
    eng::Routine Fade();
    eng::Routine FadeTo(float target, float duration);
    void BeginLoad();
    std::shared_ptr<eng::SceneLoadOperation> loadingOperation;
};

}  // namespace Tavrin
