// Broadcast cost of the event primitives against libsigc++ 3 and Boost.Signals2 with the same listeners.
// Boost.Signals2 runs twice: as it comes (a real mutex, locked on every emit) and with its dummy mutex,
// which is what a single-threaded game like this one would choose. Ratios are printed at the end, all
// measured in this run.
#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>
#include <boost/signals2/dummy_mutex.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/signals2/signal_type.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "game/core/Message.h"
#include "game/core/Value.h"

namespace {

// The same listener body for every library: add the value to a member.
struct Receiver {
    float sum = 0;
    int count = 0;
    void OnValue(float v) { sum += v; }
    void OnMessage() { ++count; }
};

// One fixed set of 16 shared by the benchmarks, whose totals carry over from run to run. The
// listeners hold pointers into the vector, so it must not grow, and a listener count given to Arg
// must stay within 16.
std::vector<Receiver>& Receivers() {
    static std::vector<Receiver> r(16);
    return r;
}

// Gives 2, 1, 2, 1 and so on from i = 0: neighbours differ, and the first differs from the 0 that
// BM_Value_Set starts at, so no Set there repeats the current value.
float Toggle(int i) {
    return (i & 1) ? 1.0f : 2.0f;
}

void BM_Value_Set(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Tavrin::Value<float> value(0);
    for (int i = 0; i < n; ++i) value.AddChangeListener({&Receivers()[i], &Receiver::OnValue});
    int i = 0;
    for (auto _ : state) {
        value.Set(Toggle(i++));  // every set is a change, so every set broadcasts
        // Makes the compiler treat the receivers' memory as read here, so it cannot hold the sums
        // back and fold the additions of several broadcasts together.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].sum);
}

void BM_Sigc_Emit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sigc::signal<void(float)> signal;
    // mem_fun binds the receiver by reference, so the sum lands in the shared set, which outlives
    // this local signal.
    for (int i = 0; i < n; ++i) signal.connect(sigc::mem_fun(Receivers()[i], &Receiver::OnValue));
    int i = 0;
    for (auto _ : state) {
        signal.emit(Toggle(i++));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].sum);
}

// Boost.Signals2 without the locking: one thread, as here.
template <class Signature>
using UnlockedSignal = typename boost::signals2::signal_type<
    Signature, boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

// One body for both Boost variants, so the mutex type is what separates their figures. Connecting
// happens before the loop and is not timed.
template <class Signal>
void BM_Boost_Emit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Signal signal;
    for (int i = 0; i < n; ++i) {
        Receiver* r = &Receivers()[i];
        // The pointer is captured by value, because r itself ends with this pass of the loop while
        // the slot lives on.
        signal.connect([r](float v) { r->OnValue(v); });
    }
    int i = 0;
    for (auto _ : state) {
        signal(Toggle(i++));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].sum);
}

void BM_Message_Send(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Tavrin::Message<> message;
    for (int i = 0; i < n; ++i) message.AddListener({&Receivers()[i], &Receiver::OnMessage});
    for (auto _ : state) {
        message.Send();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].count);
}

void BM_Sigc_Message(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sigc::signal<void()> signal;
    for (int i = 0; i < n; ++i) signal.connect(sigc::mem_fun(Receivers()[i], &Receiver::OnMessage));
    for (auto _ : state) {
        signal.emit();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].count);
}

template <class Signal>
void BM_Boost_Message(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Signal signal;
    for (int i = 0; i < n; ++i) {
        Receiver* r = &Receivers()[i];
        signal.connect([r] { r->OnMessage(); });
    }
    for (auto _ : state) {
        signal();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].count);
}

