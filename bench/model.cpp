// Models: loading a skinned, animated model against tinygltf's own parse of the same bytes (our
// checks, conversion and image decoding are the overhead); posing 1, 8 and 64 animated copies per
// frame headless (animator, joint transforms and skin matrices); and whole frames of them drawn under
// a private Xvfb with Mesa's software GL at 1280x720, against an empty frame. The file is
// content/models/ghost.glb when it exists, else a generated one of the ghost's budget (6,000
// triangles, 31 joints).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/engine/render/XvfbDisplay.h"
#include "BenchReport.h"
#include "BenchWindow.h"
#include "engine/anim/Animator.h"
#include "engine/app/DesktopBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TinyGltfInclude.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

// 31 joints fill five levels of a binary tree: joint 0 is the root, the children of j are 2j + 1
// and 2j + 2, and joints 15 to 30 are leaves.
constexpr int kJoints = 31;
// The rings hold 61 x 50 = 3,050 vertices. Indices are written as 16-bit values, so the product of
// these two numbers has to stay below 65,536.
constexpr int kRings = 61, kSegments = 50;  // 60 x 50 quads: 6,000 triangles

// Appends the data to buffer 0, which must already exist, wraps it in a new buffer view and
// accessor, and returns the accessor's index. The count is in elements, not scalars: 9,150
// position floats are 3,050 VEC3 elements. Padding to four bytes first keeps the float data
// aligned after a view of any length.
template <class T>
int AddAccessor(tinygltf::Model& m, const std::vector<T>& data, int componentType, int type, size_t count) {
    auto& buf = m.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    // Taken after the padding and before the insert, so it is where this view's first byte will
    // land.
    v.byteOffset = buf.size();
    v.byteLength = data.size() * sizeof(T);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    buf.insert(buf.end(), bytes, bytes + v.byteLength);
    m.bufferViews.push_back(v);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
}

