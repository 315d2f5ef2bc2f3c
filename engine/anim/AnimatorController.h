#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/LoadContext.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index in the layer, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    float duration = 0;  // cross-fade; in source-state lengths unless fixedDuration
    bool fixedDuration = false;
    float offset = 0;                  // normalised start time in the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state then lasts one second and poses nothing
    float speed = 1;
    int speedParameter = -1;       // a float parameter multiplying the speed
    std::vector<int> transitions;  // indices into the layer's transitions, in authored order
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;

    int FindState(std::string_view name) const;
};

// A state machine description shared by every animator that uses it, read from JSON:
//   { "parameters": [ { "name": "open", "type": "trigger" }, { "name": "Speed", "type": "float", "default": 1
//   } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Closed",
//       "states": [ { "name": "Closed", "clip": "animations/door_closed.json" },
//                   { "name": "Opening", "clip": { ...inline clip... }, "speed": 1, "speedParameter": "Speed"
//                   } ],
//       "transitions": [
//         { "from": "Closed", "to": "Opening", "conditions": [ { "parameter": "open", "mode": "if" } ] },
//         { "from": "Opening", "to": "Opened", "exitTime": 1, "duration": 0.1, "fixedDuration": true },
//         { "from": "Any State", "to": "Dead", "conditions": [ { "parameter": "Dead", "mode": "if" } ] } ] }
//         ] }
// Condition modes: if, ifNot (bool; triggers only "if"), greater, less (float, int), equals,
// notEquals (int). Paths starting with "./" or "../" are relative to the file. An override
// controller file is { "base": path, "overrides": [ [originalClip, overrideClip], ... ] }.
// Transitions are tested once per frame, from any state first, then from the current state in
// order; the first whose conditions hold (and whose exit time is reached) is taken and clears
// the triggers it tests.
class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(std::vector<AnimatorParameter> parameters, std::vector<AnimatorLayer> layers);
    virtual ~AnimatorController() = default;

    virtual const std::vector<AnimatorParameter>& Parameters() const { return m_Parameters; }
    virtual const std::vector<AnimatorLayer>& Layers() const { return m_Layers; }
    int FindParameter(std::string_view name) const;
    // Changes whenever the clips of the states change (override controllers).
    virtual unsigned Revision() const { return m_Revision; }
    // Every distinct clip used by a state.
    std::vector<std::shared_ptr<AnimationClip>> Clips() const;

    // Cached per path; a file with "base" is an override controller.
    static std::shared_ptr<AnimatorController> LoadAsset(const std::string& path);
    const std::string& AssetPath() const { return m_AssetPath; }
    void SetAssetPath(std::string p) { m_AssetPath = std::move(p); }
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, LoadContext& ctx);

protected:
    // Groups transitions by source state; call after editing layers.
    static void IndexTransitions(std::vector<AnimatorLayer>& layers);

    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorLayer> m_Layers;
    unsigned m_Revision = 0;
    std::string m_AssetPath;
};

const char* ToString(AnimatorParameterType type);

}  // namespace eng
