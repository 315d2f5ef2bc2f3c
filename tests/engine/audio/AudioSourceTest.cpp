/*
 * Checks how a source turns plays into voices, records and mixes, on the null backend so that no
 * sound device is needed. Tests build sources in code or from scene text, start them and advance
 * game time in fixed steps, so the end of a sound follows from clip length, pitch and time scale.
 * Audio::Recorded() logs the plays, while MixFor works out gain, pitch and direction from a
 * source's present settings without a play. Two tests rebuild the engine to show what belongs to a
 * single engine and how its backend is picked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

using eng::Audio;
using eng::AudioSource;

// The frame length used for stepping. Expected times in the tests leave a margin around a clip's
// end, because an end is noticed on a frame and not between two.
constexpr float kDt = 0.02f;

// Runs each test in an empty engine on the null backend and puts the caller's environment variable
// back afterwards, so a backend chosen for the whole test program still holds for other tests.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* prev = std::getenv("GLOAMWICK_AUDIO");
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // changes the variable. An unset variable becomes an empty string, which TearDown turns
        // back into unset.
        m_PrevBackend = prev ? prev : "";
        ::setenv("GLOAMWICK_AUDIO", "null", 1);
        engine = std::make_unique<eng::Engine>();
    }
    void TearDown() override {
        // The engine goes first, so it is shut down under the same setting it was built with.
        engine.reset();
        if (m_PrevBackend.empty())
            ::unsetenv("GLOAMWICK_AUDIO");
        else
            ::setenv("GLOAMWICK_AUDIO", m_PrevBackend.c_str(), 1);
    }
    // Without a parent the object is at the top level and is logged as "/Name"; with one, the
    // parent's name comes first, as in "/Rig/Speaker".
    AudioSource& MakeSource(const std::string& name, eng::GameObject* parent = nullptr) {
        auto& go = eng::CreateObject(name, parent);
        return go.AddComponent<AudioSource>();
    }
    std::unique_ptr<eng::Engine> engine;
    std::string m_PrevBackend;
};

TEST_F(AudioSourceTest, EveryPlayIsRecordedWithItsSourceClipAndSettings) {
    auto longClip = audiotest::Tone("sounds/hum.wav", 2.0f);
    auto shortClip = audiotest::Tone("sounds/tick.wav", 0.1f);
    auto& rig = eng::CreateObject("Rig");
    rig.transform().SetPosition({1, 2, 3});
    AudioSource& s = MakeSource("Speaker", &rig);
    s.clip = longClip;
    s.volume = 0.5f;
    s.SetPitch(1.25f);
    s.spatialBlend = 1;
    s.loop = true;
    // Twenty frames bring game time to 0.4, so the recorded time can be told from a default of 0.
    // Clearing afterwards leaves just the two plays below in the record.
    engine->Run(0.4f, kDt);
    Audio::ClearRecorded();
    s.Play();
    s.PlayOneShot(shortClip, 0.5f);
    EXPECT_EQ(std::string(Audio::Current().BackendName()), "null");

    const auto& rec = Audio::Recorded();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].source, "/Rig/Speaker");
    EXPECT_EQ(rec[0].clip, "sounds/hum.wav");
    EXPECT_FLOAT_EQ(rec[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(rec[0].pitch, 1.25f);
    EXPECT_FLOAT_EQ(rec[0].spatialBlend, 1.0f);
    // The rig was moved, not the speaker, so this shows that the record holds the world position
    // and not the local one.
    EXPECT_EQ(rec[0].position, eng::Vector3(1, 2, 3));
    EXPECT_NEAR(rec[0].time, 0.4f, 1e-4f);
    EXPECT_FALSE(rec[0].oneShot);
    EXPECT_TRUE(rec[0].loop);
    EXPECT_EQ(rec[1].clip, "sounds/tick.wav");
    EXPECT_FLOAT_EQ(rec[1].volume, 0.25f);  // source volume × one-shot scale
    EXPECT_TRUE(rec[1].oneShot);
    // The source loops, yet its one-shot must not, or the shot would have no end.
    EXPECT_FALSE(rec[1].loop);

    // A moved source records where it was when it played.
    rig.transform().SetPosition({-4, 0, 0});
    s.PlayOneShot(shortClip);
    EXPECT_EQ(Audio::Recorded().back().position, eng::Vector3(-4, 0, 0));
    Audio::ClearRecorded();
    EXPECT_TRUE(Audio::Recorded().empty());
}

// One row of the timing table: a clip, how it is played, and two moments on either side of its
// expected end.
struct Timing {
    const char* name;
    float length, pitch;
    bool loop;
    float playingAt, stoppedAt;  // seconds after the play; stoppedAt < 0: never stops
};

// A clip should last its length divided by its pitch: 0.5 / 2 = 0.25 s for "fast", so it still
// plays at 0.22 and has ended by 0.26; 0.5 / 0.5 = 1 s for "slow", checked at 0.96 and 1.02.
TEST_F(AudioSourceTest, IsPlayingLastsLengthOverPitchOnGameTime) {
    const Timing cases[] = {
        {"plain", 0.5f, 1.0f, false, 0.46f, 0.52f},
        {"fast", 0.5f, 2.0f, false, 0.22f, 0.26f},
        {"slow", 0.5f, 0.5f, false, 0.96f, 1.02f},
        {"looping", 0.3f, 1.0f, true, 0.5f, -1.0f},
    };
    for (const Timing& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& s = MakeSource(c.name);
        s.clip = audiotest::Tone(std::string("sounds/") + c.name + ".wav", c.length);
        s.pitch = c.pitch;
        s.loop = c.loop;
        // Times are measured from here because the cases share one engine and its clock keeps
        // running. The loops stop 1e-4 short of their target so that rounding in the summed frame
        // times does not add an extra frame.
        const float start = eng::Time::Now();
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        while (eng::Time::Now() - start < c.playingAt - 1e-4f) engine->Step(kDt);
        EXPECT_TRUE(s.IsPlaying());
        if (c.stoppedAt < 0) {
            // Two more seconds are over six lengths of the 0.3 s clip, so a loop that ended after
            // a few rounds would show.
            engine->Run(2.0f, kDt);
            EXPECT_TRUE(s.IsPlaying());
            s.Stop();
        } else {
            while (eng::Time::Now() - start < c.stoppedAt - 1e-4f) engine->Step(kDt);
            EXPECT_FALSE(s.IsPlaying());
        }
        EXPECT_FALSE(s.IsPlaying());
    }
}

TEST_F(AudioSourceTest, PauseTimeScaleAndPitchChangesMoveTheEnd) {
    AudioSource& s = MakeSource("Radio");
    s.clip = audiotest::Tone("sounds/radio.wav", 1.0f);
    s.Play();
    engine->Run(0.5f, kDt);
    EXPECT_NEAR(s.Time(), 0.5f, 1e-3f);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    // The pause outlasts the half second the clip has left, so a clip that kept running would have
    // ended by now.
    engine->Run(2.0f, kDt);
    EXPECT_NEAR(s.Time(), 0.5f, 1e-3f);  // a paused voice is kept, not finished
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    // Game time stopped: the clip waits.
    eng::Time::SetScale(0);
    engine->Run(1.0f, kDt);
    EXPECT_TRUE(s.IsPlaying());
    eng::Time::SetScale(1);
    // Doubling the pitch halfway plays the other half in half the time.
    s.SetPitch(2);
    // Half a second of clip is left, which at pitch 2 takes 0.25 s. After 0.2 s it still sounds,
    // and after 0.26 s it has ended.
    engine->Run(0.2f, kDt);
    EXPECT_TRUE(s.IsPlaying());
    engine->Run(0.06f, kDt);
    EXPECT_FALSE(s.IsPlaying());
    // Once the clip has ended the position reads 0 and does not stay at the clip's length.
    EXPECT_EQ(s.Time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsEverything) {
    AudioSource& s = MakeSource("Gun");
    s.clip = audiotest::Tone("sounds/idle.wav", 3.0f);
    auto shot = audiotest::Tone("sounds/shot.wav", 0.2f);
    // One-shots alone keep the source sounding until the last one ends.
    s.PlayOneShot(shot);
    // The shots last 0.2 s and start at 0 and 0.1, so they end at 0.2 and 0.3. The checks below
    // fall at 0.24, when one is left, and at 0.34, when both are over.
    engine->Run(0.1f, kDt);
    s.PlayOneShot(shot);
    EXPECT_EQ(s.OneShotVoices().size(), 2u);
    engine->Run(0.14f, kDt);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.OneShotVoices().size(), 1u);  // the first has ended and was let go
    engine->Run(0.1f, kDt);
    EXPECT_FALSE(s.IsPlaying());

    s.Play();
    s.PlayOneShot(shot);
    s.PlayOneShot(shot);
    EXPECT_TRUE(s.IsPlaying());
    // Restarting the clip leaves the one-shots alone.
    s.Play();
    EXPECT_EQ(s.OneShotVoices().size(), 2u);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.OneShotVoices().empty());
    // Two shots at the start, then Play, two shots and the second Play make six. A restart counts
    // as a play of its own, and Stop adds nothing.
    EXPECT_EQ(Audio::Recorded().size(), 6u);

    // A paused source wakes for a new one-shot, and its clip carries on from where it was.
    s.Play();
    engine->Run(0.5f, kDt);
    s.Pause();
    // Taken after the pause and compared after another 0.2 s, to show that the clip stood still
    // while paused and that the one-shot did not restart it.
    const float at = s.Time();
    engine->Run(0.2f, kDt);
    s.PlayOneShot(shot);
    EXPECT_FALSE(s.IsPaused());
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), at, 1e-4f);
}

// Each refusal has its own message naming the object, and a refused play leaves no record. That
// differs from a sound turned away by the voice limit, which is recorded as dropped.
TEST_F(AudioSourceTest, DisabledOrClipLessSourcesSayWhyAndStaySilent) {
    AudioSource& s = MakeSource("Mute");
    eng::LogCapture log;
    s.Play();
    EXPECT_TRUE(log.Contains("/Mute: the audio source has no clip to play"));
    s.PlayOneShot(std::shared_ptr<eng::AudioClip>());
    EXPECT_TRUE(log.Contains("/Mute: a one-shot was asked for without a clip"));
    s.clip = audiotest::Tone("sounds/a.wav", 1.0f);
    // The clip is set before the source is disabled, so the refusals that follow can only be put
    // down to the disabled state.
    s.SetEnabled(false);
    s.Play();
    s.PlayOneShot(s.clip);
    EXPECT_EQ(log.Count("/Mute: cannot play a disabled audio source"), 2);
    EXPECT_TRUE(Audio::Recorded().empty());
    // Disabling a playing source silences it; enabling does not resume without playOnAwake.
    s.playOnAwake = false;
    s.SetEnabled(true);
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    // Here the whole object is switched off and not the component, and that has to silence the
    // source too.
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    s.gameObject().SetActive(true);
    EXPECT_FALSE(s.IsPlaying());
    // Destroying the object mid-play is clean.
    s.Play();
    eng::Destroy(&s.gameObject());
    // The object is looked up again after a frame has passed, by which time the requested
    // destruction must have been carried out.
    engine->Step(kDt);
    EXPECT_EQ(eng::GameObject::Find("Mute"), nullptr);
}

TEST_F(AudioSourceTest, PlayClipAtPointMakesATemporaryPositionalObject) {
    auto clip = audiotest::Tone("sounds/boom.wav", 0.3f);
    engine->Step(kDt);
    eng::GameObject* go = AudioSource::PlayClipAtPoint(clip, {5, 0, -2}, 0.7f);
    ASSERT_NE(go, nullptr);
    // The object destroys itself when its clip ends, leaving the plain pointer dangling. The
    // reference turns false instead, so it is the one to test after the runs below.
    eng::Ref<eng::GameObject> ref(go);
    EXPECT_EQ(go->Name(), "One shot audio");
    EXPECT_EQ(go->transform().Position(), eng::Vector3(5, 0, -2));
    AudioSource* s = go->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
    EXPECT_TRUE(s->IsPlaying());
    ASSERT_EQ(Audio::Recorded().size(), 1u);
    const auto& r = Audio::Recorded()[0];
    EXPECT_EQ(r.source, "/One shot audio");
    EXPECT_EQ(r.clip, "sounds/boom.wav");
    EXPECT_FLOAT_EQ(r.volume, 0.7f);
    EXPECT_FLOAT_EQ(r.spatialBlend, 1.0f);
    EXPECT_EQ(r.position, eng::Vector3(5, 0, -2));

    engine->Run(0.26f, kDt);
    EXPECT_TRUE(ref);  // still sounding
    engine->Run(0.06f, kDt);
    EXPECT_FALSE(ref);  // gone at the end of the frame in which the clip ended

    EXPECT_EQ(AudioSource::PlayClipAtPoint(std::shared_ptr<eng::AudioClip>(), {0, 0, 0}), nullptr);
    // A clip held by reference works too.
    eng::GameObject* byRef = AudioSource::PlayClipAtPoint(*clip, {0, 1, 0});
    ASSERT_NE(byRef, nullptr);
    EXPECT_EQ(Audio::Recorded().back().clip, "sounds/boom.wav");
}

// The source is playing when it is copied, so the test can tell settings, which carry over, from
// voices, which do not.
TEST_F(AudioSourceTest, CopiesTakeTheSettingsButNotTheSound) {
    AudioSource& s = MakeSource("Torch");
    s.clip = audiotest::Tone("sounds/fire.wav", 2.0f);
    s.volume = 0.3f;
    s.minDistance = 2.5f;
    s.spatialBlend = 1;
    s.playOnAwake = false;
    s.Play();
    eng::GameObject* copy = eng::Instantiate(s.gameObject());
    AudioSource* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, s.clip);
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    EXPECT_FLOAT_EQ(c->minDistance, 2.5f);
    EXPECT_FALSE(c->IsPlaying());
    // Voice 0 stands for having no voice, so the copy has not taken over the original's handle.
    EXPECT_EQ(c->MainVoice(), 0u);
    c->Play();
    s.Stop();
    EXPECT_TRUE(c->IsPlaying());  // the voices are the copy's own
}

// MixFor is called directly, so no clip, play or frame is needed, and a change to the source or
// listener shows in the next call.
TEST_F(AudioSourceTest, RollOffBlendAndDirectionReachTheMix) {
    auto& cam = eng::CreateObject("Camera");
    cam.AddComponent<eng::AudioListener>();
    AudioSource& s = MakeSource("Bell");
    s.minDistance = 1;
    s.maxDistance = 20;
    Audio& a = Audio::Current();
    struct Case {
        const char* name;
        eng::Vector3 position;
        float blend, gain;
    };
    // Positional gain is minDistance over distance, with the distance held between minDistance and
    // maxDistance: 1 / 10 = 0.1 at 10, and 1 / 20 = 0.05 at 100 because the distance stops at 20.
    // The blend mixes this with a flat gain of 1, so half and half at 10 gives (1 + 0.1) / 2 =
    // 0.55.
    const Case cases[] = {
        {"flat far", {10, 0, 0}, 0, 1},
        {"positional inside min", {0.5f, 0, 0}, 1, 1},
        {"positional at 10", {10, 0, 0}, 1, 0.1f},
        {"half blend at 10", {10, 0, 0}, 0.5f, 0.55f},
        {"beyond max holds", {100, 0, 0}, 1, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.transform().SetPosition(c.position);
        s.spatialBlend = c.blend;
        EXPECT_NEAR(a.MixFor(s, 1).gain, c.gain, 1e-5f);
    }
    // Right of the listener pans right; turned around, the same place is on the left.
    s.transform().SetPosition({10, 0, 0});
    s.spatialBlend = 1;
    EXPECT_GT(a.MixFor(s, 1).listenerOffset.x, 0.99f);
    cam.transform().SetEulerAngles({0, 180, 0});
    EXPECT_LT(a.MixFor(s, 1).listenerOffset.x, -0.99f);
    // Flat sources sit ahead whatever the place.
    s.spatialBlend = 0;
    // The listener looks along -z, so this offset is straight ahead, even though the camera was
    // just turned around.
    EXPECT_EQ(a.MixFor(s, 1).listenerOffset, eng::Vector3(0, 0, -1));
    // Mute, master volume and bad numbers.
    s.mute = true;
    EXPECT_EQ(a.MixFor(s, 1).gain, 0.0f);
    s.mute = false;
    eng::AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.25f);
    EXPECT_FLOAT_EQ(a.MixFor(s, 1).gain, 0.25f);
    // Values above 1 are cut to 1. This also takes the master volume back to full, so the silence
    // checked next comes from the source's own volume.
    eng::AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 1.0f);
    s.volume = std::nanf("");
    s.pitch = -2;
    // NaN compares unequal to everything, so equality with 0 also shows that the bad volume did
    // not leak into the gain. A negative pitch must likewise come out positive, since a clip's
    // duration is its length divided by pitch.
    EXPECT_EQ(a.MixFor(s, 1).gain, 0.0f);
    EXPECT_GT(a.MixFor(s, 1).pitch, 0.0f);
}

TEST_F(AudioSourceTest, MasterVolumeBelongsToEachEngine) {
    eng::AudioListener::SetVolume(0.1f);
    // The old engine is destroyed before the new one is built; assigning directly would build the
    // second while the first still existed.
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 1.0f);
}

TEST_F(AudioSourceTest, SceneFilesCreateSourcesThatPlayOnAwake) {
    // The scene names its clip by path, so this one has to be a real file and not a clip in
    // memory. The path is pasted into the JSON unescaped, so it must not contain quotes or
    // backslashes.
    const std::string wav = audiotest::ToneWav("scene_hum.wav", 0.5f);
    const std::string scene = R"({ "name": "Hall", "objects": [
      { "name": "Camera", "components": [ { "type": "eng::AudioListener" } ] },
      { "name": "Clock", "position": [0, 1, 4], "components": [ { "type": "eng::AudioSource",
          "clip": { "asset": ")" +
                              wav + R"(" }, "volume": 0.4, "pitch": 0.9, "loop": true,
          "spatialBlend": 1, "minDistance": 2, "maxDistance": 30, "playOnAwake": true } ] },
      { "name": "Quiet", "components": [ { "type": "eng::AudioSource",
          "clip": { "asset": ")" +
                              wav + R"(" }, "playOnAwake": false } ] }
    ] })";
    ASSERT_TRUE(engine->Scenes().LoadFromText(scene, "hall.json"));
    AudioSource* s = eng::GameObject::Find("Clock")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->AssetPath(), wav);
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_FLOAT_EQ(s->pitch, 0.9f);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->maxDistance, 30.0f);
    engine->Step(kDt);
    EXPECT_TRUE(s->IsPlaying());
    // Two sources were loaded but one play is recorded, so "Quiet" was not started and then
    // stopped; it did not start at all.
    ASSERT_EQ(Audio::Recorded().size(), 1u);
    EXPECT_EQ(Audio::Recorded()[0].source, "/Clock");
    EXPECT_EQ(Audio::Recorded()[0].position, eng::Vector3(0, 1, 4));
    EXPECT_FALSE(eng::GameObject::Find("Quiet")->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_NE(eng::FindFirst<eng::AudioListener>(), nullptr);
    EXPECT_EQ(Audio::Current().ActiveListener(), eng::FindFirst<eng::AudioListener>());
}

TEST_F(AudioSourceTest, AMissingClipInASceneIsReportedWithItsPath) {
    eng::LogCapture log;
    const char* scene = R"({ "objects": [ { "name": "Door", "components": [
        { "type": "eng::AudioSource", "clip": { "asset": "sounds/no_such_clip.wav" } } ] } ] })";
    // A clip that cannot be read makes the load report failure, unlike a reverb zone with bad
    // values, which just logs a warning.
    EXPECT_FALSE(engine->Scenes().LoadFromText(scene, "door.json"));
    ASSERT_EQ(engine->Scenes().LastErrors().size(), 1u);
    EXPECT_NE(engine->Scenes().LastErrors()[0].find("sounds/no_such_clip.wav"), std::string::npos);
    EXPECT_TRUE(log.Contains("no_such_clip.wav: cannot be read"));
}

TEST_F(AudioSourceTest, BackendChoiceFollowsTheEnvironmentFirst) {
    struct Case {
        const char* env;
        bool deviceWanted;
        const char* expected;
    };
    // "openal" cases are left to the device test; here only choices that never open a device.
    const Case cases[] = {{"null", true, "null"}, {"null", false, "null"}, {"", false, "null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + (c.deviceWanted ? " wanted" : ""));
        ::setenv("GLOAMWICK_AUDIO", c.env, 1);
        // Both the variable and this wish are set before the engine is rebuilt, because the
        // backend is picked during construction.
        Audio::UseDevice(c.deviceWanted);
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        EXPECT_EQ(std::string(Audio::Current().BackendName()), c.expected);
    }
    // With no device wanted, the unknown value below cannot lead to one being opened. The log
    // capture also starts before the rebuild, since the warning is issued while the engine is
    // constructed.
    Audio::UseDevice(false);
    eng::LogCapture log;
    ::setenv("GLOAMWICK_AUDIO", "loud", 1);
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    EXPECT_EQ(std::string(Audio::Current().BackendName()), "null");
    EXPECT_TRUE(log.Contains("GLOAMWICK_AUDIO=\"loud\" is not openal or null"));
}

}  // namespace
