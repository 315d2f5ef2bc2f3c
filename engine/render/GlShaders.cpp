/*
 * Holds the text of the renderer's shaders and turns a vertex body and a fragment body into a
 * linked GL program. Link passes both bodies through Source, which puts the version and precision
 * lines in front, then through Compile, and joins the two results; nothing is kept between calls.
 * A vertex body and its fragment partner must agree by name and type on the v_ variables they
 * share. The fog and tone functions are macros because neighbouring string literals join at
 * compile time, which lets them be spliced in front of a raw string body. Lit surfaces are shaded
 * in linear light but written out as sRGB.
 */
#include "engine/render/GlShaders.h"

#include <epoxy/gl.h>

#include "engine/render/Skinning.h"

namespace eng::GlShaders {

// The lit shader's u_Bones array holds three rows per joint.
static_assert(Skinning::kMaxBones * 3 == 192);

// Builds the full text of one shader stage. The bodies carry no version line of their own, since
// GLSL accepts one only at the very start. Defines such as LIT_FEATURES or POST_EFFECTS are not
// added here: a specialised program has to bring them in as part of the body text.
std::string Source(const char* body, bool es) {
    std::string s = es ? "#version 300 es\n" : "#version 330 core\n";
    // GLSL ES has no default precision for float in a fragment shader, so one must be set before
    // the first declaration; desktop GLSL accepts the same words without effect. Shadow samplers
    // have no default in ES either, which is why the bodies write highp on each sampler2DShadow
    // themselves.
    s += "precision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
    s += body;
    return s;
}

// Compiles one stage and returns its GL name, or 0 after deleting the shader object, so a failed
// call leaves nothing behind. The error string is written on failure only and may be null.
static unsigned Compile(GLenum type, const std::string& src, std::string* error) {
    const GLuint s = glCreateShader(type);
    // This points into src, which must outlive the glShaderSource call; the GL copies the text
    // there. The temporary that Link passes in lives until Compile returns, which is long enough.
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    // Starts at 0 so that a query the GL refuses, for instance because no shader could be created,
    // counts as a failure.
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the text is terminated even if the GL writes nothing. A longer log is
        // cut to 2047 characters.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        // The log has to be read before this: it belongs to the shader object and goes with it.
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program in three steps that can each fail: vertex stage, fragment stage, link.
// Whichever fails first writes the error, and what was created up to then is deleted before 0 is
// returned. On success the caller owns the program and has to delete it. Attribute slots are fixed
// by layout(location) in the bodies, so nothing is bound by name before linking.
unsigned Link(const char* vs, const char* fs, bool es, std::string* error) {
    const unsigned v = Compile(GL_VERTEX_SHADER, GlShaders::Source(vs, es), error);
    if (!v) return 0;
    const unsigned f = Compile(GL_FRAGMENT_SHADER, GlShaders::Source(fs, es), error);
    if (!f) {
        // The vertex stage did compile and nothing else refers to it, so it would leak if only the
        // fragment stage cleaned up after itself.
        glDeleteShader(v);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader that is attached is only marked for deletion here; the GL frees it when the program
    // goes. Deleting both now, before the result is known, means that neither the success path nor
    // the failure path below has to remember them.
    glDeleteShader(v);
    glDeleteShader(f);
    // Both stages can compile and still not fit together, for example when a v_ variable has
    // different types on the two sides. That shows up only in this status.
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        // Also releases the two shaders marked above, since the program was the last thing holding
        // them.
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Fog shared by the lit and the unlit passes: x mode (0 off, 1 linear, 2 exp, 3 exp2), y start,
// z end, w density.
#define GLOAM_FOG                                                                                     \
    "uniform vec4 u_Fog;\n"                                                                           \
    "uniform vec3 u_FogColor;\n"                                                                      \
    "#ifdef LIT_FOG\n"                                                                                \
    "#define FOG_MODE float(LIT_FOG)\n"                                                               \
    "#else\n"                                                                                         \
    "#define FOG_MODE u_Fog.x\n"                                                                      \
    "#endif\n"                                                                                        \
    "float FogFactor(float d) {\n"                                                                    \
    "    if (FOG_MODE < 0.5) return 1.0;\n"                                                           \
    "    if (FOG_MODE < 1.5) return clamp((u_Fog.z - d) / max(u_Fog.z - u_Fog.y, 1e-4), 0.0, 1.0);\n" \
    "    if (FOG_MODE < 2.5) return clamp(exp(-u_Fog.w * d), 0.0, 1.0);\n"                            \
    "    float e = u_Fog.w * d;\n"                                                                    \
    "    return clamp(exp(-e * e), 0.0, 1.0);\n"                                                      \
    "}\n"

// Linear light to the screen: exposure, a tone curve, the player's brightness (a display gamma),
// then the sRGB encoding. x exposure, y curve (0 none, 1 Reinhard with white point, 2 ACES fit),
// z white point, w 1 / brightness.
#define GLOAM_TONE                                                                              \
    "uniform vec4 u_Tone;\n"                                                                    \
    "#ifdef LIT_TONE\n"                                                                         \
    "#define TONE_CURVE float(LIT_TONE)\n"                                                      \
    "#else\n"                                                                                   \
    "#define TONE_CURVE u_Tone.y\n"                                                             \
    "#endif\n"                                                                                  \
    "vec3 SrgbToLinear(vec3 c) {\n"                                                             \
    "    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));\n"       \
    "}\n"                                                                                       \
    "vec3 LinearToSrgb(vec3 c) {\n"                                                             \
    "    c = clamp(c, 0.0, 1.0);\n"                                                             \
    "    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));\n" \
    "}\n"                                                                                       \
    "vec3 ToneMap(vec3 c) {\n"                                                                  \
    "    c *= u_Tone.x;\n"                                                                      \
    "    if (TONE_CURVE > 1.5) {\n"                                                             \
    "        c = clamp(c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);\n"    \
    "    } else if (TONE_CURVE > 0.5) {\n"                                                      \
    "        float l = dot(c, vec3(0.2126, 0.7152, 0.0722));\n"                                 \
    "        float m = l * (1.0 + l / (u_Tone.z * u_Tone.z)) / (1.0 + l);\n"                    \
    "        c = c * (m / max(l, 1e-5));\n"                                                     \
    "    }\n"                                                                                   \
    "    return pow(clamp(c, 0.0, 1.0), vec3(u_Tone.w));\n"                                     \
    "}\n"

// Moves a vertex to world space and then to the screen. For a skinned mesh the blended joints
// replace u_Model altogether, so u_Bones must already lead to world space. Joint 5 reads rows 15,
// 16 and 17, and joint 63 the last three, 189 to 191; adding 0.5 before the cast guards against an
// index that arrives as 4.9999. The rows are handed to mat4 as columns, hence the transpose.
// Weights must add up to 1, otherwise w.w is not 1 and the position is scaled. The tangent's w is
// a sign and passes through untouched.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Tangent;
layout(location = 4) in vec4 a_Joints;
layout(location = 5) in vec4 a_Weights;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform int u_Skinned;
// Skin matrices as their first three rows (the fourth is always 0 0 0 1): 64 joints in 192
// vectors, inside what every GLES 3.0 vertex stage holds.
uniform vec4 u_Bones[192];
out vec3 v_World;
out vec3 v_Normal;
out vec4 v_Tangent;
out vec2 v_Uv;
mat4 Bone(float index) {
    int i = int(index + 0.5) * 3;
    return transpose(mat4(u_Bones[i], u_Bones[i + 1], u_Bones[i + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
void main() {
    mat4 model = u_Model;
    mat3 normalMatrix = u_NormalMatrix;
    if (u_Skinned != 0) {
        model = Bone(a_Joints.x) * a_Weights.x + Bone(a_Joints.y) * a_Weights.y +
                Bone(a_Joints.z) * a_Weights.z + Bone(a_Joints.w) * a_Weights.w;
        normalMatrix = mat3(model);  // joints scale evenly, if at all
    }
    vec4 w = model * vec4(a_Position, 1.0);
    v_World = w.xyz;
    v_Normal = normalMatrix * a_Normal;
    v_Tangent = vec4(mat3(model) * a_Tangent.xyz, a_Tangent.w);
    v_Uv = a_Uv;
    gl_Position = u_ViewProj * w;
}
)";

// Shades one pixel: albedo, alpha test, normal map, lights, tone curve, fog. The normal from
// before the normal map is kept for the shadow lookups, so that bumps don't shift the point being
// tested. At half a light's range r2 is 0.25, window 0.75, and the light falls to 0.5625 / 2 =
// 0.28. Smoothness 0.5 gives a power of 66 and a strength of 0.25. For x = 0.99 and n = 128
// Highlight gives 0.92^16 = 0.263, where the true power is 0.276. Unlit surfaces skip the lights
// and the tone curve but still take fog.
const char* const kLitFragment = GLOAM_FOG GLOAM_TONE R"(
in vec3 v_World;
in vec3 v_Normal;
in vec4 v_Tangent;
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D u_Texture;
uniform sampler2D u_NormalMap;
uniform highp sampler2DShadow u_ShadowAtlas;
uniform float u_AlphaCutoff;
uniform vec4 u_Color;     // linear
uniform vec3 u_Emission;  // linear
uniform vec4 u_TilingOffset;
uniform float u_Smoothness;
uniform int u_Flags;  // 1 world mapping, 2 unlit, 4 normal map, 8 alpha test
// A program built for one set of material features names it, so that the others compile away (a
// software rasteriser runs both sides of a branch, and a discard anywhere costs the early depth test);
// the general program reads them from u_Flags.
#ifdef LIT_FEATURES
#define FEATURES LIT_FEATURES
#else
#define FEATURES u_Flags
#endif
uniform vec3 u_Ambient;
uniform vec3 u_CameraPos;
// The draw's lights in three runs: [0, x) spot lights with a shadow map, [x, y) the shadowed point
// light, [y, z) lights without a shadow.
uniform ivec3 u_LightRuns;
// The cone's edge is smoothstep(cos outer, cos inner, cos) with its divide taken out: w of the
// position is 1 / (cos inner - cos outer), w of the direction -cos outer times that (a point light:
// 1 and 3, never cut). The range comes as 1 / range squared.
uniform vec4 u_LightPos[8];
uniform vec4 u_LightDir[8];
uniform vec4 u_LightColor[8];  // linear colour times intensity
// Shadow map slot, normal offset per metre from the light, atlas texel size (x, y).
uniform vec4 u_LightShadow[8];
uniform mat4 u_ShadowMatrix[4];  // world to atlas coordinates and depth
// The point light's six sides (+x -x +y -y +z -z), three by two in their own map.
uniform highp sampler2DShadow u_PointAtlas;
uniform mat4 u_PointMatrix[6];
uniform vec3 u_DirLightDir;
uniform vec3 u_DirLightColor;

vec4 Albedo(vec3 n) {
    if ((FEATURES & 1) != 0) {
        // World-space mapping on the plane the surface faces most: one sample, fine for a building
        // made of boxes and planes.
        vec3 a = abs(n);
        vec2 p = a.x >= a.y && a.x >= a.z ? v_World.zy : (a.y >= a.z ? v_World.xz : v_World.xy);
        return texture(u_Texture, p * u_TilingOffset.xy + u_TilingOffset.zw);
    }
    return texture(u_Texture, v_Uv * u_TilingOffset.xy + u_TilingOffset.zw);
}


// Four taps of the hardware's 2x2 comparison half a texel off the point: a tent over 3x3 texels,
// a soft edge about one and a half texels wide, for less than half the lookups of nine taps.
float Pcf(highp sampler2DShadow map, vec3 c, vec2 texel) {
    vec2 h = texel * 0.5;
    return 0.25 * (texture(map, vec3(c.xy - h, c.z)) + texture(map, vec3(c.x + h.x, c.y - h.y, c.z)) +
                   texture(map, vec3(c.x - h.x, c.y + h.y, c.z)) + texture(map, vec3(c.xy + h, c.z)));
}

// The highlight's power curve x^n without pow (two transcendentals a light on a software
// rasteriser): (1 - n (1 - x) / 16)^16, four squarings, close to x^n where a highlight shows.
float Highlight(float x, float n) {
    float t = max(1.0 - n * (1.0 - x) * 0.0625, 0.0);
    t *= t;
    t *= t;
    t *= t;
    return t * t;
}

float Shadow(int slot, vec3 n, float dist, vec4 info) {
    vec3 p = v_World + n * (info.y * dist);
    vec4 s = u_ShadowMatrix[slot] * vec4(p, 1.0);
    return s.w > 0.0 ? Pcf(u_ShadowAtlas, s.xyz / s.w, info.zw) : 1.0;
}

// The side facing the receiver, then the same filter as a spot light's map.
float PointShadow(vec3 lightPos, vec3 n, float dist, vec4 info) {
    vec3 p = v_World + n * (info.y * dist);
    vec3 d = p - lightPos;
    vec3 a = abs(d);
    int side = a.x >= a.y && a.x >= a.z ? (d.x > 0.0 ? 0 : 1) : (a.y >= a.z ? (d.y > 0.0 ? 2 : 3) : (d.z > 0.0 ? 4 : 5));
    vec4 s = u_PointMatrix[side] * vec4(p, 1.0);
    return s.w > 0.0 ? Pcf(u_PointAtlas, s.xyz / s.w, info.zw) : 1.0;
}

// One light's share: falling smoothly to exactly zero at the range, and across the spot's edge.
// Kind 0 unshadowed, 1 spot map, 2 point map (a constant at each call, so each
// run of lights carries only its own lookups). No early outs: on a software rasteriser a branch
// only adds its mask.
void AddLight(int i, int kind, vec3 n, vec3 geometric, vec3 v, float shininess, inout vec3 diffuse,
              inout vec3 spec) {
    vec3 d = u_LightPos[i].xyz - v_World;
    float len2 = dot(d, d);
    float inv = inversesqrt(max(len2, 1e-8));
    vec3 l = d * inv;
    float r2 = len2 * u_LightColor[i].w;
    float window = clamp(1.0 - r2, 0.0, 1.0);
    float cone = clamp(dot(-l, u_LightDir[i].xyz) * u_LightPos[i].w + u_LightDir[i].w, 0.0, 1.0);
    float a = window * window / (1.0 + 4.0 * r2) * (cone * cone * (3.0 - 2.0 * cone));
    if (kind == 1) a *= Shadow(int(u_LightShadow[i].x), geometric, len2 * inv, u_LightShadow[i]);
    if (kind == 2) a *= PointShadow(u_LightPos[i].xyz, geometric, len2 * inv, u_LightShadow[i]);
    float ndl = dot(n, l);
    vec3 c = u_LightColor[i].rgb * a;
    diffuse += c * max(ndl, 0.0);
    spec += c * (ndl > 0.0 ? Highlight(max(dot(n, normalize(l + v)), 0.0), shininess) : 0.0);
}

void main() {
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = Albedo(n);
    base.rgb = SrgbToLinear(base.rgb);
    base *= u_Color;
    if ((FEATURES & 8) != 0 && base.a < u_AlphaCutoff) discard;
    vec3 geometric = n;
    if ((FEATURES & 4) != 0) {
        vec3 t = v_Tangent.xyz - n * dot(n, v_Tangent.xyz);
        if (dot(t, t) > 1e-8) {
            t = normalize(t);
            vec3 b = cross(n, t) * (v_Tangent.w < 0.0 ? -1.0 : 1.0);
            vec3 m = texture(u_NormalMap, v_Uv * u_TilingOffset.xy + u_TilingOffset.zw).xyz * 2.0 - 1.0;
            n = normalize(t * m.x + b * m.y + n * m.z);
        }
    }
    vec3 toEye = u_CameraPos - v_World;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    vec3 shown;
    if ((FEATURES & 2) != 0) {
        shown = LinearToSrgb(base.rgb + u_Emission);
    } else {
        float shininess = mix(4.0, 128.0, u_Smoothness);
        float specStrength = u_Smoothness * 0.5;
        vec3 diffuse = u_Ambient;
        vec3 spec = vec3(0.0);
        {
            vec3 l = -u_DirLightDir;
            float ndl = max(dot(n, l), 0.0);
            diffuse += u_DirLightColor * ndl;
            spec += u_DirLightColor * (ndl > 0.0 ? Highlight(max(dot(n, normalize(l + v)), 0.0), shininess) : 0.0);
        }
        for (int i = 0; i < u_LightRuns.x; ++i) AddLight(i, 1, n, geometric, v, shininess, diffuse, spec);
        for (int i = u_LightRuns.x; i < u_LightRuns.y; ++i) AddLight(i, 2, n, geometric, v, shininess, diffuse, spec);
        for (int i = u_LightRuns.y; i < u_LightRuns.z; ++i) AddLight(i, 0, n, geometric, v, shininess, diffuse, spec);
        // Emission is a colour picked for the screen: added after the tone curve, white stays white.
        shown = LinearToSrgb(ToneMap(base.rgb * diffuse + spec * specStrength) + u_Emission);
    }
    // Fog is mixed as seen: its colour is what shows where the fog is thick.
    o_Color = vec4(mix(u_FogColor, shown, FogFactor(dist)), base.a);
}
)";

// Writes no colour: the rasteriser stores the depth by itself, and the outputs of the vertex stage
// may go unread. Nothing is discarded here, so a surface leaves the depth of its whole triangles,
// whatever its texture's alpha says.
const char* const kDepthFragment = R"(
void main() {}
)";

// Takes vertices that are already in world space, so there is no model matrix to set. The distance
// for the fog is measured at the vertices and interpolated, unlike in the lit shader, which
// measures it per pixel. On a very large triangle passing close to the camera the two can
// therefore differ: the middle of an edge may be much nearer than both its ends.
const char* const kDynamicVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
out vec2 v_Uv;
out vec4 v_Color;
out float v_Dist;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Dist = length(a_Position - u_CameraPos);
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// Fogs a textured, vertex-coloured surface in one of two ways. An ordinary one is mixed towards
// the fog colour. An additive one is faded to black instead, because the fog colour would
// otherwise be added to the picture again with each layer. With linear fog from 10 to 50, a point
// at 30 gets f = 0.5: a white additive texel then adds 0.5, while an ordinary one becomes half
// white and half fog. Alpha is left alone in both cases. Colours are used as they come, with no
// conversion to linear light and no tone curve.
const char* const kDynamicFragment = GLOAM_FOG R"(
in vec2 v_Uv;
in vec4 v_Color;
in float v_Dist;
out vec4 o_Color;
uniform sampler2D u_Texture;
uniform int u_Additive;
void main() {
    vec4 c = texture(u_Texture, v_Uv) * v_Color;
    float f = FogFactor(v_Dist);
    if (u_Additive != 0)
        c.rgb *= f;
    else
        c.rgb = mix(u_FogColor, c.rgb, f);
    o_Color = c;
}
)";

// Takes positions in world space and uses no fog, so a line keeps its colour at any distance.
// Colour is at location 1 here, not 2 as in the textured layouts, so a vertex array set up for
// those does not fit.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
uniform mat4 u_ViewProj;
out vec4 v_Color;
void main() {
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// The colour is interpolated between the two ends of a line and written unchanged, alpha included;
// whether that alpha shows depends on the blend state at the draw.
const char* const kLineFragment = R"(
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";

// Maps positions given in the units of u_Screen to the clip range -1 to 1. On a screen 1600 wide,
// x = 400 becomes 0.25 * 2 - 1 = -0.5. Y is not turned over, so 0 is the lower edge of the target,
// as GL counts. Neither part of u_Screen may be 0. Depth is a constant 0, so overlapping pieces
// are not sorted by it and the order of drawing decides what lies on top.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Multiplies the texture by the vertex colour, alpha included. Plain coloured shapes therefore
// need a white texture bound, since there is no switch for leaving the texture out.
const char* const kOverlayFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
uniform sampler2D u_Texture;
void main() { o_Color = texture(u_Texture, v_Uv) * v_Color; }
)";

// One triangle over the whole target; the post pass needs no vertex buffer.
const char* const kPostVertex = R"(
out vec2 v_Uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The finished picture (sRGB) to the screen: edge smoothing, the aim blur, vignette, the damage tint
// and film grain, each off when its flag bit (1, 8, 2, 16, 4) is clear.
const char* const kPostFragment = R"(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D u_Scene;
uniform vec2 u_Texel;
uniform int u_Effects;
// A program built for one set of effects names it, so that the others compile away (a software
// rasteriser runs both sides of a branch); the general program reads the set from u_Effects.
#ifdef POST_EFFECTS
#define EFFECTS POST_EFFECTS
#else
#define EFFECTS u_Effects
#endif
uniform float u_Vignette;
uniform float u_Grain;
uniform float u_Time;
uniform float u_AimBlur;  // 0..: how strongly the edges blur (the centre stays sharp)
uniform vec4 u_Damage;    // tint colour, strength

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene's texel `o` texels from this pixel's. Drawn at the window's size (POST_EXACT), a texel
// sits on each pixel and is read whole: one fetch where a filtered read takes four to blend.
#ifdef POST_EXACT
vec3 Near(vec2 uv, ivec2 o) {
    return texelFetch(u_Scene, clamp(ivec2(gl_FragCoord.xy) + o, ivec2(0), textureSize(u_Scene, 0) - 1), 0).rgb;
}
#else
vec3 Near(vec2 uv, ivec2 o) { return texture(u_Scene, uv + vec2(o) * u_Texel).rgb; }
#endif

// Blends across an edge along its direction, found from the four diagonal neighbours.
vec3 SmoothEdges(vec2 uv) {
    vec3 m = Near(uv, ivec2(0));
    float nw = Luma(Near(uv, ivec2(-1, -1)));
    float ne = Luma(Near(uv, ivec2(1, -1)));
    float sw = Luma(Near(uv, ivec2(-1, 1)));
    float se = Luma(Near(uv, ivec2(1, 1)));
    float lm = Luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) return m;  // flat: nothing to smooth
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_Texel;
    vec3 a = 0.5 * (texture(u_Scene, uv - dir / 6.0).rgb + texture(u_Scene, uv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(u_Scene, uv - dir * 0.5).rgb + texture(u_Scene, uv + dir * 0.5).rgb);
    float lb = Luma(b);
    return lb < lo || lb > hi ? a : b;
}

float Hash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}

// Twelve taps on two rings, the outer turned half a step: a soft, steady blur growing towards the
// edges (a pattern turned per pixel would shimmer like grain).
vec3 AimBlur(vec2 uv, vec3 c) {
    vec2 d = uv - 0.5;
    float k = smoothstep(0.02, 0.2, dot(d, d)) * u_AimBlur;
    if (k <= 0.001) return c;
    vec3 sum = c;
    for (int i = 0; i < 6; ++i) {
        float a = float(i) * 1.0472;
        sum += texture(u_Scene, uv + vec2(cos(a), sin(a)) * (2.5 * k) * u_Texel).rgb;
        sum += texture(u_Scene, uv + vec2(cos(a + 0.5236), sin(a + 0.5236)) * (5.0 * k) * u_Texel).rgb;
    }
    return mix(c, sum / 13.0, min(1.0, k * 1.5));
}

void main() {
    vec3 c = (EFFECTS & 1) != 0 ? SmoothEdges(v_Uv) : Near(v_Uv, ivec2(0));
    if ((EFFECTS & 8) != 0) c = AimBlur(v_Uv, c);
    if ((EFFECTS & 16) != 0) {
        // Blood red creeping in from the edges, a little over the whole view.
        vec2 d = v_Uv - 0.5;
        float edge = 0.3 + 0.7 * smoothstep(0.05, 0.45, dot(d, d) * 2.0);
        c = mix(c, u_Damage.rgb * (0.35 + 0.65 * Luma(c)) + u_Damage.rgb * 0.25, u_Damage.w * edge * 0.85);
    }
    if ((EFFECTS & 2) != 0) {
        vec2 d = v_Uv - 0.5;
        c *= 1.0 - u_Vignette * smoothstep(0.2, 0.75, dot(d, d) * 2.0);
    }
    if ((EFFECTS & 4) != 0) {
        // Stronger in the dark, where film shows it most; a new pattern each frame.
        float n = Hash(gl_FragCoord.xy + fract(u_Time * 7.31) * 911.0) - 0.5;
        c += n * u_Grain * (1.0 - 0.6 * Luma(c));
    }
    o_Color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

#undef GLOAM_FOG
#undef GLOAM_TONE

}  // namespace eng::GlShaders
