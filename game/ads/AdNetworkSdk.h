#pragma once
#include <functional>
#include <string>

#include "game/ads/AdKind.h"

// What an ad network's SDK offers the adapters: initialise, load one advert of a kind, show a loaded
// one, and a bottom banner. Events arrive on the game thread during Update(). A phone build puts
// each network's real SDK behind this; the desktop uses TestAdNetwork.
class AdNetworkSdk {
public:
    struct Events {
        std::function<void(AdKind)> loaded;
        std::function<void(AdKind, const std::string& error)> failedToLoad;
        std::function<void(AdKind)> opened;
        std::function<void(AdKind)> closed;
        // A rewarded advert watched to the end.
        std::function<void(AdKind)> rewarded;
    };

    virtual ~AdNetworkSdk() = default;

    virtual bool IsSupported() const { return true; }
    virtual void Initialize(const std::string& appOrGameId) = 0;
    virtual bool IsInitialized() const = 0;
    // Starts loading; childDirected tags the request for child-directed treatment.
    virtual void Load(AdKind kind, const std::string& unitId, bool childDirected) = 0;
    virtual bool IsLoaded(AdKind kind) const = 0;
    // Shows a loaded advert; false when none is loaded.
    virtual bool Show(AdKind kind) = 0;
    // The first call requests a standard banner at the bottom of the screen.
    virtual void ShowBanner(const std::string& unitId, bool childDirected) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerVisible() const = 0;
    // Delivers the events that are due.
    virtual void Update(float dt) = 0;

    Events events;
};
