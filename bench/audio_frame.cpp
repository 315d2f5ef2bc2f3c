// What the level's sound costs a frame: 32 looping positional sources spread through the
// house, the ears walking the corridor, a one-shot every frame. The sound phase alone
// (listener, rooms, occlusion rays, every voice's mix) and the whole headless frame are timed with
// the rooms' reverb blending and the occlusion rays on, each alone, and both off (the peer), on the
// recorder and, where OpenAL Soft can open one, on a loopback device (real AL and EFX calls, no
// mixing). The report gives the cost of rooms and occlusion per frame and the heap allocations of a
// steady frame. Goal: rooms and occlusion together under 0.1 ms a frame for 32 sources.
#include <benchmark/benchmark.h>
#include <unistd.h>

// The counting operator new below is malloc underneath, so its free is the matching release; GCC
// cannot see that once it inlines them into this file's containers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

std::atomic<long> g_Allocations{0};

constexpr float kDt = 1.0f / 60.0f;
constexpr double kGoalMs = 0.1;

enum Mode { kOff = 0, kRooms = 1, kOcclusion = 2, kBoth = 3 };

std::shared_ptr<eng::AudioClip> Tone(const char* name, float seconds) {
    std::vector<std::int16_t> s(size_t(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i) s[i] = std::int16_t(8000 * std::sin(0.0627 * double(i)));
    return eng::AudioClip::FromSamples(name, std::move(s), 1, 22050);
}

struct Level {
    std::unique_ptr<eng::Engine> engine;
    eng::GameObject* ears = nullptr;
    std::vector<eng::AudioSource*> sources;
    std::shared_ptr<eng::AudioClip> shot;
    int frame = 0;

    bool Open(int mode, bool loopback, std::string* why) {
        engine = std::make_unique<eng::Engine>();
        if (!engine->Scenes().Load("InGame_Gloamwick2")) {
            *why = "the level did not load";
            return false;
        }
        eng::Audio& audio = eng::Audio::Current();
        if (loopback) {
            eng::OpenAlAudioBackend::Options o;
            o.loopbackFrequency = 44100;
            std::string err;
            auto b = eng::OpenAlAudioBackend::Open(o, &err);
            if (!b) {
                *why = "no OpenAL loopback device: " + err;
                return false;
            }
            audio.SetBackend(std::move(b));
        }
        audio.SetRoomsEnabled(mode & kRooms);
        audio.SetOcclusionEnabled(mode & kOcclusion);
        auto* l = eng::FindFirst<eng::AudioListener>();
        ears = l ? &l->gameObject() : nullptr;
        auto loop = Tone("sounds/bench_loop.wav", 2);
        shot = Tone("sounds/bench_shot.wav", 0.05f);
        for (int i = 0; i < 32; ++i) {
            auto& go = eng::CreateObject("BenchSound" + std::to_string(i));
            go.transform().SetPosition({0.65f * float(i), 1.5f, float(i % 5) * 3.5f});
            auto& s = go.AddComponent<eng::AudioSource>();
            s.clip = loop;
            s.loop = true;
            s.spatialBlend = 1;
            s.Play();
            sources.push_back(&s);
        }
        for (int i = 0; i < 120; ++i) Step(true);
        return ears != nullptr;
    }
    // One frame: the ears walk the corridor back and forth; a one-shot plays.
    void Step(bool whole) {
        ++frame;
        const float t = float(frame % 600) / 600.0f;
        if (whole) engine->Step(kDt);
        ears->transform().SetPosition({1 + 19 * (t < 0.5f ? 2 * t : 2 - 2 * t), 1.6f, 6});
        sources[size_t(frame % 32)]->PlayOneShot(shot);
        if (!whole) eng::Audio::Current().Animate(kDt);
    }
};

void Run(benchmark::State& state, bool whole, bool loopback) {
    Level level;
    std::string why;
    if (!level.Open(int(state.range(0)), loopback, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const long before = g_Allocations.load();
    long frames = 0;
    for (auto _ : state) {
        level.Step(whole);
        ++frames;
    }
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(g_Allocations.load() - before) / static_cast<double>(frames) : 0;
    state.counters["rays/frame"] = eng::Audio::Current().Occlusion().RaysThisFrame();
}

void BM_SoundPhase(benchmark::State& state) {
    Run(state, false, false);
}
void BM_SoundPhaseOpenAl(benchmark::State& state) {
    Run(state, false, true);
}
void BM_LevelFrame(benchmark::State& state) {
    Run(state, true, false);
}

BENCHMARK(BM_SoundPhase)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_SoundPhaseOpenAl)->Arg(kOff)->Arg(kBoth)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_LevelFrame)->Arg(kOff)->Arg(kBoth)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

// Every heap allocation of the program is counted.
void* operator new(std::size_t n) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gloamwick-bench-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("GLOAMWICK_DATA_DIR", dir.c_str(), 1);
    ::setenv("GLOAMWICK_AUDIO", "null", 1);
    bench::BenchReport r("the same frame with rooms and occlusion off (mode 0)");
    const bool ok = r.RunBenchmarks(argc, argv);
    if (ok) {
        const char* modes[] = {"", "rooms", "occlusion", "rooms and occlusion"};
        for (const char* bm : {"BM_SoundPhase", "BM_SoundPhaseOpenAl", "BM_LevelFrame"}) {
            const std::string name = bm;
            const double peer = r.Ms(name + "/0");
            if (peer <= 0) continue;
            std::printf("\n%s, both off: %.4f ms\n", bm, peer);
            for (int m = 1; m <= 3; ++m) {
                const double t = r.Ms(name + "/" + std::to_string(m));
                if (t <= 0) continue;
                const double extra = t - peer;
                std::printf("  %-20s %.4f ms, +%.4f ms a frame for 32 sources", modes[m], t, extra);
                if (m == kBoth)
                    std::printf(" (goal < %g ms) %s", kGoalMs, bench::BenchReport::Verdict(extra < kGoalMs));
                std::printf("\n");
            }
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok ? r.ExitCode() : 1;
}
