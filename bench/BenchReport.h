#pragma once
// The reporter every benchmark program runs with: the usual console table, and the median of each
// benchmark kept so that the program can print its ratios against the peer after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace bench {

// Five repetitions, reported by their aggregates: the median is what a program's ratios use, so that
// one disturbed repetition on a busy machine does not decide a ratio.
inline void Repeated(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true);
}

class BenchReport : public benchmark::ConsoleReporter {
public:
    // `peer` says what the program's figures are set against; it is printed under the table.
    explicit BenchReport(std::string peer) : m_Peer(std::move(peer)) {}

    // Quietens the log and reads the command line; false (after naming it) on an unknown argument.
    static bool Init(int& argc, char** argv, eng::LogLevel log = eng::LogLevel::Error) {
        eng::Log::SetConsoleLevel(log);
        benchmark::Initialize(&argc, argv);
        return !benchmark::ReportUnrecognizedArguments(argc, argv);
    }

    // Runs the benchmarks chosen on the command line through this reporter.
    void RunBenchmarks() {
        benchmark::RunSpecifiedBenchmarks(this);
        benchmark::Shutdown();
        std::printf("\npeer: %s\n", m_Peer.c_str());
    }

    // Init and RunBenchmarks in one: false on a bad command line, nothing run.
    bool RunBenchmarks(int& argc, char** argv) {
        if (!Init(argc, argv)) return false;
        RunBenchmarks();
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred) {
                m_Errors.push_back(r.benchmark_name() + ": " + r.error_message);
                continue;
            }
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            const double ns = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            // A repeated benchmark is judged by its median; a single run stands for itself.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_Medians[name] = ns;
            else if (r.run_type == Run::RT_Iteration)
                m_Singles[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Real time per iteration of "BM_Name" or "BM_Name/arg"; 0 when it did not run (filtered out or failed).
    double Ns(const std::string& name) const {
        if (auto m = m_Medians.find(name); m != m_Medians.end()) return m->second;
        if (auto s = m_Singles.find(name); s != m_Singles.end()) return s->second;
        return 0;
    }
    double Us(const std::string& name) const { return Ns(name) / 1e3; }
    double Ms(const std::string& name) const { return Ns(name) / 1e6; }

    static const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

    // The program's exit code: 1 (after listing them) when a benchmark's own check stopped it.
    // Goals met or not never fail a run: timings belong to the machine they ran on.
    int ExitCode() const {
        for (const std::string& e : m_Errors) std::printf("benchmark failed: %s\n", e.c_str());
        return m_Errors.empty() ? 0 : 1;
    }

private:
    std::string m_Peer;
    std::map<std::string, double> m_Medians, m_Singles;
    std::vector<std::string> m_Errors;
};

}  // namespace bench
