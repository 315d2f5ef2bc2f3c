/*
 * Gives the ads tests a fixture that keeps one test's state away from the next and drives the
 * engine by hand. SetUp switches to an emptied data directory and resets shared ads state, the
 * test or derived fixture then picks the document source, and Start builds the ads object. Frames
 * pass only when a helper or the test steps the engine, so whatever needs a frame has to be
 * stepped for before it is checked.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/BigAd2017.h"
#include "game/ads/InAppReviewManager.h"
#include "game/ads/JAdController.h"
#include "game/ads/JAds.h"
#include "game/ads/JAdsHandler.h"
#include "game/ads/JAllCalls.h"
#include "game/ads/JEngineAds.h"
#include "game/ads/JFacebook.h"
#include "game/ads/JFacebookAds.h"
#include "game/ads/JGameServices.h"
#include "game/ads/JGoogleAds.h"
#include "game/ads/JMoreGameList.h"
#include "game/ads/JNotification.h"
#include "game/ads/JRewardVideoHandler.h"
#include "game/ads/SmallAd2017.h"
#include "game/ads/TestAdNetwork.h"
#include "game/ads/TestAdScreen.h"
#include "game/ads/ToastOverlay.h"

namespace adstest {

// A fresh engine, a data directory of its own, and the persistent ads object as the start-up scene
// makes it. Tests choose what the mediator fetches (a loopback server, or nothing: the stored
// document) before Start().
class AdsRig : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("GLOAMWICK_DATA_DIR");
        ASSERT_NE(base, nullptr);
        m_Base = base;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterised tests contain slashes, which would create nested directories:
        // Failures/AdsFetchFailureTest becomes Failures_AdsFetchFailureTest.
        for (char& c : name)
            if (c == '/') c = '_';
        dataDir = m_Base / name;
        std::filesystem::remove_all(dataDir);
        ::setenv("GLOAMWICK_DATA_DIR", dataDir.c_str(), 1);
        // Reopening has to follow the change of the variable, so that the settings belong to this
        // test's emptied directory.
        eng::Settings::Reopen();
        JAds::Load();
        // Both addresses are cleared after Load, so nothing it put there remains; a fixture with a
        // server sets its own later.
        JAds::xmlUrlAndroid.clear();
        JAds::imagePathUrl.clear();
        JAdController::operatingSystem = "Linux 6.1.0 x86_64";
        TestAdNetwork::ShowLog().clear();
        ToastOverlay::History().clear();
        eng::Settings::SetInt("IsAccepted", 1);
    }

    // SetUp takes the variable as the base of its own directory, so leaving the changed value in
    // place would nest the next test's directory inside this one.
    void TearDown() override {
        eng::Settings::Close();
        ::setenv("GLOAMWICK_DATA_DIR", m_Base.c_str(), 1);
    }

    // The ads object with every service; `configure` may change the components before they start.
    void Start(std::function<void(eng::GameObject&)> configure = {}) {
        auto& o = eng::CreateObject("Ads");
        // The object stays inactive while it is assembled, so the timeouts, the delays and
        // whatever configure changes are in place before the components start.
        o.SetActive(false);
        o.AddComponent<AdsDataHelper>();
        o.AddComponent<JAllCalls>();
        o.AddComponent<JNotification>();
        o.AddComponent<JAdsHandler>();
        o.AddComponent<JMoreGameList>();
        o.AddComponent<BigAd2017>();
        o.AddComponent<SmallAd2017>();
        o.AddComponent<JGoogleAds>();
        o.AddComponent<JFacebookAds>();
        o.AddComponent<JEngineAds>();
        o.AddComponent<JRewardVideoHandler>();
        o.AddComponent<InAppReviewManager>();
        o.AddComponent<JGameServices>();
        o.AddComponent<JFacebook>();
        auto& c = o.AddComponent<JAdController>();
        // These short limits bound how long a failing fetch can take. They are set before
        // configure runs, which can therefore override them.
        c.fetchConnectTimeoutMs = 500;
        c.fetchTimeoutMs = 1000;
        for (TestAdNetwork* n :
             {o.GetComponent<JGoogleAds>()->TestNetwork(), o.GetComponent<JFacebookAds>()->TestNetwork(),
              o.GetComponent<JEngineAds>()->TestNetwork()}) {
            n->videoSkipDelay = 0;
            n->rewardedLength = 0;
        }
        if (configure) configure(o);
        o.SetActive(true);
        ads = eng::Ref<eng::GameObject>(&o);
    }

    // A service whose instance is gone is skipped here, whereas Google, Facebook and Vorta below
    // dereference theirs and need Start to have run.
    std::vector<TestAdNetwork*> Networks() {
        std::vector<TestAdNetwork*> out;
        if (JGoogleAds* g = JGoogleAds::instance.get()) out.push_back(g->TestNetwork());
        if (JFacebookAds* f = JFacebookAds::instance.get()) out.push_back(f->TestNetwork());
        if (JEngineAds* e = JEngineAds::instance.get()) out.push_back(e->TestNetwork());
        return out;
    }
    TestAdNetwork& Google() { return *JGoogleAds::instance->TestNetwork(); }
    TestAdNetwork& Facebook() { return *JFacebookAds::instance->TestNetwork(); }
    TestAdNetwork& Vorta() { return *JEngineAds::instance->TestNetwork(); }

    // With the default length, Step(20) is 2 s of game time however little real time it takes.
    void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // Frames of 0.1 s until game time reaches `t`.
    void StepTo(float t) {
        while (eng::Time::Now() < t) engine.Step(0.1f);
    }
    // Real frames until `done` holds or a few seconds pass (for the loopback server).
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        // The limit counts real time because the server answers in real time. The condition is
        // asked once more on return, so one met by the very last frame still counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine.Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Closes whatever test advert is on screen; false when none is.
    bool CloseAd() {
        for (TestAdNetwork* n : Networks())
            if (TestAdScreen* s = n->Screen()) {
                s->Close();
                // This frame lets the ads components react to the closing before the caller checks
                // the result.
                Step();
                return true;
            }
        return false;
    }

    eng::Engine engine;
    eng::Ref<eng::GameObject> ads;
    std::filesystem::path dataDir;

private:
    std::filesystem::path m_Base;
};

}  // namespace adstest
