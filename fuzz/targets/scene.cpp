// A scene file loaded from memory, then three frames stepped headless.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Get();
    // A fixed seed makes random draws repeat, so an input that fails once fails again when
    // replayed.
    eng::Random::Seed(1);
    {
        eng::Engine engine;
        // Built with an explicit size, since the input has no terminator and may contain zero
        // bytes.
        const std::string text(reinterpret_cast<const char*>(data), size);
        if (engine.Scenes().LoadFromText(text, "fuzz-scene.json"))
            for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    }
    // Runs after the engine's block has ended, so no scene object is alive when the cache goes.
    eng::Resources::ClearCache();
    fuzz::FuzzWorkspace::Get().ForgetNavCache();
    return 0;
}
