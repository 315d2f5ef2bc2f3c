/*
 * Turns short messages into fading rows on screen. OnStart hides the template row and registers a
 * sink with ItemMessageFeed, which forwards to PushMessage. That clones the template, fills in the
 * clone and starts FadeRow, a routine that waits, lowers the row's alpha frame by frame and
 * destroys it, so rows fade independently of one another.
 */
#include "game/ui/MessageDisplayer.h"

#include <cctype>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/items/ItemMessageFeed.h"

namespace Tavrin::UserInterface {

void MessageDisplayer::Describe(eng::TypeBuilder<MessageDisplayer>& d) {
    d.Field("m_MessageTemplate", &MessageDisplayer::m_MessageTemplate);
    d.Field("m_BaseMessageColor", &MessageDisplayer::m_BaseMessageColor);
    d.Field("m_FadeDelay", &MessageDisplayer::m_FadeDelay);
    d.Field("m_FadeSpeed", &MessageDisplayer::m_FadeSpeed);
}

void MessageDisplayer::OnStart() {
    if (eng::GameObject* row = m_MessageTemplate.get()) row->SetActive(false);
    eng::Ref<MessageDisplayer> self(this);
    // The sink holds a Ref and not a bare this, so a message arriving after this object is gone is
    // dropped.
    ItemMessageFeed::SetSink([self](const std::string& text, eng::Color color, int lineHeight) {
        if (MessageDisplayer* feed = self.get()) feed->PushMessage(text, color, lineHeight);
    });
    m_Plugged = true;
}

void MessageDisplayer::OnDestroy() {
    // Only an instance that plugged itself in clears the sink; one destroyed before OnStart leaves
    // another's in place.
    if (m_Plugged) ItemMessageFeed::SetSink({});
    m_Plugged = false;
}

void MessageDisplayer::PushMessage(const std::string& message, eng::Color color, int lineHeight) {
    const eng::GameObject* rowTemplate = m_MessageTemplate.get();
    if (!rowTemplate) return;
    // Fully transparent black stands for "no colour given".
    if (color == eng::Color(0, 0, 0, 0)) color = m_BaseMessageColor;
    eng::GameObject* row = eng::Instantiate(*rowTemplate, rowTemplate->Parent(), false);
    if (!row) return;
    row->SetActive(true);
    // Puts the new row last among its siblings; without a parent the index comes out as 0.
    row->SetSiblingIndex(static_cast<int>(row->Parent() ? row->Parent()->Children().size() : 1) - 1);
    auto* text = row->GetComponentInChildren<eng::Text>(true);
    auto* group = row->GetComponent<eng::CanvasGroup>();
    if (!text || !group) return;
    std::string upper = message;
    // The cast to unsigned char is required, as toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text->text = upper;
    // The text is opaque and the colour's alpha goes to the group instead, which is the value
    // FadeRow lowers.
    text->color = eng::Color(color.r, color.g, color.b, 1);
    if (auto* layout = row->GetComponent<eng::LayoutElement>())
        layout->preferredHeight = static_cast<float>(lineHeight);
    group->alpha = color.a;
    StartRoutine(FadeRow(eng::Ref<eng::GameObject>(row), eng::Ref<eng::CanvasGroup>(group)));
}

// With the defaults an opaque row stays for 3 s, then loses 0.3 per second and is gone after about
// 3.3 s more. The Refs are looked up again after each wait because the row may be destroyed
// meanwhile, which ends the loop.
eng::Routine MessageDisplayer::FadeRow(eng::Ref<eng::GameObject> row, eng::Ref<eng::CanvasGroup> group) {
    co_await eng::WaitSeconds{m_FadeDelay};
    while (eng::CanvasGroup* g = group.get()) {
        g->alpha -= eng::Time::Delta() * m_FadeSpeed;
        if (g->alpha <= std::numeric_limits<float>::min()) break;
        co_await eng::NextFrame{};
    }
    if (eng::GameObject* r = row.get()) eng::Destroy(r);
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::MessageDisplayer, "Tavrin::UserInterface::MessageDisplayer");
