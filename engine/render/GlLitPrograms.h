#pragma once
#include <string>

namespace eng {

class Material;
struct RenderSettings;

// The lit shader built once per combination of what a draw needs (material features, the scene's
// fog and tone curve), each combination a compile-time constant, so that a software rasteriser
// does not run the parts a draw leaves out. Built when first used; the general program, which
// reads the combination from uniforms, stands in for one that fails to build. Needs a current GL
// context.
class GlLitPrograms {
public:
    struct Uniforms {
        int model, viewProj, normalMatrix, texture, color, emission, tilingOffset, smoothness, flags, ambient,
            cameraPos, lightRuns, lightPos, lightDir, lightColor, dirLightDir, dirLightColor, fog, fogColor,
            skinned, bones, normalMap, alphaCutoff, tone, shadowAtlas, lightShadow, shadowMatrix, pointAtlas,
            pointMatrix;
    };
    struct Program {
        unsigned id = 0;
        Uniforms u{};
        unsigned pass = 0;  // the pass whose frame-wide uniforms it holds
    };

    // Material feature bits (also the shader's u_Flags).
    enum Feature { kWorldMapping = 1, kUnlit = 2, kNormalMap = 4, kAlphaTest = 8 };
    static int Features(const Material& m);
    // The program's key: the features, the fog mode and the tone curve.
    static int Key(int features, const RenderSettings& s);

    GlLitPrograms() = default;
    ~GlLitPrograms();
    GlLitPrograms(const GlLitPrograms&) = delete;
    GlLitPrograms& operator=(const GlLitPrograms&) = delete;

    // Builds the general program; false with the GL's words when it does not build.
    bool Init(bool es, std::string* error);
    Program& General() { return m_General; }
    // The program for `key`, built now if it has not been.
    Program& For(int key);

private:
    static constexpr int kKeys = 256;  // 4 feature bits, 2 of fog mode, 2 of tone curve
    static Uniforms UniformsOf(unsigned id);
    Program m_General;
    Program m_Built[kKeys];
    bool m_Tried[kKeys] = {};
    bool m_Es = false;
};

}  // namespace eng
