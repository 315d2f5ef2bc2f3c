/*
 * Drives a headless engine through a small level and checks what the audio system works out for
 * its voices. The fixture loads the level; a test then moves the camera, door or sources, steps
 * frames, and reads results from three places. The current Audio object gives the listener's room
 * and the voice count, the recorded plays keep values fixed at the moment of a play, and the null
 * backend holds the mix of a voice now sounding. Room, occlusion and velocity are brought up to
 * date by frames, so a change to the scene needs a step before its effect is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/ReverbZone.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

// Rooms and walls as the recorder hears them: the values every voice is given, headless.
namespace {

using eng::Audio;
using eng::AudioSource;
using eng::GameObject;
using eng::Vector3;

// Two rooms side by side along x (a dead "Store" and an echoing "Hall"), a wall between x = 4.9
// and 5.1 with a door in it, and the listener in the west room.
const char* kLevel = R"({"name": "RoomsFixture", "objects": [
  {"name": "Camera", "position": [2, 1.5, 0], "components": [{"type": "eng::AudioListener"}]},
  {"name": "Store", "position": [2.5, 1.5, 0],
   "components": [{"type": "eng::ReverbZone", "size": [5, 3, 6], "preset": "WoodenSmallRoom", "blendDistance": 1}]},
  {"name": "Hall", "position": [10, 3, 0],
   "components": [{"type": "eng::ReverbZone", "size": [10, 6, 6], "preset": "Hangar", "blendDistance": 1,
                   "decayTime": 7.5}]},
  {"name": "WallNorth", "position": [5, 1.5, 1.75], "components": [{"type": "eng::BoxCollider", "size": [0.2, 3, 2.5]}]},
  {"name": "WallSouth", "position": [5, 1.5, -1.75], "components": [{"type": "eng::BoxCollider", "size": [0.2, 3, 2.5]}]},
  {"name": "DoorHinge", "position": [5, 0, 0.5], "children": [
    {"name": "Panel", "position": [0, 1.5, -0.5], "components": [{"type": "eng::BoxCollider", "size": [0.1, 3, 1]}]}]},
  {"name": "Ghost", "position": [8, 1.5, 0],
   "components": [{"type": "eng::CapsuleCollider", "radius": 0.4, "height": 1.8},
                  {"type": "eng::AudioSource", "spatialBlend": 1, "loop": true, "playOnAwake": false}]},
  {"name": "Radio", "position": [3, 1.5, 2],
   "components": [{"type": "eng::AudioSource", "spatialBlend": 1, "loop": true, "playOnAwake": false}]},
  {"name": "Music", "components": [{"type": "eng::AudioSource", "loop": true, "playOnAwake": false}]}
]})";

// Gives each test a new engine with kLevel loaded and a two-second clip. The level's sources have
// no clip and playOnAwake off, so nothing sounds until a test assigns the clip and calls Play.
class AudioRoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("GLOAMWICK_AUDIO", "null", 1);
        // The backend is chosen while the engine is built, so the environment variable has to be
        // set before this.
        engine = std::make_unique<eng::Engine>();
        std::string errors;
        const bool ok = engine->Scenes().LoadFromText(kLevel, "rooms-fixture.json");
        for (const auto& e : engine->Scenes().LastErrors()) errors += e + "\n";
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a level
        // that failed to load. The joined errors say which part was rejected.
        ASSERT_TRUE(ok) << errors;
        clip = audiotest::Tone("sounds/hum.wav", 2.0f);
    }
    void TearDown() override {
        engine.reset();
        ::unsetenv("GLOAMWICK_AUDIO");
    }
    // The name must belong to a loaded object that has an AudioSource, because both lookups are
    // dereferenced directly.
    AudioSource& Source(const char* name) { return *GameObject::Find(name)->GetComponent<AudioSource>(); }
    // Reads the mix the null backend holds for the source's main voice; one-shot voices are not
    // reached this way. ASSERT macros need a void function, so a missing voice is reported with
    // EXPECT, and the static empty mix gives the returned reference something that outlives the
    // call.
    const eng::VoiceMix& Mix(AudioSource& s) {
        auto* null = dynamic_cast<eng::NullAudioBackend*>(&Audio::Current().Backend());
        static const eng::VoiceMix none;
        const eng::VoiceMix* m = null ? null->MixOf(s.MainVoice()) : nullptr;
        EXPECT_NE(m, nullptr);
        return m ? *m : none;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.02f);
    }
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::AudioClip> clip;
};

TEST_F(AudioRoomsTest, TheListenersRoomIsBlendedAcrossTheDoorway) {
    AudioSource& music = Source("Music");
    music.clip = clip;
    music.Play();
    GameObject& cam = *GameObject::Find("Camera");
    eng::ReverbProperties store, hangar;
    ASSERT_TRUE(eng::ReverbProperties::Preset("WoodenSmallRoom", &store));
    ASSERT_TRUE(eng::ReverbProperties::Preset("Hangar", &hangar));
    struct Case {
        const char* where;
        float x;
        const char* strongest;  // "" outside both
        float amount, decay;
    };
    // Store spans x 0 to 5 and Hall x 5 to 15, both with a blend distance of 1. At 15.5 the
    // listener is 0.5 past the Hall, halfway through the blend, hence an amount of 0.5. Near the
    // doorway both zones are within reach, and the one the listener stands in must be the
    // strongest. A decay of -1 skips the decay check.
    const Case cases[] = {
        {"deep in the store", 2.5f, "Store", 1, store.decayTime},
        {"in the doorway, store side", 4.6f, "Store", 1, -1},
        {"in the doorway, hall side", 5.4f, "Hall", 1, -1},
        {"just outside the hall's far wall", 15.5f, "Hall", 0.5f, 7.5f},
        {"deep in the hall: its own decay replaces the preset's", 10, "Hall", 1, 7.5f},
        {"outside every room", 30, "", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        cam.transform().SetPosition({c.x, 1.5f, 0});
        Frames(1);
        const eng::ReverbZone* z = Audio::Current().StrongestZone();
        EXPECT_EQ(z ? z->gameObject().Name() : std::string(), c.strongest);
        EXPECT_NEAR(Audio::Current().RoomAmount(), c.amount, 0.05f);
        if (c.decay > 0) EXPECT_NEAR(Audio::Current().Room().decayTime, c.decay, 1e-3f);
    }
    // Across the doorway the decay moves between the two rooms' values, never outside them.
    float last = 0;
    // Steps of 0.25 are exact in binary, so x reaches 7 without drift. Comparing with the previous
    // decay catches a dip or jump back where the strongest zone changes at x 5, which the range
    // checks alone would let through.
    for (float x = 3.5f; x <= 7; x += 0.25f) {
        cam.transform().SetPosition({x, 1.5f, 0});
        Frames(1);
        const float d = Audio::Current().Room().decayTime;
        EXPECT_GE(d, last - 1e-4f) << "x " << x;
        EXPECT_GE(d, store.decayTime - 1e-4f);
        EXPECT_LE(d, 7.5f + 1e-4f);
        last = d;
    }
    // What the recorder keeps: the room of each play, heard by positional sources only.
    cam.transform().SetPosition({10, 1.5f, 0});
    // The listener's room is worked out per frame, so one must pass after the camera moves for the
    // plays below to record the Hall.
    Frames(1);
    AudioSource& ghost = Source("Ghost");
    ghost.clip = clip;
    ghost.Play();
    // Playing the music again after the ghost makes its entry the last and the ghost's the one
    // before, which the indices below rely on.
    music.Play();
    const auto& rec = Audio::Recorded();
    ASSERT_GE(rec.size(), 2u);
    EXPECT_EQ(rec[rec.size() - 2].room, "Hall");
    EXPECT_FLOAT_EQ(rec[rec.size() - 2].reverb, 1);
    EXPECT_FLOAT_EQ(rec.back().reverb, 0) << "a flat source has no place in the room";
    EXPECT_TRUE(Mix(ghost).reverbSend);
    EXPECT_FALSE(Mix(music).reverbSend);
    ghost.bypassReverbZones = true;
    // The ghost is already sounding when the flag changes, so this shows that the send is
    // refreshed for live voices and not just set at the start of a play.
    Frames(1);
    EXPECT_FALSE(Mix(ghost).reverbSend);
}

TEST_F(AudioRoomsTest, BadZonesWarnAndTheRestPlayOn) {
    struct Case {
        const char* name;
        const char* zone;
        const char* warning;
        bool heard;  // the zone still gives an echo
        float decay;
    };
    // A box without a positive size on every axis gives no echo at all, and its decay of 0 is not
    // looked at. An unknown preset keeps the zone working, with a decay of 1.49. The zone text is
    // spliced into an open JSON object, so it has to be a list of members without braces.
    const Case cases[] = {
        {"negative size", R"("size": [-2, 3, 4], "preset": "Hangar")", "must be positive on every axis",
         false, 0},
        {"flat box", R"("size": [2, 0, 4])", "must be positive on every axis", false, 0},
        {"unknown preset", R"("size": [8, 8, 8], "preset": "Cathedral")", "unknown preset \"Cathedral\"",
         true, 1.49f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases expect the same warning, so the capture is made anew for each case;
        // one shared capture could pass the second on the first one's message.
        eng::LogCapture log;
        const std::string text = std::string(R"({"name": "BadZone", "objects": [
          {"name": "Camera", "components": [{"type": "eng::AudioListener"}]},
          {"name": "Zone", "components": [{"type": "eng::ReverbZone", )") +
                                 c.zone + R"(}]},
          {"name": "Speaker", "components": [{"type": "eng::AudioSource", "spatialBlend": 1, "playOnAwake": false}]}]})";
        // A bad zone is a warning and not a load error, so loading must still succeed.
        ASSERT_TRUE(engine->Scenes().LoadFromText(text, "bad-zone.json"));
        EXPECT_TRUE(log.Contains(c.warning));
        EXPECT_TRUE(log.Contains("/Zone")) << "the warning names the object";
        AudioSource& s = Source("Speaker");
        s.clip = clip;
        s.Play();
        Frames(2);
        EXPECT_TRUE(s.IsPlaying());
        EXPECT_FLOAT_EQ(Audio::Current().RoomAmount(), c.heard ? 1.0f : 0.0f);
        if (c.heard) EXPECT_NEAR(Audio::Current().Room().decayTime, c.decay, 1e-3f);
    }
}

// The shut panel fills the opening from z -0.5 to 0.5, and the line from the listener at x 2 to
// the ghost at x 8 passes through it at z 0. The hinge is at z 0.5, so a quarter turn lays the
// panel along x, out of that line. The ghost's own capsule encloses its source and must not count
// as an obstacle.
TEST_F(AudioRoomsTest, ShutDoorsMuffleOpenedOnesDoNot) {
    AudioSource& ghost = Source("Ghost");
    ghost.clip = clip;
    ghost.Play();
    // Starting sounds are checked at once, so the first frame is already muffled.
    EXPECT_FLOAT_EQ(Audio::Recorded().back().occlusion, 1);
    EXPECT_LT(Mix(ghost).directGainHF, 0.1f);
    Frames(1);
    EXPECT_FLOAT_EQ(ghost.OcclusionValue(), 1);

    // The door swings open on its hinge: within a few frames the ghost is heard clearly.
    GameObject::Find("DoorHinge")->transform().SetEulerAngles({0, -90, 0});
    // Twelve frames are 0.24 s, which has to cover both the next ray check and the easing. Float
    // equality with 0 means the easing must arrive at its target, not merely approach it.
    Frames(12);
    EXPECT_FLOAT_EQ(ghost.OcclusionValue(), 0);
    EXPECT_FLOAT_EQ(Mix(ghost).directGainHF, 1);
    EXPECT_FLOAT_EQ(Mix(ghost).directGain, 1);

    // Shut again, it eases back in rather than switching.
    GameObject::Find("DoorHinge")->transform().SetEulerAngles({0, 0, 0});
    float seen = 0;
    bool between = false;
    // Looks at the value after each frame, because a sudden switch would end at the same 1 as a
    // gradual one.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        seen = ghost.OcclusionValue();
        between = between || (seen > 0.05f && seen < 0.95f);
    }
    EXPECT_TRUE(between);
    EXPECT_FLOAT_EQ(seen, 1);

    // A source in the listener's own room, its own collider around it, and a flat source are clear.
    AudioSource& radio = Source("Radio");
    radio.clip = clip;
    radio.Play();
    AudioSource& music = Source("Music");
    music.clip = clip;
    music.Play();
    Frames(8);
    EXPECT_FLOAT_EQ(radio.OcclusionValue(), 0);
    EXPECT_FLOAT_EQ(music.OcclusionValue(), 0);
    EXPECT_FLOAT_EQ(Mix(music).directGainHF, 1);
}

TEST_F(AudioRoomsTest, RaysStayWithinTheBudgetAndEverySourceIsCheckedInTurn) {
    auto& occ = Audio::Current().Occlusion();
    occ.raysPerFrame = 8;
    occ.framesBetweenChecks = 2;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) {
        auto& go = eng::CreateObject("Wailer" + std::to_string(i));
        // A straight line from the listener at x 2 to a source at x 8 crosses the wall at x 5 with
        // half the source's z. The source at z -2 crosses at -1, behind the wall, while the one at
        // z -0.6 crosses at -0.3, inside the opening.
        go.transform().SetPosition({8, 1.5f, -2 + 0.2f * float(i)});
        auto& s = go.AddComponent<AudioSource>();
        s.spatialBlend = 1;
        s.loop = true;
        s.clip = clip;
        s.Play();
        sources.push_back(&s);
    }
    Frames(1);
    // Everything starts muffled (the check at the start); open the door and count.
    GameObject::Find("DoorHinge")->transform().SetEulerAngles({0, -90, 0});
    int most = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        most = std::max(most, occ.RaysThisFrame());
    }
    EXPECT_LE(most, 8);
    // Without this, the limit above would also be met by casting no rays at all.
    EXPECT_GT(most, 0);
    // The ones in line with the doorway heard the door open; those behind the wall still do not.
    int clear = 0, hidden = 0;
    // The conditional yields one of the two counters itself, so the increment lands on the chosen
    // one. A source still easing counts as hidden.
    for (AudioSource* s : sources) (s->OcclusionValue() < 0.01f ? clear : hidden) += 1;
    EXPECT_GT(clear, 0);
    EXPECT_GT(hidden, 0);
    EXPECT_EQ(clear + hidden, 20) << "every source was checked again after the door opened";
    // Off, the rays stop and the mix is clear.
    Audio::Current().SetOcclusionEnabled(false);
    // Turning occlusion off takes full effect within one frame, unlike the opened door, which
    // eases.
    Frames(1);
    EXPECT_EQ(occ.RaysThisFrame(), 0);
    for (AudioSource* s : sources) EXPECT_FLOAT_EQ(s->OcclusionValue(), 0);
}

// A lower priority number means a more important sound: ghost 0, music 64, radio 128, footsteps
// 200. With four voices allowed, a new sound replaces the least important one, and among equals
// the oldest.
TEST_F(AudioRoomsTest, TheLeastImportantVoiceGivesWayAndTheGhostIsNeverDropped) {
    Audio& a = Audio::Current();
    a.SetVoiceLimit(4);
    AudioSource& ghost = Source("Ghost");
    ghost.priority = 0;
    ghost.clip = clip;
    ghost.Play();
    AudioSource& music = Source("Music");
    music.priority = 64;
    music.clip = clip;
    music.Play();
    AudioSource& radio = Source("Radio");  // 128 by default
    eng::LogCapture log;
    // Ghost and music hold two of the four voices, so the first two shots fill the rest and the
    // other eight each replace the radio's oldest.
    for (int i = 0; i < 10; ++i) radio.PlayOneShot(clip);
    EXPECT_EQ(a.VoiceCount(), 4);
    EXPECT_TRUE(ghost.IsPlaying());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(radio.OneShotVoices().size(), 2u) << "the newest one-shots replaced the oldest";
    // A sound less important than everything sounding is the one not started.
    AudioSource& footsteps = eng::CreateObject("Steps").AddComponent<AudioSource>();
    footsteps.priority = 200;
    // At 200 this ranks below the voices now sounding, so it is refused. The refused play is still
    // recorded, marked as dropped.
    footsteps.PlayOneShot(clip);
    EXPECT_TRUE(footsteps.OneShotVoices().empty());
    EXPECT_TRUE(log.Contains("voices are sounding"));
    EXPECT_TRUE(Audio::Recorded().back().dropped);
    EXPECT_FALSE(Audio::Recorded()[Audio::Recorded().size() - 2].dropped) << "the radio's last shot played";
    // The ghost's screams get through: everything less important gives way first, then, with only
    // the ghost left, its own oldest sound.
    for (int i = 0; i < 6; ++i) ghost.PlayOneShot(clip);
    EXPECT_EQ(a.VoiceCount(), 4);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(radio.OneShotVoices().empty());
    EXPECT_EQ(ghost.OneShotVoices().size(), 4u);
    EXPECT_TRUE(ghost.IsPlaying());
    // Voices that end leave room.
    ghost.Stop();
    music.Stop();
    Frames(1);
    EXPECT_EQ(a.VoiceCount(), 0);
}

TEST_F(AudioRoomsTest, HeadphonesAreASettingAndDopplerStaysOffUnlessAsked) {
    eng::Settings::SetInt(Audio::kHeadphonesSetting, 1);
    EXPECT_TRUE(Audio::HeadphonesWanted());
    Audio::Current().SetHeadphones(false);
    // The fallback of -1 tells a stored 0 from a missing setting, so this proves that
    // SetHeadphones wrote the value back.
    EXPECT_EQ(eng::Settings::GetInt(Audio::kHeadphonesSetting, -1), 0);
    EXPECT_FALSE(Audio::HeadphonesWanted());

    AudioSource& ghost = Source("Ghost");
    ghost.clip = clip;
    ghost.Play();
    // Moves the ghost, runs one frame and returns the velocity by value, so the result does not
    // change with later frames.
    auto runAt = [&](float x) {
        ghost.transform().SetPosition({x, 1.5f, 0});
        Frames(1);
        return Mix(ghost).velocity;
    };
    runAt(8);
    EXPECT_EQ(runAt(7.9f), Vector3(0)) << "no Doppler by default";
    Audio::Current().SetDopplerFactor(1);
    // The result is ignored: this frame just sets a known starting position with Doppler on. The
    // next move, from 7.8 to 7.7, then gives -0.1 / 0.02 = -5.
    runAt(7.8f);
    EXPECT_NEAR(runAt(7.7f).x, -5, 1e-3f) << "0.1 m in a 0.02 s frame";
}

}  // namespace
