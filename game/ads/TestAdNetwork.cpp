/*
 * Imitates an ad network with one slot per advert kind, each moving from empty through loading and
 * loaded to showing and back. Load starts a countdown that Update runs down, so the owner must
 * call Update each frame for any load to finish. Show accepts only a loaded slot and builds a
 * TestAdScreen, whose callback returns to ScreenFinished. The owner learns of each step through
 * the event callbacks, and the banner lives apart from the slots.
 */
#include "game/ads/TestAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdCanvasBuilder.h"
#include "game/ads/TestAdScreen.h"

TestAdNetwork::TestAdNetwork(std::string network, bool loadsByItself)
    : m_Network(std::move(network)), m_LoadsByItself(loadsByItself) {}

// Screens reach back through a callback that checks this flag, so it is cleared before anything is
// destroyed. Objects are destroyed only while an engine is running.
TestAdNetwork::~TestAdNetwork() {
    *m_Alive = false;
    if (eng::Engine::Current()) {
        if (eng::GameObject* s = m_ScreenObject.get()) eng::Destroy(s);
        if (eng::GameObject* b = m_BannerObject.get()) eng::Destroy(b);
    }
}

std::vector<std::string>& TestAdNetwork::ShowLog() {
    static std::vector<std::string> log;
    return log;
}

TestAdScreen* TestAdNetwork::Screen() const {
    eng::GameObject* o = m_ScreenObject.get();
    // An object that reports itself destroyed counts as no screen, so it does not block the next
    // Show.
    return o && !o->IsDestroyed() ? o->GetComponent<TestAdScreen>() : nullptr;
}

void TestAdNetwork::Initialize(const std::string& id) {
    if (!m_Supported) return;
    m_Initialized = true;
    m_InitId = id;
    eng::Log::Info("[desktop] {} test network initialised with \"{}\"", m_Network, id);
    // A network that loads by itself uses the initialisation id as the unit id for all three
    // kinds.
    if (m_LoadsByItself)
        for (AdKind k : {AdKind::Interstitial, AdKind::Video, AdKind::Rewarded}) Load(k, id, false);
}

void TestAdNetwork::Load(AdKind kind, const std::string& unitId, bool childDirected) {
    m_Requests.push_back({kind, unitId, childDirected});
    Slot& s = m_Slots[Index(kind)];
    // The request is recorded above even when the slot is showing and the load is refused. In the
    // other states the countdown starts afresh, so loading a filled slot again makes it
    // unavailable until it finishes.
    if (s.state == State::Showing) return;
    s.state = State::Loading;
    s.framesLeft = std::max(1, loadFrames);
}

bool TestAdNetwork::IsLoaded(AdKind kind) const {
    return m_Slots[Index(kind)].state == State::Loaded;
}

bool TestAdNetwork::Show(AdKind kind) {
    Slot& s = m_Slots[Index(kind)];
    // One screen at a time for this network, whatever the kind.
    if (s.state != State::Loaded || Screen()) return false;
    s.state = State::Showing;
    const std::string what = m_Network + " " + AdKindName(kind);
    ShowLog().push_back(what);
    eng::Log::Info("[desktop] showing a test advert: {}", what);

    // Built inactive so that the screen knows what it shows when it is created.
    auto& o = eng::CreateObject("TestAd " + what);
    o.SetActive(false);
    eng::KeepAcrossScenes(o);
    AdCanvasBuilder::MakeCanvas(o, 900);
    auto& sc = o.AddComponent<TestAdScreen>();
    sc.kind = kind;
    sc.network = m_Network;
    sc.skipDelay = videoSkipDelay;
    sc.length = rewardedLength;
    std::weak_ptr<bool> alive = m_Alive;
    // The screen's object can outlive the network, so the raw this is used only while the shared
    // flag still exists and is true.
    sc.onFinished = [this, alive](AdKind k, bool watched) {
        if (auto a = alive.lock(); a && *a) ScreenFinished(k, watched);
    };
    o.SetActive(true);
    m_ScreenObject = eng::Ref<eng::GameObject>(&o);
    if (events.opened) events.opened(kind);
    return true;
}

void TestAdNetwork::ScreenFinished(AdKind kind, bool watchedToTheEnd) {
    // Emptied before the events, so a handler can call Load from closed without being refused as
    // still showing. The reward is reported before the closing.
    m_Slots[Index(kind)].state = State::Empty;
    if (kind == AdKind::Rewarded && watchedToTheEnd && events.rewarded) events.rewarded(kind);
    if (events.closed) events.closed(kind);
    if (m_LoadsByItself) Load(kind, m_InitId, false);
}

void TestAdNetwork::ShowBanner(const std::string& unitId, bool childDirected) {
    // The first unit id given stays for good; later calls only show the banner again.
    if (m_BannerUnit.empty()) {
        m_BannerUnit = unitId;
        m_BannerChildDirected = childDirected;
        eng::Log::Info("[desktop] {} test banner requested at the bottom of the screen", m_Network);
    }
    SetBannerShown(true);
}

void TestAdNetwork::HideBanner() {
    SetBannerShown(false);
}

void TestAdNetwork::SetBannerShown(bool shown) {
    // Set even without an engine, so the visible state can be read when there is nothing to draw.
    // The object is built once and afterwards only switched on and off.
    m_BannerVisible = shown;
    eng::GameObject* b = m_BannerObject.get();
    if (shown && !b && eng::Engine::Current()) {
        auto& o = eng::CreateObject("TestAd " + m_Network + " banner");
        eng::KeepAcrossScenes(o);
        AdCanvasBuilder::MakeCanvas(o, 850);
        auto& strip = AdCanvasBuilder::Rect(o, "Strip", {0.5f, 0}, {0.5f, 0}, {728, 90}, {0, 45});
        strip.gameObject().AddComponent<eng::Image>().color = eng::Color(0.1f, 0.1f, 0.12f, 0.92f);
        AdCanvasBuilder::Label(strip.gameObject(), "Text", {0, 0}, {1, 1},
                               "Test banner (" + m_Network + ") - no real advert", 22);
        m_BannerObject = eng::Ref<eng::GameObject>(&o);
        b = &o;
    }
    if (b) b->SetActive(shown);
}

void TestAdNetwork::Update(float) {
    for (size_t i = 0; i < m_Slots.size(); ++i) {
        Slot& s = m_Slots[i];
        // The counter drops only for loading slots. With loadFrames at 2, the first update leaves
        // 1 and moves on, and the second reaches 0 and finishes the load.
        if (s.state != State::Loading || --s.framesLeft > 0) continue;
        const auto kind = static_cast<AdKind>(i);
        // The fill setting is read when the load ends, so a change made during loading still
        // counts. The state is set before the event so that a handler can call Show at once.
        if (m_Fill[i]) {
            s.state = State::Loaded;
            if (events.loaded) events.loaded(kind);
        } else {
            s.state = State::Empty;
            if (events.failedToLoad) events.failedToLoad(kind, "No fill");
        }
    }
}
