/*
 * Queues short messages and shows them one at a time on a plate that is shared across scenes. Show
 * creates the overlay on first use and adds to the queue, and OnUpdate counts down m_Left and
 * calls Next for the following message. A positive m_Left means that a message is on screen.
 */
#include "game/ads/ToastOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdCanvasBuilder.h"

std::vector<std::string>& ToastOverlay::History() {
    static std::vector<std::string> h;
    return h;
}

void ToastOverlay::Show(std::string_view message) {
    // Recorded before the engine check, so the history is complete even when nothing can be drawn.
    History().emplace_back(message);
    eng::Log::Info("Toast: {}", message);
    if (!eng::Engine::Current()) return;
    ToastOverlay* overlay = s_Instance.get();
    if (!overlay || overlay->IsDestroyed()) {
        auto& o = eng::CreateObject("Toasts");
        eng::KeepAcrossScenes(o);
        AdCanvasBuilder::MakeCanvas(o, 950);
        overlay = &o.AddComponent<ToastOverlay>();
    }
    overlay->m_Queue.emplace_back(message);
    // Starts at once when idle; otherwise the message waits its turn.
    if (overlay->m_Left <= 0) overlay->Next();
}

std::string ToastOverlay::Current() {
    ToastOverlay* o = s_Instance.get();
    if (!o || o->m_Left <= 0) return {};
    eng::Text* t = o->m_Text.get();
    return t ? t->text : std::string();
}

void ToastOverlay::OnCreate() {
    s_Instance = eng::Ref<ToastOverlay>(this);
    auto& plate = AdCanvasBuilder::Rect(gameObject(), "Plate", {0.5f, 0}, {0.5f, 0}, {760, 64}, {0, 130});
    auto& back = plate.gameObject().AddComponent<eng::Image>();
    back.color = eng::Color(0.05f, 0.05f, 0.06f, 0.85f);
    back.raycastTarget = false;
    auto& text = AdCanvasBuilder::Label(plate.gameObject(), "Text", {0, 0}, {1, 1}, "", 24);
    m_Plate = eng::Ref<eng::GameObject>(&plate.gameObject());
    m_Text = eng::Ref<eng::Text>(&text);
    // Only the plate is hidden. The overlay's own object stays active, so its updates go on.
    plate.gameObject().SetActive(false);
}

void ToastOverlay::OnDestroy() {
    if (s_Instance.get() == this) s_Instance = {};
}

void ToastOverlay::Next() {
    eng::GameObject* plate = m_Plate.get();
    if (m_Queue.empty()) {
        // Zero marks the overlay as idle, which lets the next Show start without waiting.
        m_Left = 0;
        if (plate) plate->SetActive(false);
        return;
    }
    if (eng::Text* t = m_Text.get()) t->text = m_Queue.front();
    m_Queue.pop_front();
    m_Left = kSeconds;
    if (plate) plate->SetActive(true);
}

void ToastOverlay::OnUpdate() {
    if (m_Left <= 0) return;
    m_Left -= eng::Time::UnscaledDelta();
    // Three messages sent together thus take about six seconds, and the plate is hidden after the
    // last.
    if (m_Left <= 0) Next();
}
