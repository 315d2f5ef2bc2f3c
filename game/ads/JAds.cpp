/*
 * Fills the static strings and lists of the ads layer from a JSON catalogue. Load opens the
 * document, then two local helpers copy one key at a time into its field, so a bad entry costs
 * that field alone. EnsureLoaded guards Load with a file-wide flag. The fields are read directly,
 * so a caller that needs them runs EnsureLoaded first or may see empty strings.
 */
#include "game/ads/JAds.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/net/ServerConfig.h"
#include "engine/scene/Resources.h"

namespace {
bool g_Loaded = false;
}

void JAds::Load() {
    // Set before the read, so EnsureLoaded does not retry after a missing or malformed file; a
    // direct call to Load still does.
    g_Loaded = true;
    const std::string path = eng::Resources::FullPath("ads/ads.json");
    std::string error;
    const auto doc = eng::JsonFile::Read(path, eng::FileKind::Catalogue, &error);
    if (!doc || !doc->is_object()) {
        eng::Log::Error("Ads identifiers: {}", error.empty() ? path + ": not an object" : error);
        return;
    }
    const std::string server = eng::ServerConfig::Address("ads");
    auto text = [&](const char* key, std::string& out, bool onServer = false) {
        const auto it = doc->find(key);
        if (it == doc->end() || !it->is_string()) {
            eng::Log::Error("{}: \"{}\" is missing or not a text", path, key);
            return;
        }
        std::string v = it->get<std::string>();
        // A leading slash marks a path on the ads server: "/list.xml" becomes the server address
        // followed by "/list.xml". Without a server address the result is empty, and that replaces
        // the old value.
        if (onServer && !v.empty() && v.front() == '/') v = server.empty() ? std::string() : server + v;
        out = v;
    };
    auto list = [&](const char* key, std::vector<std::string>& out) {
        const auto it = doc->find(key);
        if (it == doc->end() || !it->is_array()) {
            eng::Log::Error("{}: \"{}\" is missing or not a list", path, key);
            return;
        }
        // Cleared after the type check, so a wrong entry keeps the old list. Elements that are not
        // text are skipped and later ones move up: ["a", 5, "b"] puts "b" at index 1.
        out.clear();
        for (const auto& v : *it)
            if (v.is_string()) out.push_back(v.get<std::string>());
    };
    text("appVersion", appVersion);
    text("applicationIdentifier", applicationIdentifier);
    text("appId", appId);
    text("xmlUrlAndroid", xmlUrlAndroid, true);
    text("imagePathUrl", imagePathUrl, true);
    text("termsOfUseUrl", termsOfUseUrl);
    text("privacyPolicyUrl", privacyPolicyUrl);
    text("moreGameUrlAndroid", moreGameUrlAndroid);
    text("moreGameUrlIOS", moreGameUrlIOS);
    text("storePagePrefix", storePagePrefix);
    text("shareLink", shareLink);
    text("vortaAndroidId", vortaAndroidId);
    text("vortaAndroidIdKids", vortaAndroidIdKids);
    text("vortaIOSId", vortaIOSId);
    text("googleAndroidAppId", googleAndroidAppId);
    text("googleAndroidInterestitialId", googleAndroidInterestitialId);
    text("googleAndroidvideoId", googleAndroidvideoId);
    text("googleAndroidRewardedVideoId", googleAndroidRewardedVideoId);
    text("googleAndroidBannerId", googleAndroidBannerId);
    text("facebookInterestitialPlacementId", facebookInterestitialPlacementId);
    text("facebookRewardPlacementId", facebookRewardPlacementId);
    text("youTubeSubUrl", youTubeSubUrl);
    text("facebookPage", facebookPage);
    list("youTubeVideoUrls", youTubeVideoUrls);
    text("googleLeaderBoardAndroidID", googleLeaderBoardAndroidID);
    list("googleAchievementIDs", googleAchievementIDs);
}

void JAds::EnsureLoaded() {
    if (!g_Loaded) Load();
}
