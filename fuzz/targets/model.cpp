// A glTF model, binary or text, read from memory (no external files), built into scene objects and
// stepped for a few frames; every clip it brings is evaluated across its length.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ModelAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    std::string error;
    auto model = eng::ModelAsset::FromMemory(data, size, binary ? "fuzz.glb" : "fuzz.gltf", "", &error);
    if (model) {
        volatile int triangles = model->TriangleCount();
        (void)triangles;
        for (const auto& clip : model->clips) {
            if (!clip) continue;
            for (const eng::ClipCurve& c : clip->curves)
                for (float t : {-1.0f, 0.0f, clip->length * 0.37f, clip->length, clip->length + 1.0f}) {
                    volatile float v = c.curve.Evaluate(t);
                    volatile float w = c.rotation.Evaluate(t).w;
                    (void)v;
                    (void)w;
                }
        }
        eng::Engine engine;
        engine.Scenes().CreateEmpty("FuzzModel");
        model->Instantiate(eng::CreateObject("Model"));
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    }
    eng::ModelAsset::ClearCache();
    eng::Resources::ClearCache();
    return 0;
}
