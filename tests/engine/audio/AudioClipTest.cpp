/*
 * Builds WAV and Ogg Vorbis files in memory and checks that AudioClip::Decode turns them into
 * 16-bit samples or refuses them with a reason. MakeWav assembles a WAV from a WavSpec with the
 * small Put and Tag helpers, so a case names only what differs from a plain mono file. Later tests
 * go through LoadAsset, which reads from disk, caches clips and reports failures to the log
 * instead of an error string. The last one covers clips made directly from samples.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "OggSilence.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/core/Log.h"

namespace {

using audiotest::WriteFile;
using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, as RIFF files need whatever the machine's own byte order: 3 becomes 03 00 00
// 00.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Copies exactly four characters without a terminator, so t must hold at least four; "fmt " needs
// its trailing space.
void Tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
}

// The cases fill this with designated initialisers, which must follow the order of declaration, so
// moving a member can stop them compiling.
struct WavSpec {
    int format = 1, channels = 1, rate = 22050, bits = 16;
    bool extensible = false;
    bool junkChunk = false;  // an odd-sized chunk before the samples
    Bytes data;
    // A negative value writes the true size of data. Zero or more is written in its place, which
    // lets the header promise bytes that are not there.
    long dataSizeOverride = -1;
};

// Works from the inside out because each chunk states its size before its content: fmt is finished
// first, then body, and only then can the RIFF size be written.
Bytes MakeWav(const WavSpec& s) {
    Bytes fmt;
    Put16(fmt, std::uint16_t(s.extensible ? 0xFFFE : s.format));
    Put16(fmt, std::uint16_t(s.channels));
    Put32(fmt, std::uint32_t(s.rate));
    // Bytes per second, then bytes per frame on the next line. Stereo 16-bit at 44100 gives 44100
    // * 2 * 16 / 8 = 176400 and 4.
    Put32(fmt, std::uint32_t(s.rate * s.channels * s.bits / 8));
    Put16(fmt, std::uint16_t(s.channels * s.bits / 8));
    Put16(fmt, std::uint16_t(s.bits));
    if (s.extensible) {
        // The size of what follows in this chunk: 2 + 4 + 2 + 14 = 22 bytes.
        Put16(fmt, 22);
        Put16(fmt, std::uint16_t(s.bits));
        Put32(fmt, 0);
        Put16(fmt, std::uint16_t(s.format));  // the sub-format GUID starts with the format code
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), rest, rest + 14);
    }
    Bytes body;
    Tag(body, "WAVE");
    Tag(body, "fmt ");
    Put32(body, std::uint32_t(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (s.junkChunk) {
        Tag(body, "LIST");
        // The stated size is 3 although four bytes follow, since the padding byte is not counted.
        // A reader that forgets to skip it would look for the data chunk one byte too early.
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // padded to even
    }
    Tag(body, "data");
    Put32(body, s.dataSizeOverride >= 0 ? std::uint32_t(s.dataSizeOverride) : std::uint32_t(s.data.size()));
    body.insert(body.end(), s.data.begin(), s.data.end());
    Bytes out;
    Tag(out, "RIFF");
    Put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Pcm16(std::initializer_list<std::int16_t> v) {
    Bytes b;
    // The cast keeps the two's complement bits: -1000 becomes 0xFC18 and is stored as 18 FC.
    for (std::int16_t s : v) Put16(b, std::uint16_t(s));
    return b;
}

TEST(AudioClipTest, WavVariantsDecodeToSixteenBitSamples) {
    struct Case {
        const char* name;
        Bytes wav;
        int channels, frequency;
        std::vector<std::int16_t> samples;
    };
    // 8-bit WAV samples are unsigned around 128, so they come out as (v - 128) * 256: 255 gives
    // 32512 and 0 gives -32768. In the last case three samples make one and a half stereo frames,
    // and the lone 11 is dropped.
    const Case cases[] = {
        {"mono 16", MakeWav({.data = Pcm16({0, 1000, -1000, 32767})}), 1, 22050, {0, 1000, -1000, 32767}},
        {"stereo 16",
         MakeWav({.channels = 2, .rate = 44100, .data = Pcm16({1, 2, 3, 4})}),
         2,
         44100,
         {1, 2, 3, 4}},
        {"mono 8", MakeWav({.rate = 11025, .bits = 8, .data = {128, 255, 0}}), 1, 11025, {0, 32512, -32768}},
        {"stereo 8",
         MakeWav({.channels = 2, .bits = 8, .data = {128, 192, 64, 128}}),
         2,
         22050,
         {0, 16384, -16384, 0}},
        {"extensible", MakeWav({.extensible = true, .data = Pcm16({5, -5})}), 1, 22050, {5, -5}},
        {"odd chunk first", MakeWav({.junkChunk = true, .data = Pcm16({7, 8})}), 1, 22050, {7, 8}},
        {"trailing half frame", MakeWav({.channels = 2, .data = Pcm16({9, 10, 11})}), 2, 22050, {9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        auto clip = eng::AudioClip::Decode(c.wav, "x.wav", &err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->Data(), c.samples);
        // Samples counts frames, not single values: the four values of "stereo 16" are 2 samples
        // per channel.
        EXPECT_EQ(clip->Samples(), int(c.samples.size()) / c.channels);
        EXPECT_FLOAT_EQ(clip->Length(), float(clip->Samples()) / float(c.frequency));
    }
}

TEST(AudioClipTest, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
    // A RIFF header whose size of 4 covers just the WAVE tag, so it is recognised as a WAV but
    // holds no chunks.
    Bytes noFmt;
    Tag(noFmt, "RIFF");
    Put32(noFmt, 4);
    Tag(noFmt, "WAVE");
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Where a format field is at fault, the zero bytes still make whole frames, such as 12 for six
    // 16-bit channels, so the data size is not a second reason to refuse.
    const Case cases[] = {
        {"empty", {}, "empty file"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a WAV or Ogg Vorbis file"},
        {"no format", noFmt, "no format chunk"},
        {"float samples", MakeWav({.format = 3, .bits = 32, .data = Bytes(8)}), "only PCM"},
        {"24-bit", MakeWav({.bits = 24, .data = Bytes(6)}), "24 bits"},
        {"surround", MakeWav({.channels = 6, .data = Bytes(12)}), "channel count 6"},
        {"rate zero", MakeWav({.rate = 0, .data = Bytes(4)}), "sample rate 0"},
        {"truncated", MakeWav({.data = Bytes(10), .dataSizeOverride = 1000}), "truncated sample data"},
        {"no samples", MakeWav({.data = {}}), "no sample data"},
        {"ogg garbage", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7}, "not a readable Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_FALSE(eng::AudioClip::Decode(c.bytes, "bad", &err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(AudioClipTest, OggVorbisStreamsDecode) {
    struct Case {
        int channels, rate, packets;
        std::uint64_t frames;
    };
    // 20 short blocks give 19 × 128 samples; the last page's granule cuts the stream shorter.
    for (const Case& c : {Case{1, 22050, 20, 2400}, Case{2, 44100, 20, 2432}}) {
        // In the first case 2400 drops the last 32 of the 2432 decoded samples; in the second the
        // granule equals the full length and nothing is cut.
        SCOPED_TRACE(c.channels);
        std::string err;
        auto clip = eng::AudioClip::Decode(audiotest::SilentVorbis(c.channels, c.rate, c.packets, c.frames),
                                           "sounds/silence.ogg", &err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.rate);
        EXPECT_EQ(clip->Samples(), int(c.frames));
        // ASSERT stops at the first wrong sample instead of reporting thousands.
        for (std::int16_t s : clip->Data()) ASSERT_EQ(s, 0);
    }
    Bytes good = audiotest::SilentVorbis(1, 22050, 20, 2400);
    // Only the first page (no setup header), and a setup header with a broken codebook sync.
    Bytes firstPage(good.begin(), good.begin() + 58);
    Bytes badSetup = good;
    const char* vorbis5 = "\x05vorbis";
    auto it = std::search(badSetup.begin(), badSetup.end(), vorbis5, vorbis5 + 7);
    ASSERT_NE(it, badSetup.end());
    // The match covers the type byte and the word vorbis, it[0] to it[6]. The codebook count
    // follows in it[7], so it[8] is the first byte of the sync pattern.
    it[8] ^= 0xFF;
    for (const Bytes& b : {firstPage, badSetup}) {
        std::string err;
        EXPECT_FALSE(eng::AudioClip::Decode(b, "bad.ogg", &err));
        EXPECT_FALSE(err.empty());
    }
}

// Streams a fuzzer made from our own clips: the first made the decoder free memory it never owned,
// the second made it keep what it had allocated for the headers.
TEST(AudioClipTest, HostileOggStreamsAreRefusedWithoutHarm) {
    for (const char* name : {"bad_free_in_setup.ogg", "leak_in_headers.ogg"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(GLOAMWICK_SOURCE_DIR) + "/tests/engine/audio/data/" + name,
                         std::ios::binary);
        ASSERT_TRUE(in);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string err;
        EXPECT_FALSE(eng::AudioClip::Decode(bytes, name, &err));
        EXPECT_FALSE(err.empty());
    }
}

TEST(AudioClipTest, LoadAssetCachesGoodClipsAndLogsBadOnes) {
    const std::string wav = audiotest::ToneWav("cached.wav", 0.25f);
    auto a = eng::AudioClip::LoadAsset(wav);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->AssetPath(), wav);
    EXPECT_NEAR(a->Length(), 0.25f, 1e-4f);
    // Comparing the pointers shows that the second load returned the cached clip and not an equal
    // copy.
    EXPECT_EQ(eng::AudioClip::LoadAsset(wav), a);

    const std::string ogg = WriteFile("quiet.ogg", audiotest::SilentVorbis(1, 22050, 20, 2400));
    auto o = eng::AudioClip::LoadAsset(ogg);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Samples(), 2400);

    eng::LogCapture log;
    EXPECT_FALSE(eng::AudioClip::LoadAsset(audiotest::TempDir().string() + "/absent.wav"));
    EXPECT_TRUE(log.Contains("absent.wav: cannot be read"));
    EXPECT_FALSE(eng::AudioClip::LoadAsset("/dev/zero"));  // would be read without end
    EXPECT_TRUE(log.Contains("/dev/zero: is not a regular file"));
    const std::string broken = WriteFile("broken.wav", MakeWav({.bits = 24, .data = Bytes(6)}));
    EXPECT_FALSE(eng::AudioClip::LoadAsset(broken));
    EXPECT_TRUE(log.Contains(broken + ": unsupported sample size 24 bits"));
    // A failure is not remembered: once the file is fixed it loads.
    audiotest::ToneWav("broken.wav", 0.1f);
    // The tone was written under the same name, so this path now holds a good file.
    EXPECT_TRUE(eng::AudioClip::LoadAsset(broken));
    eng::AudioClip::ClearCache();
    // a keeps the old clip alive, so a newly loaded one cannot happen to get the same address.
    EXPECT_NE(eng::AudioClip::LoadAsset(wav), a);
}

TEST(AudioClipTest, ClipsMadeInCodeCheckTheirLayout) {
    // The number of values must be a multiple of the channels. Three values would fit three
    // channels evenly, so that case is refused for the channel count itself.
    EXPECT_TRUE(eng::AudioClip::FromSamples("ok", {1, 2}, 2, 8000));
    EXPECT_FALSE(eng::AudioClip::FromSamples("odd stereo", {1, 2, 3}, 2, 8000));
    EXPECT_FALSE(eng::AudioClip::FromSamples("three channels", {1, 2, 3}, 3, 8000));
    EXPECT_FALSE(eng::AudioClip::FromSamples("empty", {}, 1, 8000));
    EXPECT_FALSE(eng::AudioClip::FromSamples("no rate", {1}, 1, 0));
}

}  // namespace