// Each Arg becomes a suffix of the benchmark's name, as in BM_Value_Set/3, and main builds the
// same names to look up the medians. An argument changed here must be changed there too, or its
// ratio is left out.
BENCHMARK(BM_Value_Set)->Apply(bench::Repeated)->Arg(1)->Arg(3)->Arg(10);
BENCHMARK(BM_Sigc_Emit)->Apply(bench::Repeated)->Arg(1)->Arg(3)->Arg(10);
// The explicit name replaces one that would contain the template argument, which the lookup in
// main would not match. The two instantiations need different names to keep their medians apart.
BENCHMARK_TEMPLATE(BM_Boost_Emit, boost::signals2::signal<void(float)>)
    ->Name("BM_Boost_Emit")
    ->Apply(bench::Repeated)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10);
BENCHMARK_TEMPLATE(BM_Boost_Emit, UnlockedSignal<void(float)>)
    ->Name("BM_BoostUnlocked_Emit")
    ->Apply(bench::Repeated)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10);
BENCHMARK(BM_Message_Send)->Apply(bench::Repeated)->Arg(3);
BENCHMARK(BM_Sigc_Message)->Apply(bench::Repeated)->Arg(3);
BENCHMARK_TEMPLATE(BM_Boost_Message, boost::signals2::signal<void()>)
    ->Name("BM_Boost_Message")
    ->Apply(bench::Repeated)
    ->Arg(3);
BENCHMARK_TEMPLATE(BM_Boost_Message, UnlockedSignal<void()>)
    ->Name("BM_BoostUnlocked_Message")
    ->Apply(bench::Repeated)
    ->Arg(3);

// The ratio is the peer's time over ours: 10 ns against 4 ns gives 2.50x, which meets a goal of
// 1.5, and a figure below 1 means that ours was slower. Nothing is printed when either has no
// time, and a goal of 0 leaves out the verdict.
void PrintRatio(const bench::BenchReport& rep, const char* what, const std::string& ours,
                const std::string& peer, const char* peerName, double goal) {
    const double a = rep.Ns(ours), b = rep.Ns(peer);
    if (a <= 0 || b <= 0) return;
    const double ratio = b / a;
    if (goal <= 0) {
        std::printf("%-28s %6.2fx faster than %s\n", what, ratio, peerName);
        return;
    }
    std::printf("%-28s %6.2fx faster than %-15s (goal %.1fx) %s\n", what, ratio, peerName, goal,
                bench::BenchReport::Verdict(ratio >= goal));
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchReport reporter(
        "libsigc++ 3 signals and Boost.Signals2 signals (its default mutex, and its dummy mutex) with the "
        "same listeners doing the same work");
    if (!reporter.RunBenchmarks(argc, argv)) return 1;
    std::printf("\n");
    for (const char* n : {"1", "3", "10"}) {
        const std::string what = std::string("Value<float> set, ") + n + " listeners";
        const std::string suffix = std::string("/") + n;
        // The stricter goals, 1.5x and 5x, apply at three listeners; with one or ten it is enough
        // not to be slower, a goal of 1.0.
        const bool gated = std::string(n) == "3";
        PrintRatio(reporter, what.c_str(), "BM_Value_Set" + suffix, "BM_Sigc_Emit" + suffix, "sigc++ 3",
                   gated ? 1.5 : 1.0);
        PrintRatio(reporter, what.c_str(), "BM_Value_Set" + suffix, "BM_Boost_Emit" + suffix,
                   "Boost.Signals2", gated ? 5.0 : 1.0);
        PrintRatio(reporter, what.c_str(), "BM_Value_Set" + suffix, "BM_BoostUnlocked_Emit" + suffix,
                   "Boost.Signals2 with its dummy mutex", 0);
    }
    // The message benchmarks are registered with three listeners alone, hence the fixed /3.
    PrintRatio(reporter, "Message send, 3 listeners", "BM_Message_Send/3", "BM_Sigc_Message/3", "sigc++ 3",
               1.5);
    PrintRatio(reporter, "Message send, 3 listeners", "BM_Message_Send/3", "BM_Boost_Message/3",
               "Boost.Signals2", 5.0);
    PrintRatio(reporter, "Message send, 3 listeners", "BM_Message_Send/3", "BM_BoostUnlocked_Message/3",
               "Boost.Signals2 with its dummy mutex", 0);
    return reporter.ExitCode();
}
