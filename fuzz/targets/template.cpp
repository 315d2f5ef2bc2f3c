// A template file, instanced by a scene and copied at run time, then three frames stepped headless.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::FuzzWorkspace::Get().Write("template.json", data, size);
    eng::Random::Seed(1);
    {
        eng::Engine engine;
        // The scene names the template by the path just written, spliced unescaped into the JSON
        // string. One instance therefore comes from the scene loader, placed at height 1.
        const std::string scene = R"({ "name": "FuzzTemplate", "objects": [ { "template": ")" + path +
                                  R"(", "name": "Instance", "position": [0, 1, 0] } ] })";
        if (engine.Scenes().LoadFromText(scene, "fuzz-template-scene.json")) {
            // The second route to the same file: the template is fetched by path and copied into
            // the running scene. A null result only skips the copy, and the steps still run.
            if (const eng::GameObject* tpl = eng::Resources::LoadTemplate(path)) eng::Instantiate(*tpl);
            for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
        }
    }
    // Each input reuses the name template.json, so the cached template must go or the next input
    // could be given this one.
    eng::Resources::ClearCache();
    fuzz::FuzzWorkspace::Get().ForgetNavCache();
    return 0;
}
