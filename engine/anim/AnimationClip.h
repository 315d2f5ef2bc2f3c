#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/KeyframeCurve.h"
#include "engine/anim/RotationCurve.h"
#include "engine/core/LoadContext.h"

namespace eng {

// What one curve of a clip drives on its target object.
enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    Rotation,  // whole local rotation, from a RotationCurve
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,  // the object's own active flag; above 0.5 is on
    Field,   // a number or flag field of a registered component ("eng::Light.intensity")
};

struct ClipCurve {
    std::string path;  // below the animated object: "" is the object itself, "Door/Hinge" a descendant
    AnimProperty property = AnimProperty::PositionX;
    std::string componentType, field;  // for AnimProperty::Field
    KeyframeCurve curve;               // every property except Rotation
    RotationCurve rotation;            // AnimProperty::Rotation
};

struct AnimationEvent {
    float time = 0;
    std::string method;  // sent to the animated object's components
};

// Authored motion: curves over [0, length] and named events, read from JSON under content/:
//   { "length": 1.2, "loop": false,
//     "curves": [ { "path": "Hinge", "property": "localEulerAngles.y", "interpolation": "smooth",
//                   "keys": [[0, 0], [1.2, 90]] } ],
//     "events": [ { "time": 0.6, "method": "KillPlayer" } ] }
// Properties: localPosition / localEulerAngles / localScale with .x .y .z (or the whole vector with
// [x, y, z] values), localRotation ([x, y, z] Euler or [x, y, z, w] keys, slerped), active (steps),
// and "Type.field" for a number or flag field of a registered component. Interpolation: linear
// (default), smooth or constant. Keys are [time, value] or {"time", "value", "inTangent", "outTangent"}.
// The length defaults to the last key or event. {"source": "models/ghost.glb#attack", "loop": false,
// "events": [...]} takes the curves (and length, loop flag and events unless given) of another clip,
// such as a model's animation.
class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    // Shortest length the state machine works with, so that a one-key pose still has a duration.
    static constexpr float kMinLength = 1.0f / 60.0f;
    float EffectiveLength() const { return length > kMinLength ? length : kMinLength; }
    // Clip time of a state time: wrapped for loops, held at the ends otherwise.
    float ClipTime(float stateTime) const;

    // Cached per path; null (with the problems in the log) when the file is missing or malformed.
    // "models/ghost.glb#idle" names a clip inside a model file, found by the sub-asset loader.
    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& path);
    using SubAssetLoader = std::shared_ptr<AnimationClip> (*)(const std::string& file,
                                                              const std::string& clip);
    static void SetSubAssetLoader(SubAssetLoader loader);
    const std::string& AssetPath() const { return m_AssetPath; }
    void SetAssetPath(std::string p) { m_AssetPath = std::move(p); }

    // Reads a clip object; problems go to `ctx` (the caller decides whether they are fatal).
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, LoadContext& ctx);
    // Parses "localPosition.y", "eng::Light.intensity", ...; false for an unknown name.
    static bool ParseProperty(const std::string& text, ClipCurve& out);

private:
    std::string m_AssetPath;
};

}  // namespace eng
