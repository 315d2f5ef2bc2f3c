#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Resources.h"

// The clips in content/sounds that the game names, as the sound generator makes them.
namespace {

namespace fs = std::filesystem;

struct ClipSpec {
    const char* name;
    float minLength, maxLength;
};

const ClipSpec kClips[] = {
    {"footstep_wood_1", 0.1f, 0.5f},
    {"footstep_wood_2", 0.1f, 0.5f},
    {"footstep_wood_3", 0.1f, 0.5f},
    {"footstep_concrete_1", 0.1f, 0.5f},
    {"footstep_concrete_2", 0.1f, 0.5f},
    {"footstep_concrete_3", 0.1f, 0.5f},
    {"door_open", 0.5f, 2.0f},
    {"door_close", 0.3f, 1.5f},
    {"gunshot", 0.3f, 2.0f},
    {"ghost_breath", 1.0f, 2.2f},
    {"ui_click", 0.02f, 0.2f},
    {"pickup", 0.1f, 0.6f},
    {"empty_click", 0.05f, 0.3f},
    {"reload", 0.4f, 1.5f},
};

std::string PathOf(const char* name) {
    return std::string("sounds/") + name + ".wav";
}

std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Peak(const eng::AudioClip& c) {
    double m = 0;
    for (std::int16_t s : c.Data()) m = std::max(m, std::abs(double(s)) / 32768);
    return m;
}

// Zero crossings per second: a rough measure of how bright a sound is.
double Brightness(const eng::AudioClip& c) {
    int n = 0;
    for (size_t i = 1; i < c.Data().size(); ++i) n += (c.Data()[i] >= 0) != (c.Data()[i - 1] >= 0);
    return n / double(c.Length());
}

TEST(SoundContentTest, EveryNamedClipIsAShortCleanMonoWav) {
    for (const ClipSpec& spec : kClips) {
        SCOPED_TRACE(spec.name);
        const fs::path file = eng::Resources::FullPath(PathOf(spec.name));
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_LT(fs::file_size(file), 100u * 1024u);
        const auto bytes = Bytes(file);
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes[34], 16);  // bits per sample
        auto clip = eng::AudioClip::LoadAsset(PathOf(spec.name));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Length(), spec.minLength);
        EXPECT_LE(clip->Length(), spec.maxLength);
        EXPECT_GT(Peak(*clip), 0.3);
        EXPECT_LT(Peak(*clip), 0.999);  // not clipped flat
        // Starts and ends at rest, so playing it never clicks.
        EXPECT_LT(std::abs(clip->Data().front()), 300);
        EXPECT_LT(std::abs(clip->Data().back()), 300);
    }
}

TEST(SoundContentTest, ClipsAreDistinctAndSurfacesSoundDifferent) {
    std::map<std::string, std::shared_ptr<eng::AudioClip>> clips;
    for (const ClipSpec& spec : kClips) clips[spec.name] = eng::AudioClip::LoadAsset(PathOf(spec.name));
    for (auto& [a, ca] : clips)
        for (auto& [b, cb] : clips) {
            ASSERT_TRUE(ca && cb);
            if (a < b) {
                EXPECT_NE(ca->Data(), cb->Data()) << a << " and " << b << " are the same sound";
            }
        }
    // Concrete is hard and gritty, wood dull and hollow: every concrete step is brighter.
    for (int w = 1; w <= 3; ++w)
        for (int c = 1; c <= 3; ++c) {
            const auto& wood = *clips["footstep_wood_" + std::to_string(w)];
            const auto& concrete = *clips["footstep_concrete_" + std::to_string(c)];
            EXPECT_GT(Brightness(concrete), 2 * Brightness(wood)) << w << " vs " << c;
        }
}

TEST(SoundContentTest, CommittedClipsAreWhatTheGeneratorMakesNow) {
#ifdef GLOAMWICK_BUILD_DIR
    const fs::path tool = fs::path(GLOAMWICK_BUILD_DIR) / "tools" / "soundgen";
#else
    const fs::path tool;
#endif
    if (tool.empty() || !fs::exists(tool)) GTEST_SKIP() << "soundgen is not built";
    const fs::path out = audiotest::TempDir() / "generated";
    const std::string cmd = "'" + tool.string() + "' --out '" + out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Within a step or two of rounding, so another libm or optimiser does not count as stale.
    for (const ClipSpec& spec : kClips) {
        SCOPED_TRACE(spec.name);
        auto fresh = eng::AudioClip::LoadAsset((out / (std::string(spec.name) + ".wav")).string());
        auto committed = eng::AudioClip::LoadAsset(PathOf(spec.name));
        ASSERT_TRUE(fresh && committed);
        ASSERT_EQ(fresh->Data().size(), committed->Data().size()) << "content/sounds is stale: run soundgen";
        int worst = 0;
        for (size_t i = 0; i < fresh->Data().size(); ++i)
            worst = std::max(worst, std::abs(int(fresh->Data()[i]) - int(committed->Data()[i])));
        EXPECT_LE(worst, 2) << "content/sounds is stale: run soundgen";
    }
}

}  // namespace
