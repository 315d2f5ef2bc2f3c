// Broadcast cost of the event primitives against libsigc++ 3 and Boost.Signals2 with the same listeners.
// Ratios are printed at the end, all measured in this run.
#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>
#include <boost/signals2/signal.hpp>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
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

std::vector<Receiver>& Receivers() {
    static std::vector<Receiver> r(16);
    return r;
}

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
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].sum);
}

void BM_Sigc_Emit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    sigc::signal<void(float)> signal;
    for (int i = 0; i < n; ++i) signal.connect(sigc::mem_fun(Receivers()[i], &Receiver::OnValue));
    int i = 0;
    for (auto _ : state) {
        signal.emit(Toggle(i++));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].sum);
}

void BM_Boost_Emit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    boost::signals2::signal<void(float)> signal;
    for (int i = 0; i < n; ++i) {
        Receiver* r = &Receivers()[i];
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

void BM_Boost_Message(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    boost::signals2::signal<void()> signal;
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

// Medians of several repetitions, so that one disturbed run on a busy machine does not decide a ratio.
#define EVENT_BENCH(fn) BENCHMARK(fn)->Repetitions(5)->ReportAggregatesOnly(true)
EVENT_BENCH(BM_Value_Set)->Arg(1)->Arg(3)->Arg(10);
EVENT_BENCH(BM_Sigc_Emit)->Arg(1)->Arg(3)->Arg(10);
EVENT_BENCH(BM_Boost_Emit)->Arg(1)->Arg(3)->Arg(10);
EVENT_BENCH(BM_Message_Send)->Arg(3);
EVENT_BENCH(BM_Sigc_Message)->Arg(3);
EVENT_BENCH(BM_Boost_Message)->Arg(3);

// Keeps the median of every benchmark (or its single run) so that the ratios can be printed after the
// usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred) continue;
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_Medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                m_Singles[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        if (auto m = m_Medians.find(name); m != m_Medians.end()) return m->second;
        if (auto s = m_Singles.find(name); s != m_Singles.end()) return s->second;
        return 0;
    }

private:
    std::map<std::string, double> m_Medians, m_Singles;
};

void PrintRatio(const RatioReporter& rep, const char* what, const std::string& ours, const std::string& peer,
                const char* peerName, double goal) {
    const double a = rep.Time(ours), b = rep.Time(peer);
    if (a <= 0 || b <= 0) return;
    const double ratio = b / a;
    std::printf("%-28s %6.2fx faster than %-15s (goal %.1fx) %s\n", what, ratio, peerName, goal,
                ratio >= goal ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetConsoleLevel(eng::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char* n : {"1", "3", "10"}) {
        const std::string what = std::string("Value<float> set, ") + n + " listeners";
        const std::string suffix = std::string("/") + n;
        const bool gated = std::string(n) == "3";
        PrintRatio(reporter, what.c_str(), "BM_Value_Set" + suffix, "BM_Sigc_Emit" + suffix, "sigc++ 3",
                   gated ? 1.5 : 1.0);
        PrintRatio(reporter, what.c_str(), "BM_Value_Set" + suffix, "BM_Boost_Emit" + suffix,
                   "Boost.Signals2", gated ? 5.0 : 1.0);
    }
    PrintRatio(reporter, "Message send, 3 listeners", "BM_Message_Send/3", "BM_Sigc_Message/3", "sigc++ 3",
               1.5);
    PrintRatio(reporter, "Message send, 3 listeners", "BM_Message_Send/3", "BM_Boost_Message/3",
               "Boost.Signals2", 5.0);
    benchmark::Shutdown();
    return 0;
}