// A tall tapering tube on a binary tree of joints, with one clip turning every joint.
std::vector<unsigned char> GenerateGlb() {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.buffers.resize(1);
    std::vector<float> height(kJoints);
    tinygltf::Node armature;
    armature.name = "Armature";
    // The armature is node 0, so joint j is node j + 1. The child lists, the skin and the
    // animation channels below all rely on that offset of one.
    m.nodes.push_back(armature);
    for (int j = 0; j < kJoints; ++j) {
        tinygltf::Node n;
        n.name = "Joint" + std::to_string(j);
        n.translation = {0, j == 0 ? 0.0 : 0.12, 0};
        m.nodes.push_back(n);
        const int parent = j == 0 ? -1 : (j - 1) / 2;
        // A joint's rest height is its parent's plus 0.12, so it depends only on the level: joints
        // 1, 3, 7 and 15 stand at 0.12, 0.24, 0.36 and 0.48. Parents have lower numbers than their
        // children, so the parent's height is already known here.
        height[static_cast<size_t>(j)] = parent < 0 ? 0 : height[static_cast<size_t>(parent)] + 0.12f;
        m.nodes[static_cast<size_t>(parent < 0 ? 0 : parent + 1)].children.push_back(j + 1);
    }
    std::vector<float> pos, nrm;
    std::vector<std::uint16_t> joints;
    std::vector<float> weights;
    const float top = 0.6f;
    for (int r = 0; r < kRings; ++r) {
        const float y = top * r / (kRings - 1);
        // The two joints of the leftmost branch nearest this height share the ring.
        int a = 0;
        while (2 * a + 1 < kJoints && height[static_cast<size_t>(2 * a + 1)] <= y) a = 2 * a + 1;
        // Joint a is the highest of the branch at or below this ring, and b is the next one up, or
        // a itself when a is a leaf. At y = 0.3 the walk stops at a = 3 (0.24), b = 7 (0.36), and
        // t = 0.06 / 0.12 = 0.5, an even split. Above 0.48 both are joint 15 and t is 0, so the
        // weights still add up to 1.
        const int b = 2 * a + 1 < kJoints ? 2 * a + 1 : a;
        const float t = b == a ? 0 : (y - height[static_cast<size_t>(a)]) / 0.12f;
        for (int s = 0; s < kSegments; ++s) {
            // The radius shrinks linearly from 0.3 at the bottom to 0.1 at the top.
            const float ang = 6.2831853f * s / kSegments, rad = 0.3f - 0.2f * y / top;
            pos.insert(pos.end(), {rad * std::cos(ang), y, rad * std::sin(ang)});
            nrm.insert(nrm.end(), {std::cos(ang), 0, std::sin(ang)});
            joints.insert(joints.end(), {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), 0, 0});
            weights.insert(weights.end(), {1 - t, t, 0, 0});
        }
    }
    std::vector<std::uint16_t> idx;
    for (int r = 0; r + 1 < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // The segment wraps round, so segment 50 is segment 0 again and the last quad of a
            // ring closes the tube without duplicate vertices.
            const auto i = [&](int rr, int ss) {
                return static_cast<std::uint16_t>(rr * kSegments + ss % kSegments);
            };
            // Two triangles per quad, sharing the diagonal from (r, s) to (r + 1, s + 1). The
            // first quad gives 0, 50, 51 and 0, 51, 1.
            idx.insert(idx.end(),
                       {i(r, s), i(r + 1, s), i(r + 1, s + 1), i(r, s), i(r + 1, s + 1), i(r, s + 1)});
        }
    const size_t nv = pos.size() / 3;
    tinygltf::Primitive p;
    p.attributes["POSITION"] = AddAccessor(m, pos, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, nv);
    p.attributes["NORMAL"] = AddAccessor(m, nrm, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, nv);
    p.attributes["JOINTS_0"] =
        AddAccessor(m, joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, nv);
    p.attributes["WEIGHTS_0"] =
        AddAccessor(m, weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, nv);
    p.indices = AddAccessor(m, idx, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, idx.size());
    p.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(p);
    m.meshes.push_back(mesh);
    tinygltf::Node body;
    body.name = "Body";
    body.mesh = 0;
    body.skin = 0;
    // The body's index is the node count before it is pushed, so this line has to come before the
    // push.
    m.nodes[0].children.push_back(static_cast<int>(m.nodes.size()));
    m.nodes.push_back(body);
    tinygltf::Skin skin;
    std::vector<float> ibm;
    for (int j = 0; j < kJoints; ++j) {
        // JOINTS_0 values index this list, not the nodes, so the joints must be added in order.
        skin.joints.push_back(j + 1);
        // A column-major matrix that moves the mesh down by the joint's rest height, taking
        // vertices into the joint's own space. In the rest pose it cancels the joint's transform
        // and the tube keeps its shape.
        ibm.insert(ibm.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -height[static_cast<size_t>(j)], 0, 1});
    }
    skin.inverseBindMatrices =
        AddAccessor(m, ibm, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, kJoints);
    m.skins.push_back(skin);
    tinygltf::Animation anim;
    anim.name = "idle";
    std::vector<float> times;
    // 31 keys over one second, both ends included. The samplers share this one time accessor.
    for (int k = 0; k <= 30; ++k) times.push_back(k / 30.0f);
    const int input =
        AddAccessor(m, times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, times.size());
    for (int j = 0; j < kJoints; ++j) {
        std::vector<float> rot;
        for (float t : times) {
            // This is half the turn, as a quaternion needs: the joint swings up to 0.15 radians
            // about X, and a is at most 0.075. The joint number shifts the phase, and a full sine
            // period makes the last key match the first, so the clip loops without a jump.
            const float a = 0.15f * std::sin(6.2831853f * t + j) * 0.5f;
            rot.insert(rot.end(), {std::sin(a), 0, 0, std::cos(a)});
        }
        tinygltf::AnimationSampler s;
        s.input = input;
        s.output = AddAccessor(m, rot, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, times.size());
        s.interpolation = "LINEAR";
        anim.samplers.push_back(s);
        tinygltf::AnimationChannel c;
        // One sampler is added per pass, so sampler j belongs to joint j.
        c.sampler = j;
        c.target_node = j + 1;
        c.target_path = "rotation";
        anim.channels.push_back(c);
    }
    m.animations.push_back(anim);
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    // With no URI, tinygltf puts the first buffer in the binary chunk of the GLB instead of
    // referring to a separate file.
    m.buffers[0].uri.clear();
    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    writer.WriteGltfSceneToStream(&m, out, false, true);
    const std::string s = out.str();
    return {s.begin(), s.end()};
}

