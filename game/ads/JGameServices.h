#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Achievements and the leaderboard. On the desktop the player signs in to a local profile (named
// after the system user) kept in the settings store, and achievements and the best score are kept
// there too; the achievement and leaderboard screens are toasts listing them.
class JGameServices : public eng::Component {
public:
    static inline eng::Ref<JGameServices> instance;
    bool isInitialize = false;
    std::string PlusUrl;

    bool IsConnected() const;
    void SignIn();
    void SignOut() {}
    void ShowAchivements();
    void ShowLeaderBoard();
    void UnlockAchivements(int i);
    void SubmitScore(long score);
    // The local profile's name; empty before sign-in.
    static std::string ProfileName();

    void OnCreate() override;
    void OnDestroy() override;
};
