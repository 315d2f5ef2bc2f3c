// An animation file read both as an animator controller and as a clip. The controller then drives a
// door with a hinge and a lamp for a few frames, with every parameter it declares set once.
#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/FuzzWorkspace.h"

namespace {

// Reads the controller without a null test, so the caller checks it first. Choosing the setter by
// the declared type means a parameter is only written as the kind the file gave it.
void SetEveryParameter(eng::Animator& animator) {
    for (const eng::AnimatorParameter& p : animator.controller->Parameters()) {
        switch (p.type) {
            case eng::AnimatorParameterType::Float:
                animator.SetFloat(p.name, 0.75f);
                break;
            case eng::AnimatorParameterType::Int:
                animator.SetInteger(p.name, 2);
                break;
            case eng::AnimatorParameterType::Bool:
                animator.SetBool(p.name, true);
                break;
            case eng::AnimatorParameterType::Trigger:
                animator.SetTrigger(p.name);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::FuzzWorkspace::Get().Write("anim.json", data, size);
    {
        eng::Engine engine;
        eng::AnimationClip::LoadAsset(path);
        // The path is spliced between the JSON quotes as it stands, so it must hold nothing that
        // JSON would need escaped. The controller is thus read from the same file that was just
        // loaded as a clip.
        const std::string scene = R"({ "name": "FuzzAnim", "objects": [
          { "name": "Door", "components": [ { "type": "eng::Animator", "controller": ")" +
                                  path + R"(" } ],
            "children": [ { "name": "Hinge" },
                          { "name": "Lamp", "components": [ { "type": "eng::Light" } ] } ] } ] })";
        if (engine.Scenes().LoadFromText(scene, "fuzz-anim-scene.json")) {
            eng::GameObject* door = eng::GameObject::Find("Door");
            eng::Animator* animator = door ? door->GetComponent<eng::Animator>() : nullptr;
            // Three steps of 1/60 s run the controller before any parameter is touched here. The
            // thirty later steps of 0.1 s cover three seconds, enough for timed transitions and
            // clip ends to come up.
            for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
            if (animator && animator->controller) {
                SetEveryParameter(*animator);
                for (int i = 0; i < 30; ++i) engine.Step(1.0f / 10.0f);
            }
        }
    }
    // The file name is the same for every input, so a cached asset left behind could stand in for
    // the next input's. Cleared once the block above has destroyed the engine.
    eng::Resources::ClearCache();
    return 0;
}
