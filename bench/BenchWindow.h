#pragma once
// A window for the GL benchmarks on the program's private Xvfb: null (with the benchmark skipped
// and the reason given) when there is no display or the window will not open.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/engine/render/XvfbDisplay.h"
#include "engine/app/DesktopBackend.h"

namespace bench {

inline std::unique_ptr<eng::DesktopBackend> OpenBenchWindow(benchmark::State& state,
                                                            const XvfbDisplay* display) {
    if (!display || !display->Ok()) {
        state.SkipWithError(display ? display->Reason().c_str() : "no display");
        return nullptr;
    }
    auto backend = eng::CreateDesktopBackend();
    std::string error;
    eng::WindowOptions options;
    options.vsync = false;
    if (!backend || !backend->Open(options, &error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return nullptr;
    }
    return backend;
}

}  // namespace bench
