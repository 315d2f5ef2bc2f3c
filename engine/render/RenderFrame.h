#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderSettings.h"

namespace eng {

class Mesh;
class Texture;
class DrawList2D;

enum class LightType;
enum class CameraClearFlags;

// One frame as the backends see it: built by RenderSystem from the scene, drawn by the GL backend,
// counted by the recorder. Kept between frames so its vectors keep their capacity.
struct FrameLight {
    int type = 0;  // LightType
    Vector3 position{0};
    Vector3 direction{0, 0, 1};
    Vector3 color{1};  // colour times intensity
    float range = 10;
    float cosOuter = 0, cosInner = 0;
    bool castsShadows = false;  // asks for a shadow map (spot lights only)
    int shadow = -1;            // index into FrameData::shadows when it has one this frame
};

constexpr int kMaxShadowMaps = 4;  // the atlas holds at most two by two maps

// A spot light's shadow map: what the light sees, drawn into one tile of the shadow atlas.
struct ShadowView {
    int light = -1;           // index into FrameData::lights
    Matrix4 viewProj{1};      // world to the light's clip space
    float texelPerMetre = 0;  // a map texel's width one metre from the light, in metres
};

// One point light's shadow: six square views of a little over 90 degrees (one per axis direction,
// +x -x +y -y +z -z) in a map of their own, three by two. Its light's `shadow` is kPointShadowSlot.
constexpr int kPointShadowSlot = kMaxShadowMaps;
struct PointShadowView {
    int light = -1;  // index into FrameData::lights; -1: none this frame
    std::array<Matrix4, 6> viewProj{};
    float texelPerMetre = 0;
};

constexpr int kMaxLightsPerDraw = 8;

struct MeshDraw {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4 model{1};
    const Matrix4* bones = nullptr;  // skin matrices (world space, then `model` is identity)
    int boneCount = 0;
    float depth = 0;  // distance along the view, for sorting
    std::array<std::uint16_t, kMaxLightsPerDraw> lights{};
    int lightCount = 0;
    int directional = -1;  // index into FrameData::lights
};

// World-space triangles drawn unlit: particles, trails, 3D text.
struct DynamicVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};
struct DynamicBatch {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Transparent;
    std::uint32_t first = 0, count = 0;  // vertices, three per triangle
    float depth = 0;
    enum class Kind { Particles, Trail, Text } kind = Kind::Particles;
};

struct LineVertex {
    Vector3 position;
    Color color;
};

struct CameraPass {
    Matrix4 view{1}, projection{1};
    Vector3 position{0};
    Rect viewport;       // pixels, origin bottom-left
    int clearFlags = 0;  // CameraClearFlags
    Color clearColor;
    std::vector<MeshDraw> opaque, transparent;
    std::vector<MeshDraw> decals;  // marks on opaque surfaces, drawn between the two, grouped by material
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<DynamicBatch> dynamicBatches;  // back to front
    std::vector<LineVertex> lines;
    void Clear() {
        opaque.clear();
        transparent.clear();
        decals.clear();
        dynamicVertices.clear();
        dynamicBatches.clear();
        lines.clear();
    }
};

struct FrameData {
    Vector2 screenSize{1280, 720};
    std::vector<FrameLight> lights;
    int directional = -1;  // the brightest directional light, index into lights
    std::array<ShadowView, kMaxShadowMaps> shadows{};
    int shadowCount = 0;
    PointShadowView pointShadow;
    Color ambient;
    RenderSettings settings;
    PostState post;  // the game's screen effects this frame
    std::vector<CameraPass> passes;
    int passCount = 0;  // passes in use; the rest keep their capacity
    const DrawList2D* overlay = nullptr;
};

}  // namespace eng
