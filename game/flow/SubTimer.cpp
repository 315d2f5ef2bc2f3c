/*
 * Shows the time left until a stored due time and acts when it is reached. OnUpdate() limits how
 * often Refresh() runs; Refresh() has Format() fill the template, which looks up each key's word
 * through Word(). The word for `dicKeyType` comes from CountdownWord(), which reads the store, so
 * the due time is noticed while the text is being built. Calling Format() or Word() directly can
 * therefore also restart the timer and send the message.
 */
#include "game/flow/SubTimer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace Tavrin {

void SubTimer::Describe(eng::TypeBuilder<SubTimer>& d) {
    d.Field("timeText", &SubTimer::timeText);
    d.Field("timeTextUI", &SubTimer::timeTextUI);
    d.Field("timeTextMesh", &SubTimer::timeTextMesh);
    d.Field("prefString", &SubTimer::prefString);
    d.Field("dicKeyType", &SubTimer::dicKeyType);
    d.Field("initialized", &SubTimer::initialized);
    d.Field("emptyText", &SubTimer::emptyText);
    d.Field("useTextSystem", &SubTimer::useTextSystem);
    d.Field("updateDelay", &SubTimer::updateDelay);
    d.Field("isDone", &SubTimer::isDone);
    d.Field("isbyValue", &SubTimer::isbyValue);
    d.Field("text", &SubTimer::text);
    d.Field("keys", &SubTimer::keys);
    d.Field("lastTime", &SubTimer::lastTime);
    d.Field("shouldContinuToNextTime", &SubTimer::shouldContinuToNextTime);
    d.Field("secondsToGo", &SubTimer::secondsToGo);
    d.Field("minuteToGo", &SubTimer::minuteToGo);
    d.Field("hoursToGo", &SubTimer::hoursToGo);
    d.Method("StartNextTime", &SubTimer::StartNextTime);
    d.Method("FinishTime", &SubTimer::FinishTime);
    d.Method("Refresh", &SubTimer::Refresh);
}

void SubTimer::OnCreate() {
    // Only an entry of `keys` equal to `dicKeyType` gives the countdown; other keys find nothing
    // here and show `emptyText`.
    lootWords[dicKeyType] = [this] { return CountdownWord(); };
    initialized = true;
}

double SubTimer::SecondsLeft() const {
    const auto due = CalendarClock::Parse(eng::Settings::GetString(prefString));
    if (!due) return 0;
    // Turns negative once the due time has passed.
    return std::chrono::duration<double>(*due - CalendarClock::Now()).count();
}

std::string SubTimer::RemainingWord(double seconds) {
    const long whole = static_cast<long>(std::floor(seconds));
    if (whole >= 86400) return fmt::format("{} Days", whole / 86400);
    // 3725 seconds gives 62 minutes, shown as 2 after the remainder, and 5 seconds: "02:05". From
    // 86400 seconds, one day, the line above answers instead, so 90000 reads "1 Days".
    return fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
}

std::string SubTimer::CountdownWord() {
    const double left = SecondsLeft();
    if (left <= 0) {
        // Restarting comes before the message, so receivers already find the new due time in the
        // store. Without a restart the time stays past, and the message goes out again at each
        // later evaluation until the due time is moved.
        if (shouldContinuToNextTime) StartNextTime();
        gameObject().SendMessage("GainSomethingByTime");
        return emptyText;
    }
    // Comes after the due check, so a timer that shows no text still fires.
    if (!useTextSystem) return "";
    return RemainingWord(left);
}

std::string SubTimer::Word(const std::string& key) {
    auto it = lootWords.find(key);
    return it == lootWords.end() ? emptyText : it->second();
}

void SubTimer::OnUpdate() {
    // A delay of zero or less turns automatic refreshing off; Refresh() can still be called.
    if (updateDelay <= 0) return;
    // Unscaled time keeps the labels running while the game's time scale is 0.
    const float now = eng::Time::UnscaledNow();
    if (now - lastTime < updateDelay) return;
    lastTime = now;
    Refresh();
}

std::string SubTimer::Format() {
    std::string out = text;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string value = Word(keys[i]);
        // Both "{0}" and "{0:00}" are replaced by the first key's word, as it is; the second form
        // adds no padding.
        for (const std::string& mark : {fmt::format("{{{}}}", i), fmt::format("{{{}:00}}", i)}) {
            // The search goes on behind the inserted word, so a word containing the mark cannot
            // make the loop endless.
            for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
                out.replace(at, mark.size(), value);
        }
    }
    return out;
}

void SubTimer::Refresh() {
    // Formatted once for all labels, since formatting may restart the timer and send the message.
    const std::string out = Format();
    for (auto& mesh : timeText)
        if (eng::TextMesh* m = mesh.get()) m->text = out;
    eng::Text* first = timeTextMesh.empty() ? nullptr : timeTextMesh.front().get();
    if (first) first->text = out;
    for (size_t i = 1; i < timeTextMesh.size(); ++i)
        if (eng::Text* t = timeTextMesh[i].get()) t->text = first ? first->text : out;
    if (eng::Text* t = timeTextUI.get()) t->text = out;
}

void SubTimer::StartNextTime() {
    eng::Settings::SetString(prefString, CalendarClock::NowPlus(hoursToGo, minuteToGo, secondsToGo));
}

void SubTimer::FinishTime() {
    // Due one second from now, so the usual path in CountdownWord() handles the end.
    eng::Settings::SetString(prefString, CalendarClock::NowPlus(0, 0, 1));
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::SubTimer, "Tavrin::SubTimer");
