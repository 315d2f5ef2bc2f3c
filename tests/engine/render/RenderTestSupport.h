/*
 * Lets a render test build a scene in code, advance it a tick at a time and read the statistics of
 * the frame just drawn. The constructor makes the empty scene first, then the tagged camera; the
 * helpers add objects to it afterwards, and Frame steps the engine before handing back the
 * renderer's record.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

// Headless scenes built in code: a camera at the origin looking along +z and whatever the test adds.
struct RenderFixture {
    eng::Engine engine;
    eng::Camera* camera = nullptr;

    RenderFixture() {
        engine.Scenes().CreateEmpty("Test");
        eng::GameObject& cam = eng::CreateObject("Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<eng::Camera>();
    }
    eng::RenderSystem& Render() { return engine.GetSubsystem<eng::RenderSystem>(); }
    const eng::RenderStats& Frame() {
        engine.Step(1.0f / 60);
        return Render().LastFrame();
    }
    // The position is in world space even when a parent is given, because SetPosition runs after
    // the object has been parented.
    eng::MeshRenderer& Box(const char* name, eng::Vector3 at, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = eng::CreateObject(name, parent);
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<eng::MeshRenderer>();
        r.sharedMesh = eng::Mesh::Primitive("box");
        return r;
    }
    eng::Light& AddLight(eng::LightType type, eng::Vector3 at, float range = 10, float intensity = 1) {
        eng::GameObject& o = eng::CreateObject("Light");
        o.transform().SetPosition(at);
        auto& l = o.AddComponent<eng::Light>();
        l.type = type;
        l.range = range;
        l.intensity = intensity;
        return l;
    }
};
