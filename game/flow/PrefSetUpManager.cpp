/*
 * Seeds the settings store with starting values, either when the component is created or when the
 * registered method is called; both ways end in the same static function. The key "FirstTime"
 * guards the work, so only a store without a positive value there is written. Times are stored as
 * text made by CalendarClock, counters as integers and the sound switches as the words "On".
 */
#include "game/flow/PrefSetUpManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "game/flow/CalendarClock.h"

namespace Tavrin {

void PrefSetUpManager::Describe(eng::TypeBuilder<PrefSetUpManager>& d) {
    d.Method("SetUpFirstRun",
             std::function<void(PrefSetUpManager&)>([](PrefSetUpManager&) { SetUpFirstRun(); }));
}

void PrefSetUpManager::OnCreate() {
    SetUpFirstRun();
}

void PrefSetUpManager::SetUpFirstRun() {
    using eng::Settings;
    // A missing key reads as 0 and lets the setup go on; any value above 0 ends it before anything
    // is overwritten.
    if (Settings::GetInt("FirstTime", 0) > 0) return;
    // One stamp is shared by the plain due times below, so they all hold the same moment.
    const std::string now = CalendarClock::NowPlus(0);
    Settings::SetInt("FirstTime", 1);
    Settings::SetInt("Level", 1);
    for (const char* key : {"videoDiamondTime", "videoMovesTime"}) Settings::SetString(key, now);
    Settings::SetInt("CurrentLive", 5);
    Settings::SetInt("DiamondVideo", 1);
    Settings::SetInt("videoMoves", 1);
    for (const char* key : {"RateTime", "CurrentLiveTime", "FreeLootNextTime", "DailyReward",
                            "TrainingNextTime", "FreePowerNextTime", "FreeCoinsNextTime", "FreeGemsNextTime",
                            "DailyChallengeNextTime", "VipSessionEnd", "CarSessionEnd"})
        Settings::SetString(key, now);
    struct Later {
        const char* key;
        double hours;
    };
    // Hours are counted from this run: 0 is due at once, while "LimitedOffer2" with 5 gets a time
    // five hours ahead.
    for (const Later& l : {Later{"Bonus1NextTime", 0}, Later{"ChargeSubTime", 0}, Later{"RentGun", 0},
                           Later{"LimitedOffer2", 5}, Later{"LimitedOffer1", 24}, Later{"Bonus2NextTime", 24},
                           Later{"VipSession", 38}, Later{"CarSession", 8}, Later{"Bonus3NextTime", 48},
                           Later{"Bonus4NextTime", 72}})
        Settings::SetString(l.key, CalendarClock::NowPlus(l.hours));
    // A separate key from "CurrentLive" above, which starts at 5.
    Settings::SetInt("CurrentLives", 4);
    for (const char* key : {"NoOfFreeLoot", "NoOfDailyLoot", "NoOfTraining", "FreeRewardCoins",
                            "FreeRewardPower", "FreeRewardGems", "DailyChallenge"})
        Settings::SetInt(key, 0);
    Settings::SetString("Sound", "On");
    Settings::SetString("Music", "On");
    eng::Log::Info("first run: the settings store has its starting layout");
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::PrefSetUpManager, "Tavrin::PrefSetUpManager");
