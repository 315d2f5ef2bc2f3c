#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/CalendarClock.h"

namespace eng {
class Text;
class TextMesh;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// A countdown to a due time kept in the settings store under `prefString`. Its labels show the time
// left ("N Days" or "mm:ss"); when the time has come it tells the components of its own object
// ("GainSomethingByTime"), and restarts itself if asked to.
class SubTimer : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<SubTimer>& d);

    // The labels it fills: 3D texts in the world, a text of the interface, and a list of labels of
    // which the first takes the text and the others copy it.
    std::vector<eng::Ref<eng::TextMesh>> timeText;
    eng::Ref<eng::Text> timeTextUI;
    std::vector<eng::Ref<eng::Text>> timeTextMesh;
    std::string prefString;
    std::string dicKeyType;
    bool initialized = false;
    std::string emptyText;
    bool useTextSystem = true;
    float updateDelay = 1;
    bool isDone = true;
    bool isbyValue = false;
    std::string text = "{0}";
    std::vector<std::string> keys;
    float lastTime = 0;
    bool shouldContinuToNextTime = false;
    int secondsToGo = 0, minuteToGo = 30, hoursToGo = 0;

    void OnCreate() override;
    void OnUpdate() override;

    void StartNextTime();
    void FinishTime();
    // Formats the labels now.
    void Refresh();
    // What the labels show now, formatted from `text` and the words of `keys`.
    std::string Format();

    // The word for a remaining span (seconds): "N Days" from one day up, "mm:ss" below (hours are
    // not shown); `emptyText` when due.
    static std::string RemainingWord(double seconds);
    // Seconds until the due time; a missing or unreadable due time is due now.
    double SecondsLeft() const;
    std::string Word(const std::string& key);

private:
    std::string CountdownWord();
    std::map<std::string, std::function<std::string()>> lootWords;
};

}  // namespace Tavrin
