// Console lines as a script runs them, headless. Waits are cut short so that one input stays quick:
// the lines themselves are what is under test, not how long a script may ask to run.
#include <cstdint>
#include <string>

#include "engine/console/Console.h"
#include "engine/console/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "support/FuzzWorkspace.h"

namespace {
constexpr long kFramesPerWait = 3;
constexpr int kMaxAdvances = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Get();
    eng::Random::Seed(1);
    {
        eng::Engine engine;
        eng::Console console(engine);
        console.SetEcho(nullptr);
        eng::ScriptRunner runner(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.gls");
        for (int i = 0; i < kMaxAdvances && !runner.Finished() && !console.QuitRequested(); ++i) {
            runner.Advance(console);
            for (long f = 0; f < kFramesPerWait && console.PendingFrames() > 0; ++f) {
                engine.Step(eng::Console::kFrameDelta);
                console.FrameDone();
            }
            console.RequestFrames(-console.PendingFrames());
        }
    }
    eng::Resources::ClearCache();
    fuzz::FuzzWorkspace::Get().ForgetNavCache();
    return 0;
}
