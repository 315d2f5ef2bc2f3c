/*
 * Checks that a glTF rig turns into named objects, a skinned mesh and playable clips, and that
 * animation, physics, cloning, templates and controllers then agree on where its joints are. A
 * typical test saves the rig to a file, loads it through LoadGhost as "Ghost", advances the
 * fixture's engine in fixed steps and compares joint transforms with values worked out by hand.
 * Others load the asset alone and look at its curves, events and log lines. Expected positions
 * include the mirrored z and, for Ghost, its 10 m along x. LoadGhost itself takes one step, which
 * counts towards the times used.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ModelTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skinning.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {
using modeltest::GltfBuilder;
using modeltest::Rig;

using modeltest::kDt;

using modeltest::ExpectNear;

using ModelTest = modeltest::ModelFixture;

TEST_F(ModelTest, NodeTreeBecomesNamedObjectsFoundByPath) {
    const std::string path = Rig().SaveText("rig.gltf");
    // The defaults matter here: no clips, so the rig stays at rest, and a hit box, which is the
    // collider looked for on the muzzle.
    eng::GameObject* ghost = LoadGhost(path);
    ASSERT_NE(ghost, nullptr);
    eng::GameObject* muzzle = ghost->FindPath("Armature/Root/Bone/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(muzzle->Parent()->Name(), "Bone");
    EXPECT_EQ(ghost->FindDeepChild("Muzzle"), muzzle);
    // Mirrored into our space along z.
    ExpectNear(muzzle->transform().Position(), {10, 1.5f, -0.25f});
    EXPECT_NE(muzzle->GetComponent<eng::BoxCollider>(), nullptr) << "scene overrides reach model nodes";
    auto* body = ghost->FindPath("Armature/Body");
    ASSERT_NE(body, nullptr);
    auto* skinned = body->GetComponent<eng::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    // The file's skin lists Root and then Bone as joints, so bones[1] must be the Bone object of
    // this very tree.
    ASSERT_EQ(skinned->bones.size(), 2u);
    EXPECT_EQ(skinned->bones[1].get(), &ghost->FindPath("Armature/Root/Bone")->transform());
    EXPECT_EQ(skinned->sharedMesh->TriangleCount(), 2);

    // The binary form of the same file gives the same tree.
    auto glb = eng::ModelAsset::LoadAsset(Rig().SaveGlb("rig.glb"));
    ASSERT_TRUE(glb);
    // Body comes last, after the whole Root branch. The order fits both the file's node order and
    // a walk that puts each parent before its children.
    EXPECT_EQ(glb->nodePaths, (std::vector<std::string>{"Armature", "Armature/Root", "Armature/Root/Bone",
                                                        "Armature/Root/Bone/Muzzle", "Armature/Body"}));
    EXPECT_EQ(glb->clips.size(), 7u);
}

// Cloning has to rebind the skin. If a copied renderer still pointed at the original's joints, it
// would bend with the original and ignore its own skeleton.
TEST_F(ModelTest, CopiesBindTheirOwnBones) {
    eng::GameObject* ghost = LoadGhost(Rig().SaveText("rig.gltf"));
    ASSERT_NE(ghost, nullptr);
    eng::GameObject* copy = eng::Instantiate(*ghost, eng::Vector3(0, 0, 5), eng::Quat::Identity());
    ASSERT_NE(copy, nullptr);
    auto* skinned = copy->FindPath("Armature/Body")->GetComponent<eng::SkinnedMeshRenderer>();
    EXPECT_EQ(skinned->bones[1].get(), &copy->FindPath("Armature/Root/Bone")->transform());
    EXPECT_EQ(copy->FindPath("Armature/Root/Bone/Muzzle/Armature"), nullptr) << "the tree is not built twice";
    // Equal child counts show that the copy kept its one cloned Armature and did not get a second
    // from its own Model component.
    EXPECT_EQ(copy->Children().size(), ghost->Children().size());
    // The copy's model knows its own tree, so swapping it replaces the copy's joints only.
    const auto built = copy->GetComponent<eng::Model>()->Built();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0], copy->FindChild("Armature"));
}

TEST_F(ModelTest, SkinnedVertexAtAKnownPose) {
    // No clips are passed, so there is no Animator to write over the rotation set by hand below,
    // even during the engine step.
    eng::GameObject* ghost = LoadGhost(Rig().SaveText("rig.gltf"));
    ASSERT_NE(ghost, nullptr);
    auto* skinned = ghost->FindPath("Armature/Body")->GetComponent<eng::SkinnedMeshRenderer>();
    eng::Transform& bone = ghost->FindPath("Armature/Root/Bone")->transform();
    // At rest the mesh sits as authored (z = 0 is unchanged by the mirror), carried to the object.
    ExpectNear(skinned->SkinnedVertices()[0], {11, 1, 0});

    // Bone turned 90 degrees about z. The vertex, (1, 0, 0) from the bone, turns to (0, 1, 0),
    // which puts it at (0, 2, 0). Half on each joint: (0.5, 1.5, 0), plus the object's x.
    bone.SetLocalRotation(eng::Quat::AngleAxis(90, {0, 0, 1}));
    const eng::Vector3 want(10.5f, 1.5f, 0);
    ExpectNear(skinned->SkinnedVertices()[0], want);
    // Wholly on the bone, 1 m above it: (0, 1, 0) turns to (-1, 0, 0), so (-1, 1, 0).
    ExpectNear(skinned->SkinnedVertices()[2], {9, 1, 0});

    // What the renderer is given for drawing agrees with the CPU sum.
    engine.GetSubsystem<eng::RenderSystem>().SetScreenSize({64, 64});
    eng::GameObject& cam = eng::CreateObject("Camera");
    // Five metres in front of the mesh and level with the bone. Body is the only mesh in the
    // scene, which is why exactly one opaque draw is expected.
    cam.transform().SetPosition({10, 1, -5});
    cam.AddComponent<eng::Camera>();
    engine.Step(kDt);
    const auto& frame = engine.GetSubsystem<eng::RenderSystem>().LastFrameData();
    ASSERT_GE(frame.passCount, 1);
    ASSERT_EQ(frame.passes[0].opaque.size(), 1u);
    const eng::MeshDraw& d = frame.passes[0].opaque[0];
    ASSERT_EQ(d.boneCount, 2);
    // The draw holds a pointer and a count, so the matrices are copied into a vector for the CPU
    // routine. The blended result is compared with a world position, so these matrices must
    // already include the object's placement.
    const std::vector<eng::Matrix4> skin(d.bones, d.bones + d.boneCount);
    ExpectNear(eng::Skinning::Position(*d.mesh, 0, skin), want);
}

struct SampleCase {
    const char* clip;
    float time;
    float x;  // Bone's local x (the mirror leaves x alone)
};

// Evaluates the curves directly, without an Animator or an engine step, so interpolation between
// keys is checked apart from playback.
TEST_F(ModelTest, ClipsSampleBetweenKeysAsTheirInterpolationSays) {
    auto model = eng::ModelAsset::LoadAsset(Rig().SaveText("rig.gltf"));
    ASSERT_TRUE(model);
    // Cubic at s = 0.25 with p0 0, out-tangent 4, p1 2, in-tangent -2 over one second:
    // h10 * 4 + h01 * 2 + h11 * -2 = 0.140625 * 4 + 0.15625 * 2 - 0.046875 * -2 = 0.96875.
    const SampleCase cases[] = {{"lin", 0.25f, 0.5f}, {"lin", 0.75f, 1.5f}, {"step", 0.25f, 0},
                                {"step", 0.99f, 0},   {"step", 1, 2},       {"cubic", 0.25f, 0.96875f},
                                {"cubic", 1, 2},      {"lin", 3, 2}};
    for (const auto& c : cases) {
        auto clip = model->FindClip(c.clip);
        ASSERT_TRUE(clip) << c.clip;
        EXPECT_FLOAT_EQ(clip->length, 1);
        const eng::ClipCurve* x = nullptr;
        // A translation is stored as one float curve per axis, so the x curve is picked by node
        // path and property. The pointer leads into the clip's own vector, which the clip handle
        // keeps alive for this pass.
        for (const auto& curve : clip->curves)
            if (curve.path == "Armature/Root/Bone" && curve.property == eng::AnimProperty::PositionX)
                x = &curve;
        ASSERT_NE(x, nullptr) << c.clip;
        EXPECT_NEAR(x->curve.Evaluate(c.time), c.x, 1e-5f) << c.clip << " at " << c.time;
    }
    // Rotations: halfway from straight to 90 degrees about z (the mirror keeps turns about z).
    auto turn = model->FindClip("wave");
    ASSERT_TRUE(turn);
    // "wave" has a single channel, so curve 0 is its rotation. The keys at 0 and 0.5 s are
    // straight and 90 degrees, which makes 0.25 s the 45 degree point.
    const eng::Quaternion q = turn->curves.at(0).rotation.Evaluate(0.25f);
    EXPECT_NEAR(eng::Quat::Angle(q, eng::Quat::AngleAxis(45, {0, 0, 1})), 0, 0.01f);
}

TEST_F(ModelTest, CubicRotationsFollowTheirTangents) {
    GltfBuilder b = Rig();
    const float h = std::sqrt(0.5f);
    // Zero tangents: the halfway point is the normalised mean of the two keys.
    const int keys =
        b.Floats({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, h, h, 0, 0, 0, 0}, "VEC4");
    // Animation 4 is "turnB". The new sampler keeps the old input accessor, with keys at 0 and 1
    // s: the right-hand side is built in full before the assignment discards the sampler it reads
    // from.
    b.doc["animations"][4]["samplers"][0] = {{"input", b.doc["animations"][4]["samplers"][0]["input"]},
                                             {"output", keys},
                                             {"interpolation", "CUBICSPLINE"}};
    auto model = eng::ModelAsset::LoadAsset(b.SaveText("cubic_turn.gltf"));
    ASSERT_TRUE(model);
    // At the midpoint both keys weigh 0.5. The mean of (0, 0, 0, 1) and (0, 0, 0.707, 0.707) is
    // (0, 0, 0.354, 0.854), which normalises to (0, 0, 0.383, 0.924): a turn of 45 degrees.
    const eng::Quaternion q = model->FindClip("turnB")->curves.at(0).rotation.Evaluate(0.5f);
    EXPECT_NEAR(eng::Quat::Angle(q, eng::Quat::AngleAxis(45, {0, 0, 1})), 0, 0.01f);
}

TEST_F(ModelTest, AnimatorPlaysSkeletalClipsOnTheJoints) {
    eng::GameObject* ghost = LoadGhost(Rig().SaveText("rig.gltf"), {"lin"});
    ASSERT_NE(ghost, nullptr);
    // 24 frames here and the one in LoadGhost make 0.5 s, half of the 2 m slide. The bone moves
    // 0.04 m along x per frame, so the tolerance of 0.03 does not let a whole frame slip.
    RunFor(0.48f);
    const eng::Transform& bone = ghost->FindPath("Armature/Root/Bone")->transform();
    EXPECT_NEAR(bone.LocalPosition().x, 1.0f, 0.03f);
    EXPECT_FLOAT_EQ(bone.LocalPosition().y, 1);
    EXPECT_NEAR(bone.LocalPosition().z, -0.5f, 0.02f) << "the file's z is mirrored";
}

TEST_F(ModelTest, CrossFadeBlendsJointRotations) {
    // The first clip is the state that plays at the start, so the fade runs from "turnA" to
    // "turnB".
    eng::GameObject* ghost = LoadGhost(Rig().SaveText("rig.gltf"), {"turnA", "turnB"});
    ASSERT_NE(ghost, nullptr);
    auto* anim = ghost->GetComponent<eng::Animator>();
    const eng::Transform& bone = ghost->FindPath("Armature/Root/Bone")->transform();
    EXPECT_NEAR(eng::Quat::Angle(bone.LocalRotation(), eng::Quat::Identity()), 0, 0.01f);
    anim->CrossFade("turnB", 0.5f);  // half of turnA's one second
    engine.Step(kDt);
    // With the step above this is 0.26 s of a 0.5 s fade, about 47 degrees. One frame is worth 3.6
    // degrees, so 0.24 s would give about 43, and both lie within the 3 degree tolerance.
    RunFor(0.24f);
    ASSERT_TRUE(anim->IsInTransition());
    // A quarter second into a half-second fade: halfway between straight and 90 about z.
    EXPECT_NEAR(eng::Quat::Angle(bone.LocalRotation(), eng::Quat::AngleAxis(45, {0, 0, 1})), 0, 3.0f);
    // Now 0.76 s after the call, well past the end of the fade. "turnB" holds the same turn at
    // both keys, so the angle is exact whatever the time in the clip.
    RunFor(0.5f);
    EXPECT_TRUE(anim->IsInState("turnB"));
    EXPECT_NEAR(eng::Quat::Angle(bone.LocalRotation(), eng::Quat::AngleAxis(90, {0, 0, 1})), 0, 0.01f);
}

TEST_F(ModelTest, ClipEventFiresOncePerLoop) {
    eng::GameObject* ghost = LoadGhost(Rig().SaveText("rig.gltf"), {"wave"});
    ASSERT_NE(ghost, nullptr);
    auto* pinger = ghost->GetComponent<modeltest::Pinger>();
    // The event sits at 0.5 s of a one-second loop. Counting LoadGhost's step, this stops at 0.42
    // s, before the event, and the next run stops at 0.62 s, after it.
    RunFor(0.4f);
    EXPECT_EQ(pinger->pings, 0);
    RunFor(0.2f);
    EXPECT_EQ(pinger->pings, 1);
    RunFor(2.0f);  // to 2.6 s: the events at 1.5 and 2.5
    EXPECT_EQ(pinger->pings, 3);
}

TEST_F(ModelTest, HitBoxOnABoneFollowsItHeadless) {
    eng::GameObject* ghost = LoadGhost(Rig().SaveText("rig.gltf"), {"raise"});
    ASSERT_NE(ghost, nullptr);
    eng::GameObject* muzzle = ghost->FindPath("Armature/Root/Bone/Muzzle");
    // An attach point made at run time rides along too.
    eng::GameObject& flash = eng::CreateObject("Flash", muzzle);
    // Set in the engine's own space, so z is not mirrored: 0.25 cancels the muzzle's -0.25 and
    // puts Flash at z = 0.
    flash.transform().SetLocalPosition({0, 0, 0.25f});
    // Shoots along +z at height y. The box is 0.2 m high and centred on the muzzle, so it spans
    // 1.4 to 1.6 at rest and 2.4 to 2.6 once lifted; the two heights used below cannot both hit in
    // one pose.
    auto hits = [](float y) {
        eng::RayHit hit;
        return eng::Physics::Raycast({10, y, -5}, {0, 0, 1}, &hit, 10) ? hit.collider : nullptr;
    };
    EXPECT_NE(hits(1.5f), nullptr);
    RunFor(0.5f);
    // Half of the 2 m lift raises the muzzle from 1.5 to 2.5. The bone climbs 0.04 m per frame, so
    // the tolerance of 0.05 absorbs LoadGhost's extra step.
    ExpectNear(muzzle->transform().Position(), {10, 2.5f, -0.25f}, 0.05f);
    ExpectNear(flash.transform().Position(), {10, 2.5f, 0}, 0.05f);
    EXPECT_EQ(hits(1.5f), nullptr);
    EXPECT_EQ(hits(2.5f), muzzle->GetComponent<eng::BoxCollider>());
}

}  // namespace

namespace {

TEST_F(ModelTest, ClipFileWrapsAModelClipWithItsOwnEventsAndLoopFlag) {
    GltfBuilder b = Rig();
    // Event times as an authoring tool's custom properties hold them.
    b.doc["animations"][5]["extras"] = {{"events", {{"Ping", {0.25, 0.75}}}}};
    const std::string model = b.SaveText("rig_events.gltf");
    auto raise = eng::ModelAsset::LoadAsset(model)->FindClip("raise");
    // One method name with a list of times becomes one event for each time.
    ASSERT_EQ(raise->events.size(), 2u);
    EXPECT_FLOAT_EQ(raise->events[1].time, 0.75f);
    EXPECT_TRUE(raise->loop) << "model clips loop unless told";
    eng::LogCapture log;
    // The form "file#clip" must give the very clip that the model holds, not a second copy. An
    // unknown name gives null, and the log then lists the clips in file order.
    EXPECT_EQ(eng::AnimationClip::LoadAsset(model + "#raise"), raise);
    EXPECT_FALSE(eng::AnimationClip::LoadAsset(model + "#fly"));
    EXPECT_TRUE(log.Contains("no animation named fly (it has: lin, step, cubic, turnA, turnB, raise, wave)"));

    // The wrapper borrows the curves of "raise" but states its own loop flag and a single event at
    // 0.5 s.
    const std::string text =
        nlohmann::json{
            {"source", model + "#raise"}, {"loop", false}, {"events", {{{"time", 0.5}, {"method", "Ping"}}}}}
            .dump();
    const std::string wrapper =
        GltfBuilder::Write("raise_once.json", std::vector<std::uint8_t>(text.begin(), text.end()));
    auto clip = eng::AnimationClip::LoadAsset(wrapper);
    ASSERT_TRUE(clip);
    // The name comes from the source clip, not from the wrapper's file name.
    EXPECT_EQ(clip->name, "raise");
    EXPECT_FALSE(clip->loop);
    EXPECT_FLOAT_EQ(clip->length, 1);
    EXPECT_EQ(clip->curves.size(), raise->curves.size());
    // The wrapper's own list replaces the source's two events; added together they would make
    // three.
    ASSERT_EQ(clip->events.size(), 1u);

    // A clip file that names itself as its source has to be refused with a message, since
    // following it would never end.
    const std::string self = R"({ "source": "./self_source.json" })";
    const std::string selfPath =
        GltfBuilder::Write("self_source.json", std::vector<std::uint8_t>(self.begin(), self.end()));
    {
        eng::LogCapture log;
        EXPECT_FALSE(eng::AnimationClip::LoadAsset(selfPath));
        EXPECT_TRUE(log.Contains("its own source"));
    }

    const std::string controller =
        nlohmann::json{
            {"layers", {{{"name", "Base Layer"}, {"states", {{{"name", "Raise"}, {"clip", wrapper}}}}}}}}
            .dump();
    const std::string cpath = GltfBuilder::Write(
        "raise_once.controller.json", std::vector<std::uint8_t>(controller.begin(), controller.end()));
    // Loaded without clips, so the Animator added below is the only one and takes its state from
    // the wrapper. The pinger is part of Ghost in either case.
    eng::GameObject* ghost = LoadGhost(model);
    ASSERT_NE(ghost, nullptr);
    auto& anim = ghost->AddComponent<eng::Animator>();
    anim.SetController(cpath);
    // Three times the clip's length: a looping clip would ping three times and start again from y
    // = 1, while this one stops at the last key, y = 3.
    RunFor(3);
    EXPECT_EQ(ghost->GetComponent<modeltest::Pinger>()->pings, 1) << "once: the clip does not loop";
    EXPECT_FLOAT_EQ(ghost->FindPath("Armature/Root/Bone")->transform().LocalPosition().y, 3)
        << "held at the end";
}

}  // namespace

namespace {

TEST_F(ModelTest, ClipSettingsBesideTheModelSetLoopLengthAndEvents) {
    const std::string model = Rig().SaveGlb("rig_sidecar.glb");
    const std::string settings =
        R"({ "raise": { "loop": false, "events": { "Ping": 0.5, "Pong": [0.2, 0.9] } },
                                      "wave": { "length": 2 },
                                      "missing": { "loop": true },
                                      "lin": { "events": { "Late": 5 } } })";
    // The settings file shares the model's name, with ".clips.json" for the extension. It has to
    // be in place before the load, which is what reads it.
    modeltest::GltfBuilder::Write("rig_sidecar.clips.json",
                                  std::vector<std::uint8_t>(settings.begin(), settings.end()));
    eng::LogCapture log;
    auto asset = eng::ModelAsset::LoadAsset(model);
    ASSERT_TRUE(asset) << "a bad entry does not cost the model";
    auto raise = asset->FindClip("raise");
    EXPECT_FALSE(raise->loop);
    // One time for "Ping" and two for "Pong" make three events, ordered by time and not by name:
    // Pong at 0.2, Ping at 0.5, Pong at 0.9.
    ASSERT_EQ(raise->events.size(), 3u);
    EXPECT_EQ(raise->events[0].method, "Pong");
    EXPECT_EQ(raise->events[1].method, "Ping");
    // The keys of "wave" end at 1 s, so the length of 2 can only come from the settings. Its loop
    // flag is not mentioned there and keeps the default.
    EXPECT_FLOAT_EQ(asset->FindClip("wave")->length, 2);
    EXPECT_TRUE(asset->FindClip("wave")->loop);
    EXPECT_TRUE(log.Contains("rig_sidecar.clips.json: missing: the model has no such clip"));
    EXPECT_TRUE(log.Contains("rig_sidecar.clips.json: lin: events.Late: expected a time within the clip"));
    // The clip is one second long, so an event at 5 s is reported and dropped, while the clip
    // itself stays usable.
    EXPECT_TRUE(asset->FindClip("lin")->events.empty());
}

}  // namespace

namespace {

TEST_F(ModelTest, SwappingTheModelReplacesTheTreeAndTheAnimatorFollows) {
    eng::GameObject* ghost = LoadGhost(Rig().SaveText("rig.gltf"), {"raise"}, false);
    ASSERT_NE(ghost, nullptr);
    // This reference tests false once its object is freed, which is how the end of the old tree is
    // seen below without touching a dead pointer.
    eng::Ref<eng::GameObject> oldBone(ghost->FindPath("Armature/Root/Bone"));
    ASSERT_TRUE(ghost->GetComponent<eng::Model>()->SetModel(Rig().SaveGlb("rig_swapped.glb")));
    RunFor(0.5f);
    int armatures = 0;
    for (const auto& c : ghost->Children()) armatures += c->Name() == "Armature";
    EXPECT_EQ(armatures, 1) << "the old tree is gone";
    eng::GameObject* bone = ghost->FindPath("Armature/Root/Bone");
    ASSERT_NE(bone, nullptr);
    EXPECT_FALSE(oldBone) << "freed";
    // At rest the bone is at y = 1 and half a second of "raise" takes it to about 2, so above 1.5
    // means it is moving. The clip still comes from the first file and finds the new joints by
    // path.
    EXPECT_GT(bone->transform().LocalPosition().y, 1.5f) << "the clip moves the new joints";
}

}  // namespace

namespace {

TEST_F(ModelTest, TemplateWithAModelTakesOverridesByNodePath) {
    const std::string model = Rig().SaveText("rig.gltf");
    const std::string tmpl =
        nlohmann::json{{"name", "GhostTemplate"},
                       {"components", {{{"type", "eng::Model"}, {"model", {{"asset", model}}}}}}}
            .dump();
    const std::string tpath =
        GltfBuilder::Write("ghost.template.json", std::vector<std::uint8_t>(tmpl.begin(), tmpl.end()));
    // The overrides belong to this placement and not to the template. Their path names a node that
    // neither text declares; it exists only once the model's tree is built.
    const nlohmann::json scene = {{"name", "Templates"},
                                  {"objects",
                                   {{{"template", tpath},
                                     {"name", "Placed"},
                                     {"position", {0, 0, 3}},
                                     {"overrides",
                                      {{{"path", "Armature/Root/Bone/Muzzle"},
                                        {"position", {0, 0.75, 0}},
                                        {"components", {{{"type", "eng::BoxCollider"}}}}}}}}}}};
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene.dump(), "templates.json"));
    engine.Step(kDt);
    eng::GameObject* placed = eng::GameObject::Find("Placed");
    ASSERT_NE(placed, nullptr);
    eng::GameObject* muzzle = placed->FindPath("Armature/Root/Bone/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    // The override replaces the whole local position: 1 m of bone plus 0.75 gives 1.75, and the
    // node's own z offset is gone, leaving the object's z of 3.
    ExpectNear(muzzle->transform().Position(), {0, 1.75f, 3});
    EXPECT_NE(muzzle->GetComponent<eng::BoxCollider>(), nullptr);

    // The template itself stays as the file says, and copies of it have their own tree.
    eng::GameObject* original = eng::Resources::LoadTemplate(tpath);
    ASSERT_NE(original, nullptr);
    eng::GameObject* copy = eng::Instantiate(*original, eng::Vector3(5, 0, 0), eng::Quat::Identity());
    ASSERT_NE(copy, nullptr);
    // Neither the collider nor the moved muzzle may leak from the placed object into the loaded
    // template, so this copy shows the file's offsets, shifted only by its own x of 5.
    EXPECT_EQ(copy->FindPath("Armature/Root/Bone/Muzzle")->GetComponent<eng::BoxCollider>(), nullptr);
    ExpectNear(copy->FindPath("Armature/Root/Bone/Muzzle")->transform().Position(), {5, 1.5f, -0.25f});
}

}  // namespace

namespace {

TEST_F(ModelTest, OverrideControllersAndLayersDriveJoints) {
    const std::string model = Rig().SaveText("rig.gltf");
    eng::GameObject* ghost = LoadGhost(model, {}, false);
    ASSERT_NE(ghost, nullptr);
    const eng::Transform& bone = ghost->FindPath("Armature/Root/Bone")->transform();

    // An override controller swaps a model clip for another.
    auto base = eng::AnimatorController::LoadAsset(
        modeltest::ControllerFile("turn_base.controller.json", model, {"turnA"}));
    ASSERT_TRUE(base);
    auto over = std::make_shared<eng::AnimatorOverrideController>(base);
    // Each pair gives the clip to replace and then its replacement. "turnA" is straight and
    // "turnB" is turned 90 degrees throughout, so a tenth of a second is enough to tell which one
    // plays.
    over->ApplyOverrides(
        {{eng::AnimationClip::LoadAsset(model + "#turnA"), eng::AnimationClip::LoadAsset(model + "#turnB")}});
    auto& anim = ghost->AddComponent<eng::Animator>();
    anim.controller = over;
    RunFor(0.1f);
    EXPECT_NEAR(eng::Quat::Angle(bone.LocalRotation(), eng::Quat::AngleAxis(90, {0, 0, 1})), 0, 0.01f);

    // Two layers, the upper at half weight: "lin" slides the bone, "raise" lifts it.
    const std::string layered =
        nlohmann::json{
            {"layers",
             {{{"name", "Base Layer"}, {"states", {{{"name", "Slide"}, {"clip", model + "#lin"}}}}},
              {{"name", "Upper"},
               {"weight", 0.5},
               {"states", {{{"name", "Lift"}, {"clip", model + "#raise"}}}}}}}}
            .dump();
    anim.SetController(GltfBuilder::Write("layered.controller.json",
                                          std::vector<std::uint8_t>(layered.begin(), layered.end())));
    anim.Rebind();
    // At half weight the bone moves 0.02 m per frame along x and y, so the tolerance of 0.03
    // leaves room for one frame of difference.
    RunFor(0.5f);
    // At 0.5 s "lin" holds (1, 1, -0.5) and "raise" (0, 2, 0); halfway between them.
    ExpectNear(bone.LocalPosition(), {0.5f, 1.5f, -0.25f}, 0.03f);
}

}  // namespace
