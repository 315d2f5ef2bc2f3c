/*
 * Plays clips through SoundPlayer and AudioUtils and reads the results back from the list that
 * eng::Audio records. The fixture clears that list and fills a player with three clips, and each
 * test then adds the objects and sources it needs. Covered are playing on a given source, on the
 * scene's flat source and at a position, as well as cloning. The delay test at the end needs no
 * engine and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/AudioUtils.h"
#include "game/core/DelayedSound.h"
#include "game/core/QueuedSound.h"
#include "game/core/SoundPlayer.h"

namespace Tavrin {
namespace {

using Method = ItemSelection::Method;

// 4410 samples at 44100 per second make a clip of 0.1 s, short enough to end within a brief engine
// run.
std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
    return eng::AudioClip::FromSamples(name, std::vector<std::int16_t>(4410, 100), 1, 44100);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorded list is static and outlives a single test, so without this the counts would
        // include sounds from earlier tests.
        eng::Audio::ClearRecorded();
        for (const char* n : {"a", "b", "c"}) sound.m_Clips.Add(Clip(n));
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> out;
        for (const auto& r : eng::Audio::Recorded()) out.push_back(r.clip);
        return out;
    }
    // Members are destroyed in reverse order, so the player and its clips go before the engine
    // does.
    eng::Engine engine;
    SoundPlayer sound;
};

TEST_F(SoundTest, PlaySelectsAClipAndRandomisesVolumeAndPitch) {
    auto& o = eng::CreateObject("Speaker");
    auto& source = o.AddComponent<eng::AudioSource>();
    sound.m_VolumeRange = {0.2f, 0.4f};
    sound.m_PitchRange = {1.5f, 2.0f};
    sound.m_VolumeMultiplier = 0.5f;
    eng::Random::Seed(4);
    // A new player's last index is -1, so three sequence picks take positions 0, 1 and 2, and 2 is
    // what remains in m_LastClipPlayed.
    for (int i = 0; i < 3; ++i) sound.Play(Method::Sequence, &source, 2);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"a", "b", "c"}))
        << "a last index out of range starts over";
    for (const auto& r : eng::Audio::Recorded()) {
        EXPECT_TRUE(r.oneShot);
        // The volume is a draw from the range times the multiplier times the call's own factor:
        // 0.2 · 0.5 · 2 = 0.2 up to 0.4 · 0.5 · 2 = 0.4. The small margin absorbs float rounding.
        EXPECT_GE(r.volume, 0.2f * 0.5f * 2 - 1e-6f);
        EXPECT_LE(r.volume, 0.4f * 0.5f * 2 + 1e-6f);
        EXPECT_GE(r.pitch, 1.5f);
        EXPECT_LE(r.pitch, 2.0f);
    }
    EXPECT_EQ(sound.m_LastClipPlayed, 2);
}

TEST_F(SoundTest, DefaultPlayNeverRepeatsTheLastClip) {
    auto& o = eng::CreateObject("Speaker");
    auto& source = o.AddComponent<eng::AudioSource>();
    // This overload takes no method and must exclude the last clip by itself. No seed is set,
    // because the rule has to hold for every random sequence.
    for (int i = 0; i < 30; ++i) sound.Play(&source);
    const auto played = PlayedClips();
    ASSERT_EQ(played.size(), 30u);
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]);
}

// A null source, an empty clip list and a scene without AudioUtils must each end quietly, with
// nothing recorded. The empty player also keeps its last index at -1.
TEST_F(SoundTest, NothingToPlayOrNowhereToPlayIt) {
    sound.Play(Method::Random, nullptr);
    SoundPlayer silent;
    auto& o = eng::CreateObject("Speaker");
    auto& source = o.AddComponent<eng::AudioSource>();
    silent.Play(Method::Random, &source);
    silent.Play2D(Method::Random);
    silent.PlayAtPosition(Method::Random, {1, 2, 3});
    sound.Play2D(Method::Random);  // no AudioUtils in the scene
    EXPECT_TRUE(eng::Audio::Recorded().empty());
    EXPECT_EQ(silent.m_LastClipPlayed, -1);
}

TEST_F(SoundTest, Play2DGoesThroughTheScenesFlatSource) {
    auto& o = eng::CreateObject("Audio");
    auto& utils = o.AddComponent<AudioUtils>();
    auto& flat = o.AddComponent<eng::AudioSource>();
    utils.m_2DAudioSource = &flat;
    // A range with equal ends takes chance out of the volume, so it can be checked as a number: 1
    // · 0.5 · 0.5 = 0.25.
    sound.m_VolumeRange = {1, 1};
    sound.m_VolumeMultiplier = 0.5f;
    sound.Play2D(Method::Sequence, 0.5f);
    ASSERT_EQ(eng::Audio::Recorded().size(), 1u);
    EXPECT_EQ(eng::Audio::Recorded()[0].clip, "a");
    EXPECT_NEAR(eng::Audio::Recorded()[0].volume, 0.25f, 1e-6);
    EXPECT_EQ(eng::Audio::Recorded()[0].source, o.Path());
}

TEST_F(SoundTest, PlayAtPositionUsesATemporarySourceThere) {
    sound.PlayAtPosition(Method::Sequence, {4, 5, 6});
    ASSERT_EQ(eng::Audio::Recorded().size(), 1u);
    const auto& r = eng::Audio::Recorded()[0];
    EXPECT_EQ(r.position, eng::Vector3(4, 5, 6));
    EXPECT_EQ(r.spatialBlend, 1);
    engine.Run(1);  // the clip lasts 0.1 s
    size_t sources = 0;
    // The search spans the whole active scene. The test adds no source of its own, so any source
    // found here would be the temporary one left behind.
    engine.Scenes().Active()->ForEachObject([&](eng::GameObject& g) {
        if (g.GetComponent<eng::AudioSource>()) ++sources;
    });
    EXPECT_EQ(sources, 0u) << "the temporary source is removed when the clip ends";
}

TEST_F(SoundTest, CreateSoundSource) {
    auto& parent = eng::CreateObject("Handler");
    struct Case {
        bool is2D;
        float blend;
    };
    // A 2D source gets spatial blend 0 and a 3D one gets 1; the other settings must come out the
    // same either way.
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        eng::AudioSource* s =
            AudioUtils::CreateSoundSource("Voice", &parent.transform(), {0, 1, 0}, c.is2D, 0.3f, 2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->gameObject().Name(), "Voice");
        EXPECT_EQ(s->gameObject().Parent(), &parent);
        // The offset is local to the parent, so it is compared with the local position and not
        // with a world position.
        EXPECT_EQ(s->gameObject().transform().LocalPosition(), eng::Vector3(0, 1, 0));
        EXPECT_EQ(s->volume, 0.3f);
        EXPECT_EQ(s->spatialBlend, c.blend);
        EXPECT_EQ(s->minDistance, 2);
    }
}

TEST_F(SoundTest, CloneSharesTheClipsInANewList) {
    SoundPlayer copy = sound.Clone();
    EXPECT_EQ(copy.ClipCount(), 3);
    // The clips are shared pointers, and equality here means the very same clip object. Only the
    // list around them is new, which is why clearing the copy leaves three clips in the original.
    EXPECT_EQ(copy.m_Clips[0], sound.m_Clips[0]);
    copy.m_Clips.Clear();
    EXPECT_EQ(sound.ClipCount(), 3);
}

TEST(DelayedSound, GetDelay) {
    struct Case {
        eng::Vector2 range;
        float lo, hi;
    };
    // Where the ends differ, a negative end counts by its size: -0.2 and 0.3 give delays from 0.2
    // to 0.3. The ends may also come in descending order, as in the last case.
    const Case cases[] = {
        {{-0.2f, 0.3f}, 0.2f, 0.3f},
        {{0.1f, 0.1f}, 0.1f, 0.1f},
        {{-0.4f, -0.4f}, -0.4f, -0.4f},  // equal ends keep their sign
        {{0.5f, 0.2f}, 0.2f, 0.5f},
    };
    eng::Random::Seed(2);
    for (const auto& c : cases) {
        DelayedSound d;
        d.DelayRange = c.range;
        for (int i = 0; i < 50; ++i) {
            const float v = d.GetDelay();
            EXPECT_GE(v, c.lo) << c.range.x << "," << c.range.y;
            EXPECT_LE(v, c.hi) << c.range.x << "," << c.range.y;
        }
    }
    QueuedSound q(DelayedSound{}, 3.5f);
    EXPECT_EQ(q.PlayTime, 3.5f);
}

}  // namespace
}  // namespace Tavrin
