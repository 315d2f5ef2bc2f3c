#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ads/AdNetworkSdk.h"

class TestAdScreen;
namespace eng {
class GameObject;
}

// The desktop's local test network: honest stand-in for an ad network's SDK. Loads finish after a
// few frames (filled or not, as scripted), and a shown advert is a real screen on an ad canvas that
// says it is a test advert: an interstitial with a close button, a video whose skip button appears
// after its delay, a rewarded video that grants its reward only when watched to the end. Nothing it
// does claims that a real advert was shown.
class TestAdNetwork : public AdNetworkSdk {
public:
    explicit TestAdNetwork(std::string network, bool loadsByItself = false);
    ~TestAdNetwork() override;

    // Scripting (tests, and a desktop setting to see the fallbacks).
    void SetFill(AdKind kind, bool fill) { m_Fill[Index(kind)] = fill; }
    void SetFillAll(bool fill) { m_Fill.fill(fill); }
    void SetSupported(bool supported) { m_Supported = supported; }
    int loadFrames = 2;
    float videoSkipDelay = 5;  // seconds before a video can be skipped
    float rewardedLength = 8;  // seconds a rewarded video runs

    struct Request {
        AdKind kind;
        std::string unitId;
        bool childDirected;
    };
    const std::vector<Request>& Requests() const { return m_Requests; }
    const std::string& InitializedWith() const { return m_InitId; }
    const std::string& Network() const { return m_Network; }
    const std::string& BannerUnit() const { return m_BannerUnit; }
    bool BannerChildDirected() const { return m_BannerChildDirected; }
    // The advert on screen, if any.
    TestAdScreen* Screen() const;

    // Every advert any test network showed in this run, as "Google interstitial".
    static std::vector<std::string>& ShowLog();

    // Called by the screen when it goes away.
    void ScreenFinished(AdKind kind, bool watchedToTheEnd);

    bool IsSupported() const override { return m_Supported; }
    void Initialize(const std::string& id) override;
    bool IsInitialized() const override { return m_Initialized; }
    void Load(AdKind kind, const std::string& unitId, bool childDirected) override;
    bool IsLoaded(AdKind kind) const override;
    bool Show(AdKind kind) override;
    void ShowBanner(const std::string& unitId, bool childDirected) override;
    void HideBanner() override;
    bool IsBannerVisible() const override { return m_BannerVisible; }
    void Update(float dt) override;

private:
    enum class State { Empty, Loading, Loaded, Showing };
    struct Slot {
        State state = State::Empty;
        int framesLeft = 0;
    };
    static size_t Index(AdKind k) { return static_cast<size_t>(k); }
    void SetBannerShown(bool shown);

    std::string m_Network;
    bool m_LoadsByItself;
    bool m_Supported = true;
    bool m_Initialized = false;
    std::string m_InitId;
    std::array<Slot, 3> m_Slots;
    std::array<bool, 3> m_Fill{true, true, true};
    std::vector<Request> m_Requests;
    eng::Ref<eng::GameObject> m_ScreenObject;
    eng::Ref<eng::GameObject> m_BannerObject;
    bool m_BannerVisible = false;
    std::string m_BannerUnit;
    bool m_BannerChildDirected = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
