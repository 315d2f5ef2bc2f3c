/*
 * Checks the game's sound files against a table of expected names, lengths and loop flags. Clips()
 * expands the table into one entry per file. The tests load those files through the engine and
 * measure them with small helpers for peak, loudness, brightness and ring, while two tests read
 * the table itself because they need the variants grouped. The last test runs the generator tool,
 * when it is built, and compares its output with the committed files sample by sample. The tests
 * share only the constant table and list, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Resources.h"

// The clips in content/sounds that the game names, as the sound generator makes them.
namespace {

namespace fs = std::filesystem;

// Makes the fifth value of a row readable; rows that leave it out take the default of false.
constexpr bool kLoop = true;

// One clip, or a family of variants played in turn (name_1 .. name_n).
struct ClipFamily {
    const char* name;
    // A count of n gives name_1 to name_n and no file with the bare name.
    int variants;  // 0: a single clip called `name`
    // Bounds in seconds, both inclusive, applied to each variant on its own.
    float minLength, maxLength;
    // A looping clip skips the check for quiet ends and must pass the seam test instead.
    bool loop = false;
};

// A row ties together a WAV in the sounds folder, an entry in its README and a recipe in the
// generator; changing a name or variant count here without the other three fails a test below.
const ClipFamily kFamilies[] = {
    // Footsteps, landings and hits on each surface.
    {"footstep_wood", 3, 0.1f, 0.5f},
    {"footstep_concrete", 3, 0.1f, 0.5f},
    {"footstep_metal", 3, 0.1f, 0.6f},
    {"footstep_carpet", 3, 0.1f, 0.5f},
    {"land_concrete", 2, 0.3f, 1.0f},
    {"land_wood", 2, 0.3f, 1.0f},
    {"land_metal", 2, 0.3f, 1.0f},
    {"land_carpet", 2, 0.3f, 1.0f},
    {"bullet_hit_concrete", 3, 0.2f, 0.8f},
    {"bullet_hit_wood", 3, 0.2f, 0.8f},
    {"bullet_hit_metal", 3, 0.2f, 0.8f},
    {"bullet_hit_flesh", 3, 0.2f, 0.8f},
    {"slash_concrete", 2, 0.2f, 0.8f},
    {"slash_wood", 2, 0.2f, 0.8f},
    {"slash_metal", 2, 0.2f, 0.8f},
    {"slash_flesh", 2, 0.2f, 0.8f},
    {"stab_concrete", 2, 0.2f, 0.8f},
    {"stab_wood", 2, 0.2f, 0.8f},
    {"stab_metal", 2, 0.2f, 0.8f},
    {"stab_flesh", 2, 0.2f, 0.8f},
    {"footstep_plaster", 3, 0.1f, 0.5f},
    {"footstep_tiles", 3, 0.1f, 0.5f},
    {"footstep_water", 3, 0.1f, 0.5f},
    {"land_plaster", 2, 0.3f, 1.0f},
    {"land_tiles", 2, 0.3f, 1.0f},
    {"land_water", 2, 0.3f, 1.0f},
    {"bullet_hit_plaster", 3, 0.2f, 0.8f},
    {"bullet_hit_tiles", 3, 0.2f, 0.8f},
    {"bullet_hit_water", 3, 0.2f, 0.8f},
    {"bullet_hit_ghost", 3, 0.2f, 0.8f},
    // Level props and the escape door.
    {"door_open", 0, 0.5f, 2.0f},
    {"door_close", 0, 0.3f, 1.5f},
    {"door_locked", 0, 0.3f, 1.2f},
    {"door_unlock", 0, 0.3f, 1.2f},
    {"drawer_open", 0, 0.3f, 1.2f},
    {"drawer_close", 0, 0.3f, 1.2f},
    {"chest_unlock", 0, 0.3f, 1.2f},
    {"chest_open", 0, 0.8f, 2.5f},
    {"chest_close", 0, 0.3f, 1.5f},
    {"generator_hum", 0, 4.0f, 10.0f, kLoop},
    {"generator_switch", 0, 1.0f, 4.0f},
    {"electric_buzz", 0, 4.0f, 10.0f, kLoop},
    {"electric_zap", 0, 0.2f, 1.2f},
    {"light_flicker", 0, 0.2f, 1.2f},
    {"escape_lock_open", 0, 0.5f, 1.5f},
    {"escape_chain_fall", 0, 0.8f, 2.5f},
    {"escape_plank_break", 0, 0.8f, 2.5f},
    {"escape_door_open", 0, 1.5f, 4.0f},
    {"keypad_digit", 3, 0.05f, 0.5f},
    {"keypad_accept", 0, 0.4f, 1.5f},
    {"keypad_deny", 0, 0.1f, 0.8f},
    {"water_barrel_leak", 0, 4.0f, 10.0f, kLoop},
    {"glass_break", 0, 0.5f, 2.0f},
    {"crate_break", 0, 0.5f, 2.0f},
    // Weapons.
    {"gunshot", 0, 0.3f, 2.0f},
    {"empty_click", 0, 0.05f, 0.3f},
    {"reload", 0, 0.4f, 1.5f},
    {"rifle_shot", 0, 0.3f, 2.0f},
    {"shotgun_shot", 0, 0.3f, 2.0f},
    {"rifle_reload", 0, 0.8f, 2.5f},
    {"shotgun_shell_insert", 0, 0.1f, 0.6f},
    {"shotgun_pump", 0, 0.3f, 1.0f},
    {"shell_drop", 3, 0.2f, 1.0f},
    {"fire_mode_switch", 0, 0.05f, 0.4f},
    {"weapon_aim", 0, 0.1f, 0.6f},
    {"weapon_equip", 0, 0.2f, 0.8f},
    {"weapon_holster", 0, 0.2f, 0.8f},
    {"axe_swing", 2, 0.2f, 0.8f},
    {"punch_swing", 2, 0.1f, 0.5f},
    {"punch_hit", 2, 0.1f, 0.6f},
    {"grenade_pin", 0, 0.2f, 0.8f},
    {"grenade_throw", 0, 0.2f, 1.0f},
    {"grenade_bounce", 2, 0.1f, 0.6f},
    {"grenade_explosion", 0, 1.5f, 4.0f},
    {"fire_burning", 0, 4.0f, 10.0f, kLoop},
    {"projectile_twang", 0, 0.3f, 1.5f},
    // The ghost.
    {"ghost_breath", 0, 1.0f, 2.2f},
    {"ghost_footstep", 3, 0.2f, 0.8f},
    {"ghost_run", 0, 4.0f, 10.0f, kLoop},
    {"ghost_scream", 0, 1.0f, 3.0f},
    {"ghost_attack", 0, 0.6f, 2.0f},
    {"ghost_hurt", 2, 0.2f, 1.2f},
    {"ghost_body_fall", 2, 0.2f, 1.0f},
    {"ghost_death", 0, 1.5f, 4.0f},
    // The interface.
    {"ui_click", 0, 0.02f, 0.2f},
    {"ui_back", 0, 0.02f, 0.2f},
    {"ui_panel_show", 0, 0.1f, 0.5f},
    {"menu_music", 0, 4.0f, 10.0f, kLoop},
    {"day_sting", 0, 1.5f, 5.0f},
    {"game_over_sting", 0, 1.5f, 5.0f},
    {"game_win_sting", 0, 1.5f, 5.0f},
    {"extra_day_offer", 0, 0.5f, 2.0f},
    // Items.
    {"pickup", 0, 0.1f, 0.6f},
    {"pickup_key", 0, 0.2f, 1.0f},
    {"pickup_card", 0, 0.2f, 1.0f},
    {"pickup_ammo", 0, 0.2f, 1.0f},
    {"pickup_weapon", 0, 0.2f, 1.0f},
    {"item_drop", 2, 0.1f, 0.6f},
    {"flashlight_on", 0, 0.05f, 0.3f},
    {"flashlight_off", 0, 0.05f, 0.3f},
    {"bandage_use", 0, 1.0f, 3.0f},
    {"medkit_use", 0, 1.0f, 3.0f},
    // The player.
    {"player_hurt", 3, 0.2f, 1.0f},
    {"player_fall_damage", 2, 0.4f, 1.5f},
    {"player_jump", 2, 0.1f, 0.6f},
    {"player_crouch", 0, 0.2f, 1.0f},
    {"player_stand_up", 0, 0.2f, 1.0f},
    {"player_breathing_heavy", 0, 4.0f, 10.0f, kLoop},
    {"player_ear_ringing", 0, 2.0f, 6.0f},
    {"player_death", 0, 1.0f, 3.0f},
    // Ambience and trigger volumes.
    {"ambient_drone_low", 0, 4.0f, 10.0f, kLoop},
    {"ambient_drone_high", 0, 4.0f, 10.0f, kLoop},
    {"ambient_wind", 0, 4.0f, 10.0f, kLoop},
    {"trigger_knocks", 0, 0.8f, 4.0f},
    {"trigger_slam", 0, 0.8f, 4.0f},
    {"trigger_whisper", 0, 0.8f, 4.0f},
    {"trigger_footsteps_above", 0, 0.8f, 4.0f},
    {"trigger_scrape", 0, 0.8f, 4.0f},
    {"trigger_creak", 0, 0.8f, 4.0f},
    {"trigger_stinger", 0, 0.8f, 4.0f},
    {"trigger_music_box", 0, 0.8f, 4.0f},
};

// A single file after expansion, with the bounds and loop flag copied from its family.
struct ClipSpec {
    std::string name;
    float minLength, maxLength;
    bool loop;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// row footstep_wood with 3 variants becomes footstep_wood_1, _2 and _3, while door_open with 0
// stays one entry.
const std::vector<ClipSpec>& Clips() {
    static const std::vector<ClipSpec> clips = [] {
        std::vector<ClipSpec> out;
        for (const ClipFamily& f : kFamilies) {
            // Only one of the two branches adds entries: with 0 variants the loop below never
            // runs, and with 1 or more this line is skipped.
            if (f.variants == 0) out.push_back({f.name, f.minLength, f.maxLength, f.loop});
            for (int i = 1; i <= f.variants; ++i)
                out.push_back(
                    {std::string(f.name) + "_" + std::to_string(i), f.minLength, f.maxLength, f.loop});
        }
        return out;
    }();
    return clips;
}

std::string PathOf(const std::string& name) {
    return "sounds/" + name + ".wav";
}

// A file that cannot be opened gives an empty vector, which the caller's size check catches.
std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scales a 16-bit sample to the range -1 up to just below 1. The index is not checked.
double At(const eng::AudioClip& c, size_t i) {
    return double(c.Data()[i]) / 32768;
}

// Full positive scale is 32767 / 32768, about 0.99997, so the 0.999 limit used below rejects a
// clip that reaches it; the highest sample that passes is 32735.
double Peak(const eng::AudioClip& c) {
    double m = 0;
    for (std::int16_t s : c.Data()) m = std::max(m, std::abs(double(s)) / 32768);
    return m;
}

// The caller keeps from + count within the clip. A count of 0 gives 0, because the divisor is held
// at 1 or more.
double Rms(const eng::AudioClip& c, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += At(c, i) * At(c, i);
    return std::sqrt(sum / double(std::max<size_t>(count, 1)));
}

// Divides by the sample count, so the clip must not be empty.
double Mean(const eng::AudioClip& c) {
    double sum = 0;
    for (std::int16_t s : c.Data()) sum += double(s) / 32768;
    return sum / double(c.Data().size());
}

// Zero crossings per second: a rough measure of how bright a sound is.
double Brightness(const eng::AudioClip& c) {
    int n = 0;
    // Zero counts as positive, so a run of digital silence adds no crossings. A steady 100 Hz tone
    // crosses about 200 times a second.
    for (size_t i = 1; i < c.Data().size(); ++i) n += (c.Data()[i] >= 0) != (c.Data()[i - 1] >= 0);
    return n / double(c.Length());
}

// Share of the clip's energy that comes after `seconds`: how long it rings on.
double EnergyAfter(const eng::AudioClip& c, double seconds) {
    const size_t n = c.Data().size();
    // Turns seconds into an index through the clip's own samples per second: 0.1 s into 17640
    // samples lasting 0.4 s is index 4410. The clamp makes a clip shorter than that give a share
    // of 0 instead of wrapping n - from.
    const size_t from = std::min(n, size_t(seconds * double(n) / double(c.Length())));
    const double all = Rms(c, 0, n), late = Rms(c, from, n - from);
    // Squared RMS times the count is the plain sum of squares again, so this is a ratio of
    // energies and does not depend on how loud the clip is. The clip must hold some sound, or the
    // divisor is 0.
    return late * late * double(n - from) / (all * all * double(n));
}

TEST(SoundContentTest, EveryNamedClipIsACleanMonoWavOfASensibleLength) {
    for (const ClipSpec& spec : Clips()) {
        SCOPED_TRACE(spec.name);
        const fs::path file = eng::Resources::FullPath(PathOf(spec.name));
        ASSERT_TRUE(fs::exists(file)) << file;
        const auto bytes = Bytes(file);
        // 44 bytes is the plain WAV header, and this also makes the read of byte 34 valid.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes[34], 16);  // bits per sample
        auto clip = eng::AudioClip::LoadAsset(PathOf(spec.name));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Length(), spec.minLength);
        EXPECT_LE(clip->Length(), spec.maxLength);
        // Nothing but the samples: a longer file is padding or a stereo clip mislabelled.
        EXPECT_EQ(fs::file_size(file), 44u + 2u * clip->Data().size());
        EXPECT_GT(Peak(*clip), 0.3);
        EXPECT_LT(Peak(*clip), 0.999);                        // not clipped flat
        EXPECT_GT(Rms(*clip, 0, clip->Data().size()), 0.02);  // not a click in silence
        // 0.002 of full scale is about 65 sample steps.
        EXPECT_LT(std::abs(Mean(*clip)), 0.002);              // no offset to thump when it starts or stops
        // A loop may be cut anywhere in its wave, since its last sample runs into its first. For
        // the rest, 300 steps is about 0.9 percent of full scale.
        if (!spec.loop) {
            // Starts and ends at rest, so playing it never clicks.
            EXPECT_LT(std::abs(clip->Data().front()), 300);
            EXPECT_LT(std::abs(clip->Data().back()), 300);
        }
    }
}

TEST(SoundContentTest, LoopsRunOnAcrossTheSeam) {
    for (const ClipSpec& spec : Clips()) {
        if (!spec.loop) continue;
        SCOPED_TRACE(spec.name);
        auto clip = eng::AudioClip::LoadAsset(PathOf(spec.name));
        ASSERT_TRUE(clip);
        const auto& d = clip->Data();
        const size_t n = d.size();
        // The step from the last sample to the first is one any two neighbours in the clip could make.
        std::vector<int> steps;
        // Widened to int because two 16-bit samples can differ by up to 65535.
        for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(int(d[i]) - int(d[i - 1])));
        std::sort(steps.begin(), steps.end());
        const int seam = std::abs(int(d.front()) - int(d.back()));
        // Compares with the 99.9th percentile, not the maximum, so a few sharp clicks inside the
        // clip cannot excuse a bad seam. With 100000 steps the index is 99900, which leaves 99
        // steps above it.
        EXPECT_LE(seam, steps[steps.size() * 999 / 1000]) << "a click where the loop repeats";
        // No dip or swell at the seam: the half second around it is as loud as the clip.
        const size_t quarter = size_t(0.25 * double(n) / clip->Length());
        // Averages the squares before the root, which gives the true RMS of the two equal windows
        // joined together: 0.3 and 0.1 give about 0.224, not 0.2.
        const double around = std::sqrt(
            (std::pow(Rms(*clip, n - quarter, quarter), 2) + std::pow(Rms(*clip, 0, quarter), 2)) / 2);
        const double whole = Rms(*clip, 0, n);
        // The two limits allow about 10 dB either way, so a loop with natural swells still passes.
        EXPECT_GT(around, 0.3 * whole);
        EXPECT_LT(around, 3.0 * whole);
    }
}

TEST(SoundContentTest, ClipsAreDistinctAndSurfacesSoundDifferent) {
    // Loaded once up front, because the loops below use each clip many times.
    std::map<std::string, std::shared_ptr<eng::AudioClip>> clips;
    for (const ClipSpec& spec : Clips()) clips[spec.name] = eng::AudioClip::LoadAsset(PathOf(spec.name));
    for (auto& [a, ca] : clips)
        for (auto& [b, cb] : clips) {
            // A clip that failed to load is stored as null, so this must come before Data() is
            // read.
            ASSERT_TRUE(ca && cb);
            // Visits each pair once and never compares a clip with itself.
            if (a < b) {
                EXPECT_NE(ca->Data(), cb->Data()) << a << " and " << b << " are the same sound";
            }
        }
    // The name must be in the table: operator[] would add a null entry for an unknown one and the
    // dereference would fail. The loops to 3 below therefore rely on those families keeping three
    // variants.
    auto clip = [&](const std::string& family, int i) -> const eng::AudioClip& {
        return *clips[family + "_" + std::to_string(i)];
    };
    // Concrete is hard and gritty, wood dull and hollow, carpet duller still: every concrete step
    // is brighter than every wooden or carpeted one.
    for (int a = 1; a <= 3; ++a)
        for (int c = 1; c <= 3; ++c) {
            // Trying all nine pairs means even the dullest concrete step must have over twice the
            // crossing rate of the brightest wooden one.
            EXPECT_GT(Brightness(clip("footstep_concrete", c)), 2 * Brightness(clip("footstep_wood", a)))
                << a << " vs " << c;
            EXPECT_GT(Brightness(clip("footstep_concrete", c)), 2 * Brightness(clip("footstep_carpet", a)))
                << a << " vs " << c;
        }
    // Metal rings on after the hit; flesh and carpet swallow it.
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b) {
            // Each side is a share of its own clip's energy, so a metal hit cannot pass just by
            // being louder.
            EXPECT_GT(EnergyAfter(clip("bullet_hit_metal", a), 0.1),
                      2 * EnergyAfter(clip("bullet_hit_flesh", b), 0.1))
                << a << " vs " << b;
            EXPECT_GT(EnergyAfter(clip("footstep_metal", a), 0.1),
                      2 * EnergyAfter(clip("footstep_carpet", b), 0.1))
                << a << " vs " << b;
        }
}

// RMS of the loudest tenth of a second: how loud a short sound is heard.
double Loudness(const eng::AudioClip& c) {
    const auto& d = c.Data();
    // A clip shorter than 0.1 s is measured as a whole. The clip must not be empty, as the window
    // is a divisor below.
    const size_t window = std::min(d.size(), size_t(0.1 * double(d.size()) / double(c.Length())));
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        // A running sum avoids adding up the whole window at each position. Squares of 16-bit
        // samples are whole numbers that a double holds exactly, so adding and subtracting them
        // leaves no drift.
        sum += double(d[i]) * d[i];
        // Drops the sample that just left the window: with a window of 4410, i = 4410 removes
        // sample 0.
        if (i >= window) sum -= double(d[i - window]) * d[i - window];
        // Sums taken before the first window is full are harmless, since they can only grow until
        // it is.
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(loudest / double(window)) / 32768;
}

TEST(SoundContentTest, VariantsOfOneSoundAreEquallyLoud) {
    // Played in turn, a variant much quieter than the others sounds like a missed step.
    for (const ClipFamily& f : kFamilies) {
        if (f.variants < 2) continue;
        SCOPED_TRACE(f.name);
        // Loudness lies between 0 and 1, so the first variant replaces both starting values.
        double quietest = 1, loudest = 0;
        for (int i = 1; i <= f.variants; ++i) {
            auto clip = eng::AudioClip::LoadAsset(PathOf(std::string(f.name) + "_" + std::to_string(i)));
            ASSERT_TRUE(clip);
            quietest = std::min(quietest, Loudness(*clip));
            loudest = std::max(loudest, Loudness(*clip));
        }
        // 3 dB is a ratio of about 1.41: levels of 0.20 and 0.25 differ by 1.9 dB and pass, 0.20
        // and 0.30 differ by 3.5 dB and fail.
        EXPECT_LT(20 * std::log10(loudest / quietest), 3.0) << "dB between the loudest and the quietest";
    }
}

TEST(SoundContentTest, EveryClipOnDiskIsNamedAndListedAndTheWholeSetStaysSmall) {
    std::set<std::string> named;
    for (const ClipSpec& spec : Clips()) named.insert(spec.name);
    std::ifstream readme(eng::Resources::FullPath("sounds/README.md"));
    ASSERT_TRUE(readme) << "content/sounds/README.md is missing";
    const std::string text{std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()};
    std::uintmax_t total = 0;
    // Looks at the top folder only, not at subfolders.
    for (const auto& entry : fs::directory_iterator(eng::Resources::FullPath("sounds"))) {
        if (entry.path().extension() != ".wav") continue;
        const std::string name = entry.path().stem().string();
        // The reverse of the first test, which checks that each name has a file; together they
        // keep folder and table equal.
        EXPECT_TRUE(named.count(name)) << name << ".wav is in content/sounds but nothing here names it";
        total += entry.file_size();
    }
    // Families are listed as `name_1..n`, so a variant added to the generator shows up as missing.
    for (const ClipFamily& f : kFamilies) {
        // The back quotes are part of the search text, so a short name cannot match inside a
        // longer one.
        const std::string entry =
            "`" + std::string(f.name) + (f.variants ? "_1.." + std::to_string(f.variants) : "") + "`";
        EXPECT_NE(text.find(entry), std::string::npos) << entry << " is not in content/sounds/README.md";
    }
    EXPECT_LT(total, 15u * 1024u * 1024u);
}

TEST(SoundContentTest, CommittedClipsAreWhatTheGeneratorMakesNow) {
#ifdef GLOAMWICK_BUILD_DIR
    const fs::path tool = fs::path(GLOAMWICK_BUILD_DIR) / "tools" / "soundgen";
#else
    // Without the build folder the path stays empty, and the test is skipped below.
    const fs::path tool;
#endif
    if (tool.empty() || !fs::exists(tool)) GTEST_SKIP() << "soundgen is not built";
    const fs::path out = audiotest::TempDir() / "generated";
    // The single quotes keep paths with spaces whole in the shell. Only standard output is
    // dropped, so error messages still show.
    const std::string cmd = "'" + tool.string() + "' --out '" + out.string() + "' > /dev/null";
    // Stops here if the tool fails, before its output folder is read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The generator makes exactly the clips named here: a new recipe needs its row above.
    std::set<std::string> named, made;
    for (const ClipSpec& spec : Clips()) named.insert(spec.name);
    // Counts every entry by its stem, whatever the extension, so the output folder must hold
    // nothing but the clips.
    for (const auto& entry : fs::directory_iterator(out)) made.insert(entry.path().stem().string());
    EXPECT_EQ(made, named);
    // Within a step or two of rounding, so another libm or optimiser does not count as stale.
    for (const ClipSpec& spec : Clips()) {
        SCOPED_TRACE(spec.name);
        // Loaded by its path in the output folder, while the committed clip goes by its name under
        // sounds.
        auto fresh = eng::AudioClip::LoadAsset((out / (spec.name + ".wav")).string());
        auto committed = eng::AudioClip::LoadAsset(PathOf(spec.name));
        ASSERT_TRUE(fresh && committed);
        // Must hold before the loop below, which uses one index for both clips.
        ASSERT_EQ(fresh->Data().size(), committed->Data().size()) << "content/sounds is stale: run soundgen";
        int worst = 0;
        for (size_t i = 0; i < fresh->Data().size(); ++i)
            worst = std::max(worst, std::abs(int(fresh->Data()[i]) - int(committed->Data()[i])));
        // Tests the largest single difference, not an average, so one sample that is off by 3 is
        // enough to fail.
        EXPECT_LE(worst, 2) << "content/sounds is stale: run soundgen";
    }
}

}  // namespace
