/*
 * Plays interstitial, video and rewarded placements through an SDK object that the component owns
 * and ticks every update. It requests no loads itself: each show first asks the SDK whether the
 * placement is loaded, and a show made before Initialize() starts the network. The isRewarded flag
 * ties a show to the SDK's rewarded event, which pays out only while the flag is up.
 */
#include "game/ads/JEngineAds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/JAdController.h"
#include "game/ads/JAds.h"
#include "game/ads/JAllCalls.h"
#include "game/ads/TestAdNetwork.h"

JEngineAds::JEngineAds() : m_Sdk(std::make_unique<TestAdNetwork>("Vorta", true)) {
    Listen();
}

JEngineAds::~JEngineAds() = default;

TestAdNetwork* JEngineAds::TestNetwork() {
    return dynamic_cast<TestAdNetwork*>(m_Sdk.get());
}

void JEngineAds::SetSdk(std::unique_ptr<AdNetworkSdk> sdk) {
    // Ignoring null keeps m_Sdk non-null, which the other methods rely on when they dereference it
    // unchecked. The handlers sit in the old SDK's events and go with it, hence the second
    // Listen().
    if (!sdk) return;
    m_Sdk = std::move(sdk);
    Listen();
}

void JEngineAds::Listen() {
    // Only a rewarded show asked for as one pays out; ShowAds() plays the placement without reward.
    m_Sdk->events.rewarded = [this](AdKind) {
        if (!isRewarded) return;
        // Lowered before the callback, so a repeated event for the same show cannot pay twice.
        isRewarded = false;
        JAllCalls::CallBackVideo();
    };
}

void JEngineAds::OnCreate() {
    instance = eng::Ref<JEngineAds>(this);
}

void JEngineAds::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void JEngineAds::OnUpdate() {
    m_Sdk->Update(eng::Time::UnscaledDelta());
}

void JEngineAds::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    if (!JAdController::shouldEnableAds) return;
    JAds::EnsureLoaded();
    // The boundary is inclusive: age 13 gets the kids' id, age 14 the ordinary one.
    gameId = JAllCalls::GetAge() <= 13 ? JAds::vortaAndroidIdKids : JAds::vortaAndroidId;
    if (m_Sdk->IsSupported()) m_Sdk->Initialize(gameId);
}

bool JEngineAds::isReadyAds() const {
    return m_Sdk->IsLoaded(AdKind::Rewarded);
}

bool JEngineAds::ShowPlacement(AdKind kind) {
    if (!isInitialized) {
        Initialize();
        return false;
    }
    // Drops a reward request left by an earlier show, so this placement cannot pay out on its
    // behalf.
    isRewarded = false;
    return m_Sdk->IsLoaded(kind) && m_Sdk->Show(kind);
}

bool JEngineAds::ShowInterstitialAd() {
    return ShowPlacement(AdKind::Interstitial);
}

bool JEngineAds::ShowSkipVideoAd() {
    return ShowPlacement(AdKind::Video);
}

bool JEngineAds::ShowRewardedVideo() {
    if (!isInitialized) Initialize();
    if (!isReadyAds()) return false;
    // Raised before Show() so it is already up whenever the event arrives, even during the call. A
    // refused show lowers it again.
    isRewarded = true;
    if (m_Sdk->Show(AdKind::Rewarded)) return true;
    isRewarded = false;
    return false;
}

void JEngineAds::ShowAds() {
    if (!isInitialized) {
        Initialize();
    } else if (!isReadyAds()) {
        JAllCalls::ShowDirectAds();
    } else {
        isRewarded = false;
        m_Sdk->Show(AdKind::Rewarded);
    }
}

void JEngineAds::GiveRewards() {
    isRewarded = true;
    ShowRewardedVideo();
}

ENG_REGISTER_TYPE(JEngineAds, "JEngineAds");