// The model under test, both as a file for loading by path and as the same bytes in memory for the
// load benchmarks.
struct ModelFile {
    std::string path, label;
    std::vector<unsigned char> bytes;
};

const ModelFile& File() {
    // Made once, on first use, so the benchmarks and the summary work on the same bytes. A
    // generated model is also written to a temporary file, because BuildGhosts loads by path.
    static const ModelFile f = [] {
        ModelFile m;
        const std::string ghost = eng::Resources::FullPath("models/ghost.glb");
        if (std::filesystem::exists(ghost)) {
            m.path = ghost;
            // main compares against this exact label before deleting the file, so the two strings
            // must change together, or the real model would be removed.
            m.label = "content/models/ghost.glb";
            std::ifstream in(ghost, std::ios::binary);
            m.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            m.bytes = GenerateGlb();
            m.path = (std::filesystem::temp_directory_path() /
                      ("gloamwick-bench-ghost-" + std::to_string(getpid()) + ".glb"))
                         .string();
            std::ofstream(m.path, std::ios::binary)
                .write(reinterpret_cast<const char*>(m.bytes.data()),
                       static_cast<std::streamsize>(m.bytes.size()));
            m.label = "a generated ghost-sized model";
        }
        return m;
    }();
    return f;
}

// Stands in for tinygltf's image decoder: it copies the encoded bytes and reports success, which
// keeps pixel decoding out of the parse time.
bool KeepEncoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    image->image.assign(bytes, bytes + size);
    return true;
}

void BM_TinyGltfParse(benchmark::State& state) {
    const auto& f = File();
    for (auto _ : state) {
        tinygltf::Model m;
        tinygltf::TinyGLTF loader;
        loader.SetImageLoader(&KeepEncoded, nullptr);
        std::string err, warn;
        if (!loader.LoadBinaryFromMemory(&m, &err, &warn, f.bytes.data(),
                                         static_cast<unsigned>(f.bytes.size()), ""))
            state.SkipWithError(err.c_str());
        benchmark::DoNotOptimize(m);
    }
}

// Starts from bytes already in memory, as the parse benchmark does, so reading the model file is
// in neither time.
void BM_ModelLoad(benchmark::State& state) {
    const auto& f = File();
    for (auto _ : state) {
        std::string err;
        auto m = eng::ModelAsset::FromMemory(f.bytes.data(), f.bytes.size(), f.label, "", &err);
        if (!m) state.SkipWithError(err.c_str());
        benchmark::DoNotOptimize(m);
    }
}

// Copies of the model each with an animator on its first clip, seen by one camera with a
// flashlight.
bool BuildGhosts(int count, const std::string& controller) {
    auto asset = eng::ModelAsset::LoadAsset(File().path);
    if (!asset || asset->clips.empty()) return false;
    // The clip is named as the model's path, a '#' and the clip's name. The temporary stream
    // closes at the end of this statement, so the file is complete before SetController reads it.
    std::ofstream(controller) << R"({ "layers": [ { "states": [ { "name": "Idle", "clip": ")" << File().path
                              << "#" << asset->clips.front()->name << R"(" } ] } ] })";
    eng::GameObject& cam = eng::CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 1.5f, -9});
    cam.AddComponent<eng::Camera>();
    auto& light = cam.AddComponent<eng::Light>();
    light.type = eng::LightType::Spot;
    light.range = 25;
    light.spotAngle = 60;
    for (int i = 0; i < count; ++i) {
        eng::GameObject& g = eng::CreateObject("Ghost" + std::to_string(i));
        // Rows of eight, one unit apart: copy 9 stands at x = -2.5, z = 1. The far corners of 64
        // copies are about 16.4 from the camera, within the light's range of 25.
        g.transform().SetPosition({static_cast<float>(i % 8) - 3.5f, 0, static_cast<float>(i / 8)});
        g.transform().SetEulerAngles({0, 180, 0});
        g.AddComponent<eng::Model>().SetModel(asset);
        if (!g.AddComponent<eng::Animator>().SetController(controller)) return false;
    }
    return true;
}

// Gives the same path throughout the process, so the removal finds what BuildGhosts wrote, while
// the process id keeps parallel runs apart.
std::string ControllerPath() {
    return (std::filesystem::temp_directory_path() /
            ("gloamwick-bench-ghost-" + std::to_string(getpid()) + ".json"))
        .string();
}

