#pragma once

// The kinds of full-screen advert a network serves.
enum class AdKind { Interstitial = 0, Video = 1, Rewarded = 2 };

constexpr const char* AdKindName(AdKind k) {
    switch (k) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Video:
            return "video";
        case AdKind::Rewarded:
            return "rewarded";
    }
    return "?";
}
