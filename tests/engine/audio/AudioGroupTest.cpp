/*
 * Checks that the volume of an AudioGroup reaches the sources in it, first in the numbers MixFor
 * works out and then in what the backend was last told for a playing voice. The fixture starts an
 * engine on the null backend, which keeps the mixes so that Sent can read them back. A changed
 * volume is looked for there after the next engine Step, without playing the source again. Further
 * tests cover out-of-range volumes and the group field in scene files and copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

using eng::Audio;
using eng::AudioGroup;
using eng::AudioSource;

class AudioGroupTest : public ::testing::Test {
protected:
    // The variable is set before the engine is made so that audio comes up on the null backend,
    // which Sent relies on.
    void SetUp() override {
        ::setenv("GLOAMWICK_AUDIO", "null", 1);
        engine = std::make_unique<eng::Engine>();
        clip = audiotest::Tone("sounds/bed.wav", 2.0f);
    }
    void TearDown() override {
        // The engine is shut down while the variable still names the null backend; the next test
        // sets it again.
        engine.reset();
        ::unsetenv("GLOAMWICK_AUDIO");
    }
    AudioSource& Source(const std::string& name, AudioGroup group) {
        auto& s = eng::CreateObject(name).AddComponent<AudioSource>();
        s.clip = clip;
        // Looping keeps a playing voice from running out after the clip's two seconds, however
        // many steps a test takes.
        s.loop = true;
        s.group = group;
        return s;
    }
    // What the device was last told for the source's own voice.
    const eng::VoiceMix* Sent(const AudioSource& s) {
        // On any other backend the cast gives null and so does Sent, which is why the test checks
        // the pointers before reading through them.
        auto* null = dynamic_cast<eng::NullAudioBackend*>(&Audio::Current().Backend());
        return null ? null->MixOf(s.MainVoice()) : nullptr;
    }
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::AudioClip> clip;
};

TEST_F(AudioGroupTest, EachSourceHearsMasterTimesItsOwnGroup) {
    struct Case {
        float master, music, effects, volume;
        AudioGroup group;
        float heard;       // the engine's gain, master included
        float sourceGain;  // what a device source gets (the listener carries the master)
    };
    // heard is master * group * volume and sourceGain leaves the master out. With master 0.5,
    // music 0.4 and volume 1 that is 0.2 and 0.4. In the last row the master is 0, so nothing is
    // heard although the source keeps its full gain.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, AudioGroup::Music, 1.0f, 1.0f},
        {1.0f, 0.5f, 1.0f, 1.0f, AudioGroup::Music, 0.5f, 0.5f},
        {1.0f, 0.5f, 1.0f, 1.0f, AudioGroup::Effects, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.25f, 0.8f, AudioGroup::Effects, 0.2f, 0.2f},
        {0.5f, 0.4f, 1.0f, 1.0f, AudioGroup::Music, 0.2f, 0.4f},
        {0.5f, 1.0f, 0.0f, 1.0f, AudioGroup::Effects, 0.0f, 0.0f},
        {0.0f, 1.0f, 1.0f, 1.0f, AudioGroup::Music, 0.0f, 1.0f},
    };
    Audio& a = Audio::Current();
    AudioSource& s = Source("Speaker", AudioGroup::Effects);
    for (const Case& c : cases) {
        a.SetMasterVolume(c.master);
        a.SetGroupVolume(AudioGroup::Music, c.music);
        a.SetGroupVolume(AudioGroup::Effects, c.effects);
        s.group = c.group;
        s.volume = c.volume;
        // No frame is stepped after the settings change, so MixFor has to use the current volumes
        // and the source's current group.
        const eng::VoiceMix m = a.MixFor(s, 1);
        EXPECT_NEAR(m.gain, c.heard, 1e-6f) << "master " << c.master << " music " << c.music;
        EXPECT_NEAR(m.sourceGain, c.sourceGain, 1e-6f) << "master " << c.master << " music " << c.music;
    }
}

TEST_F(AudioGroupTest, ASliderMovedWhileMusicPlaysReachesTheVoiceAtTheNextFrame) {
    AudioSource& music = Source("Music", AudioGroup::Music);
    AudioSource& hum = Source("Hum", AudioGroup::Effects);
    music.Play();
    hum.Play();
    // The first step gets the voices going with a mix on record, so the later checks measure a
    // change to sounds that are already playing.
    engine->Step(0.02f);
    ASSERT_NE(Sent(music), nullptr);
    ASSERT_NE(Sent(hum), nullptr);
    EXPECT_FLOAT_EQ(Sent(music)->sourceGain, 1.0f);

    Audio::Current().SetGroupVolume(AudioGroup::Music, 0.3f);
    engine->Step(0.02f);
    EXPECT_NEAR(Sent(music)->sourceGain, 0.3f, 1e-6f);
    // The effects voice must not move with the music slider; below, the music stays at 0.3 when
    // the effects change.
    EXPECT_NEAR(Sent(hum)->sourceGain, 1.0f, 1e-6f);

    Audio::Current().SetGroupVolume(AudioGroup::Effects, 0.6f);
    engine->Step(0.02f);
    EXPECT_NEAR(Sent(music)->sourceGain, 0.3f, 1e-6f);
    EXPECT_NEAR(Sent(hum)->sourceGain, 0.6f, 1e-6f);
}

TEST_F(AudioGroupTest, GroupVolumesAreClampedAndIgnoreWhatIsNotANumber) {
    Audio& a = Audio::Current();
    // Starting from 0.4 tells an ignored call from one that resets the volume to 1 or 0.
    a.SetGroupVolume(AudioGroup::Music, 0.4f);
    a.SetGroupVolume(AudioGroup::Music, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(a.GroupVolume(AudioGroup::Music), 0.4f);
    // Infinity is ignored like NaN and not clamped to 1, while finite values outside 0 to 1 are
    // clamped: 3 to 1 and -2 to 0.
    a.SetGroupVolume(AudioGroup::Music, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(a.GroupVolume(AudioGroup::Music), 0.4f);
    a.SetGroupVolume(AudioGroup::Music, 3.0f);
    EXPECT_FLOAT_EQ(a.GroupVolume(AudioGroup::Music), 1.0f);
    a.SetGroupVolume(AudioGroup::Effects, -2.0f);
    EXPECT_FLOAT_EQ(a.GroupVolume(AudioGroup::Effects), 0.0f);
    // Each engine starts with both groups at full volume.
    engine.reset();
    // The old engine is destroyed first, because assigning alone would build the new one while the
    // old still lived. Effects stood at 0 before, so reading 1 shows that nothing carried over.
    engine = std::make_unique<eng::Engine>();
    EXPECT_FLOAT_EQ(Audio::Current().GroupVolume(AudioGroup::Effects), 1.0f);
}

TEST_F(AudioGroupTest, SceneFilesNameTheGroupAndCopiesKeepIt) {
    const char* scene = R"({ "objects": [
      { "name": "Score", "components": [ { "type": "eng::AudioSource", "group": "music", "playOnAwake": false } ] },
      { "name": "Door", "components": [ { "type": "eng::AudioSource", "playOnAwake": false } ] } ] })";
    ASSERT_TRUE(engine->Scenes().LoadFromText(scene, "groups.json"));
    auto* score = eng::GameObject::Find("Score")->GetComponent<AudioSource>();
    EXPECT_EQ(score->group, AudioGroup::Music);
    // Door names no group and so gets the default, Effects.
    EXPECT_EQ(eng::GameObject::Find("Door")->GetComponent<AudioSource>()->group, AudioGroup::Effects);
    eng::GameObject* copy = eng::Instantiate(*eng::GameObject::Find("Score"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<AudioSource>()->group, AudioGroup::Music);

    const char* bad = R"({ "objects": [
      { "name": "Odd", "components": [ { "type": "eng::AudioSource", "group": "voices" } ] } ] })";
    // An unknown group name fails the load. The collected errors must mention both the field and
    // music, a name that would have been accepted.
    EXPECT_FALSE(engine->Scenes().LoadFromText(bad, "bad_groups.json"));
    std::string errors;
    for (const auto& e : engine->Scenes().LastErrors()) errors += e + "\n";
    EXPECT_NE(errors.find("group"), std::string::npos) << errors;
    EXPECT_NE(errors.find("music"), std::string::npos) << errors;
}

}  // namespace
