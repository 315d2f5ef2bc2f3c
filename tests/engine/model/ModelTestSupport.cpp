/*
 * Builds the glTF rig and controller files that the model tests load, and puts them into a scene.
 * Rig fills a builder with nodes, a skin and clips; LoadGhost writes scene text naming the saved
 * model and, if clips are asked for, a controller from ControllerFile, then loads it and takes one
 * step. Clips are addressed as the model's path, "#" and the clip's name. Clip events reach Pinger
 * through the method name it registers.
 */
#include "ModelTestSupport.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace modeltest {

GltfBuilder Rig() {
    GltfBuilder b;
    // The nodes must be added in the order of RigNode, because the parent, joint and channel
    // indices below use those constants.
    b.Node({{"name", "Armature"}});
    b.Node({{"name", "Root"}}, kArmature);
    b.Node({{"name", "Bone"}, {"translation", {0, 1, 0}}}, kRoot);
    b.Node({{"name", "Muzzle"}, {"translation", {0, 0.5, 0.25}}}, kBone);
    const int positions = b.Floats({1, 1, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0}, "VEC3");
    const int normals = b.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    // These index the skin's joint list, not the nodes: 0 is Root and 1 is Bone. Vertex 0 uses
    // both at 0.5, vertex 2 only Bone, vertices 1 and 3 only Root.
    const int joints = b.UShorts({0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, "VEC4");
    const int weights = b.Floats({0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int indices = b.UShorts({0, 1, 2, 1, 0, 3}, "SCALAR", true);
    b.doc["meshes"] = {
        {{"name", "BodyMesh"},
         {"primitives",
          {{{"attributes",
             {{"POSITION", positions}, {"NORMAL", normals}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
            {"indices", indices}}}}}};
    b.Node({{"name", "Body"}, {"mesh", 0}, {"skin", 0}}, kArmature);
    // Column by column, as glTF stores matrices. Root's is the identity; Bone's moves by -1 in y,
    // undoing its rest height so that the rest pose leaves the mesh unchanged.
    const int ibm = b.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,  //
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                             "MAT4");
    b.doc["skins"] = {{{"name", "Skin"}, {"joints", {kRoot, kBone}}, {"inverseBindMatrices", ibm}}};

    const int t01 = b.Floats({0, 1}, "SCALAR");
    const int slide = b.Floats({0, 1, 0, 2, 1, 1}, "VEC3");
    // Per key: in-tangent, value, out-tangent.
    const int slideCubic = b.Floats({0, 0, 0, 0, 1, 0, 4, 0, 0, -2, 0, 0, 2, 1, 0, 0, 0, 0}, "VEC3");
    // Sine and cosine of 45 degrees, the half angle that a quaternion needs for a 90 degree turn.
    const float h = std::sqrt(0.5f);
    const int straight = b.Floats({0, 0, 0, 1, 0, 0, 0, 1}, "VEC4");
    const int turned = b.Floats({0, 0, h, h, 0, 0, h, h}, "VEC4");
    const int lift = b.Floats({0, 1, 0, 0, 3, 0}, "VEC3");
    const int t0051 = b.Floats({0, 0.5f, 1}, "SCALAR");
    const int swing = b.Floats({0, 0, 0, 1, 0, 0, h, h, 0, 0, 0, 1}, "VEC4");
    auto clip = [](const char* name, int input, int output, const char* path, const char* mode) {
        return nlohmann::json{
            {"name", name},
            {"samplers", {{{"input", input}, {"output", output}, {"interpolation", mode}}}},
            {"channels", {{{"sampler", 0}, {"target", {{"node", kBone}, {"path", path}}}}}}};
    };
    b.doc["animations"] = {clip("lin", t01, slide, "translation", "LINEAR"),
                           clip("step", t01, slide, "translation", "STEP"),
                           clip("cubic", t01, slideCubic, "translation", "CUBICSPLINE"),
                           clip("turnA", t01, straight, "rotation", "LINEAR"),
                           clip("turnB", t01, turned, "rotation", "LINEAR"),
                           clip("raise", t01, lift, "translation", "LINEAR"),
                           clip("wave", t0051, swing, "rotation", "LINEAR")};
    // Animation 6 is "wave". This is the list form of events, one entry with a time and a method.
    b.doc["animations"][6]["extras"] = {{"events", {{{"time", 0.5}, {"method", "Ping"}}}}};
    return b;
}

std::string ControllerFile(const std::string& name, const std::string& model,
                           const std::vector<std::string>& clips) {
    // Made an array explicitly, so that an empty clip list still writes a list and not null.
    nlohmann::json states = nlohmann::json::array();
    for (const auto& c : clips) states.push_back({{"name", c}, {"clip", model + "#" + c}});
    const nlohmann::json doc = {{"layers", {{{"name", "Base Layer"}, {"states", states}}}}};
    const std::string text = doc.dump();
    return GltfBuilder::Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void ExpectNear(eng::Vector3 got, eng::Vector3 want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol) << eng::ToString(got) << " vs " << eng::ToString(want);
    EXPECT_NEAR(got.y, want.y, tol) << eng::ToString(got) << " vs " << eng::ToString(want);
    EXPECT_NEAR(got.z, want.z, tol) << eng::ToString(got) << " vs " << eng::ToString(want);
}

// The controller's file name is joined from the clip names, such as "ghost_turnA_turnB", so
// different clip lists do not share a cached file.
eng::GameObject* ModelFixture::LoadGhost(const std::string& model, const std::vector<std::string>& clips,
                                         bool hitBox) {
    nlohmann::json components = {{{"type", "eng::Model"}, {"model", {{"asset", model}}}},
                                 {{"type", "test::Pinger"}}};
    std::string controller = "ghost";
    for (const auto& c : clips) controller += "_" + c;  // loaded files are cached by path
    if (!clips.empty())
        components.push_back(
            {{"type", "eng::Animator"},
             {"controller",
              {{"asset", modeltest::ControllerFile(controller + ".controller.json", model, clips)}}}});
    nlohmann::json ghost = {{"name", "Ghost"}, {"position", {10, 0, 0}}, {"components", components}};
    if (hitBox)
        ghost["overrides"] = {{{"path", "Armature/Root/Bone/Muzzle"},
                               {"components", {{{"type", "eng::BoxCollider"}, {"size", {0.2, 0.2, 0.2}}}}}}};
    const nlohmann::json scene = {{"name", "Models"}, {"objects", {ghost}}};
    if (!engine.Scenes().LoadFromText(scene.dump(), "models.json")) return nullptr;
    // One step before the lookup, so callers get an object that has already been through a frame.
    engine.Step(kDt);
    return eng::GameObject::Find("Ghost");
}
void ModelFixture::RunFor(float seconds) {
    // Rounded to the nearest frame. Plain truncation could lose one when a quotient such as 0.24 /
    // 0.02 lands just under 12.
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
}

void Pinger::Describe(eng::TypeBuilder<Pinger>& d) {
    // Events find the method by this name, so it must match the rig's "Ping".
    d.Method("Ping", std::function<void(Pinger&)>([](Pinger& p) { ++p.pings; }));
}
ENG_REGISTER_TYPE(Pinger, "test::Pinger");

}  // namespace modeltest
