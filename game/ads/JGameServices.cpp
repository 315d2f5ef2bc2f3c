/*
 * Stands in for an online game service with the local settings store. Signing in saves a profile
 * name, and a non-empty name is what counts as connected. Unlocking achievements and submitting
 * scores need that connection, while the two screens read the stored values without it.
 */
#include "game/ads/JGameServices.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "game/ads/JAds.h"
#include "game/ads/JAllCalls.h"

void JGameServices::OnCreate() {
    instance = eng::Ref<JGameServices>(this);
}

void JGameServices::OnDestroy() {
    if (instance.get() == this) instance = {};
}

std::string JGameServices::ProfileName() {
    return eng::Settings::GetString("LocalProfileName", "");
}

bool JGameServices::IsConnected() const {
    return !ProfileName().empty();
}

void JGameServices::SignIn() {
    isInitialize = true;
    // A profile saved earlier ends the call here, so the sign-in callback fires only when a new
    // profile is made.
    if (IsConnected()) return;
    const char* user = std::getenv("USER");
    // An unset or empty USER gives "Player"; the name must not be empty or IsConnected() would
    // stay false.
    const std::string name = user && *user ? user : "Player";
    eng::Settings::SetString("LocalProfileName", name);
    eng::Log::Info("[desktop] signed in to the local profile \"{}\"", name);
    JAllCalls::CallBackSignInGoogle();
}

void JGameServices::ShowAchivements() {
    JAds::EnsureLoaded();
    int unlocked = 0;
    // An achievement counts as unlocked from 100 upwards, the value UnlockAchivements() writes;
    // one never stored reads as 0.
    for (const auto& id : JAds::googleAchievementIDs)
        if (eng::Settings::GetInt("Achievement_" + id, 0) >= 100) ++unlocked;
    JAllCalls::ToastMessage("Achievements: " + std::to_string(unlocked) + " of " +
                            std::to_string(JAds::googleAchievementIDs.size()));
}

void JGameServices::ShowLeaderBoard() {
    JAllCalls::ToastMessage("Best score: " + std::to_string(eng::Settings::GetInt("LeaderboardBest", 0)));
}

void JGameServices::UnlockAchivements(int i) {
    JAds::EnsureLoaded();
    // The index is a position in the JAds id list: with 5 ids, 0 to 4 are accepted and anything
    // else is ignored.
    if (!IsConnected() || i < 0 || static_cast<size_t>(i) >= JAds::googleAchievementIDs.size()) return;
    eng::Settings::SetInt("Achievement_" + JAds::googleAchievementIDs[static_cast<size_t>(i)], 100);
}

void JGameServices::SubmitScore(long score) {
    if (!IsConnected()) return;
    // Only a strictly higher score is written: with 700 stored, 500 or 700 changes nothing.
    if (score > eng::Settings::GetInt("LeaderboardBest", 0))
        eng::Settings::SetInt("LeaderboardBest", static_cast<int>(score));
}

ENG_REGISTER_TYPE(JGameServices, "JGameServices");