// A frame is one engine step headless: animation, joint transforms, the recorded frame with its
// skin matrices.
void BM_PoseFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Engine engine;
    engine.Scenes().CreateEmpty("Ghosts");
    if (!BuildGhosts(count, ControllerPath())) {
        state.SkipWithError("the model or its controller did not load");
        return;
    }
    // An untimed step, so work done only in the first frame stays out of the result.
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["ghosts"] = count;
    std::filesystem::remove(ControllerPath());
}

// Points at main's display while the benchmarks run and is null otherwise.
XvfbDisplay* g_Display = nullptr;
// Median frame time by number of copies, filled by BM_GlFrame and read by main. A count that did
// not run has no entry.
std::map<int, double> g_GlMedianMs;

void BM_GlFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto backend = bench::OpenBenchWindow(state, g_Display);
    if (!backend) return;
    {
        // The inner scope destroys the engine before the window is closed, so GL objects it
        // releases on the way out still have their context.
        eng::Engine engine;
        engine.Scenes().CreateEmpty("Ghosts");
        if (!BuildGhosts(count, ControllerPath()))
            state.SkipWithError("the model or its controller did not load");
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);  // uploads happen here
        std::vector<double> ms;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            backend->PumpEvents();
            engine.Step(1.0f / 60);
            backend->Present();
            // Waits until the GL commands have finished, so the time covers the drawing and not
            // just queueing it.
            glFinish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        // An error before the loop leaves no samples, and the index below would then be out of
        // range. With 60 samples the median taken is number 30 counting from 0, the upper of the
        // two middle ones.
        if (!ms.empty()) {
            std::sort(ms.begin(), ms.end());
            g_GlMedianMs[count] = ms[ms.size() / 2];
            state.counters["median_ms"] = ms[ms.size() / 2];
        }
    }
    backend->Close();
    std::filesystem::remove(ControllerPath());
}

BENCHMARK(BM_TinyGltfParse)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
BENCHMARK(BM_ModelLoad)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);
// The argument becomes part of the benchmark's name, by which main looks up the results. Zero
// copies is the empty scene that main subtracts.
BENCHMARK(BM_PoseFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::Repeated);
// A fixed 60 frames, so the median of a given count comes from a known number of samples.
BENCHMARK(BM_GlFrame)->Arg(0)->Arg(1)->Arg(8)->Arg(64)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!bench::BenchReport::Init(argc, argv)) return 1;
    XvfbDisplay display;
    g_Display = &display;
    bench::BenchReport reporter(
        "tinygltf's own parse of the same file (load); the same scene with no models (pose and GPU frames)");
    reporter.RunBenchmarks();
    g_Display = nullptr;
    // If a filter skipped the benchmarks that use the model, this call creates it, and the removal
    // at the end still cleans up a generated file.
    const auto& f = File();
    const double parse = reporter.Us("BM_TinyGltfParse"), load = reporter.Us("BM_ModelLoad");
    if (parse > 0 && load > 0)
        std::printf("\n%s (%zu bytes): tinygltf parse %.0f us, our load %.0f us: %.2fx, overhead %.0f us\n",
                    f.label.c_str(), f.bytes.size(), parse, load, load / parse, load - parse);
    const double empty = reporter.Us("BM_PoseFrame/0");
    // The cost per copy is what the frame takes beyond the empty one, shared out: 900 us with 8
    // copies against 100 us empty gives 100 us each.
    for (int n : {1, 8, 64}) {
        const double frame = reporter.Us("BM_PoseFrame/" + std::to_string(n));
        if (frame > 0)
            std::printf("%2d animated copies, headless: frame %.0f us, %.1f us of CPU pose per copy\n", n,
                        frame, (frame - empty) / n);
    }
    for (int n : {1, 8, 64})
        if (g_GlMedianMs.count(n) && g_GlMedianMs.count(0))
            std::printf("%2d animated copies drawn, 1280x720, Mesa: median frame %.2f ms (empty %.2f ms)\n",
                        n, g_GlMedianMs[n], g_GlMedianMs[0]);
    // Only a generated file is deleted; the model in the content folder stays.
    if (f.label != "content/models/ghost.glb") std::filesystem::remove(f.path);
    return reporter.ExitCode();
}
