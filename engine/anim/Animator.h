#pragma once
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/core/Component.h"

namespace eng {

template <class T>
class TypeBuilder;

// Runs a state machine (AnimatorController) on its object: parameters, transitions, clip poses
// and clip events. Evaluated once per frame in the animation phase, headless too. A disabled
// animator keeps its state and pose and picks up where it stopped when enabled again.
class Animator : public Component {
public:
    static void Describe(TypeBuilder<Animator>& d);
    Animator() = default;
    // Copies take the authored settings; state and parameters start fresh.
    Animator(const Animator& other);

    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;  // run on real time (menus shown while the game is paused)

    void SetController(std::shared_ptr<AnimatorController> c) { controller = std::move(c); }
    // Loads from content; false (and the problem in the log) when it cannot.
    bool SetController(const std::string& path);

    // Parameters. Values are kept even for names the controller does not declare (with a warning
    // once), and without a controller; a value of the wrong type is refused with a warning.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetInt(std::string_view name, int value) { SetInteger(name, value); }
    void SetBool(std::string_view name, bool value);
    // A trigger stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    int GetInt(std::string_view name) const { return GetInteger(name); }
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state ("Idle" or "Base Layer.Idle"). layer -1: the first layer that has it.
    // With the default normalizedTime a state that is already playing goes on; any other value
    // starts it at that point (0 = start, 1 = end). Without a controller only the name is kept.
    static constexpr float kFromStart = -std::numeric_limits<float>::infinity();
    void Play(std::string_view state, int layer = -1, float normalizedTime = kFromStart);
    // Fades over `normalizedDuration` lengths of the current state into `state`.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTime = 0);

    bool IsInState(std::string_view state, int layer = 0) const;
    std::string GetCurrentStateName(int layer = 0) const;
    // Time in the current state in lengths of its clip; goes past 1 for clips that do not loop.
    float GetNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    std::string GetNextStateName(int layer = 0) const;
    int LayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Advances the machine by `dt` seconds (times speed) and writes the pose. The animation
    // phase calls it for every enabled animator.
    void Update(float dt);
    // Forgets the driven properties and re-reads their rest values from the scene.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Animation;
    struct Param {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct StateRun {
        int state = -1;
        float time = 0;      // seconds into the state, already multiplied by its speed
        bool fresh = false;  // just entered at its start: events at that very time still fire
    };
    struct LayerRun {
        StateRun current, next;
        bool fading = false;
        float fadeElapsed = 0, fadeDuration = 0;
        float weight = 1;
    };

    void SyncController();
    void ResetStates();
    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    Param* ParamForWrite(std::string_view name, AnimatorParameterType type);
    void WarnOnce(const std::string& key, const std::string& message) const;
    int FindStateIn(int layer, std::string_view name) const;
    bool ResolveState(std::string_view name, int& layer, int& state) const;
    float StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    const AnimationClip* StateClip(int layer, int state) const;
    std::shared_ptr<const AnimationClip> StateClipShared(int layer, int state) const;
    bool StepLayer(int layer, float dt);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void TakeTransition(int layer, const AnimatorTransition& t);
    bool FireEvents(std::shared_ptr<const AnimationClip> clip, float from, float to, bool inclusiveStart);
    bool Fire(const AnimationEvent& e);
    void EvaluatePose();

    std::shared_ptr<AnimatorController> m_Active;  // the controller the runtime state belongs to
    unsigned m_BoundRevision = 0;
    const AnimatorController* m_PoseFor = nullptr;  // the controller the pose was bound for
    std::vector<Param> m_Params;
    std::vector<LayerRun> m_Layers;
    std::string m_PlayedState;  // without a controller
    AnimatorPose m_Pose;
    unsigned m_Generation = 0;  // bumped on every state change, so callbacks can tell
    int m_Slot = -1;            // place in the Animation subsystem's list
    mutable std::set<std::string, std::less<>> m_Warned;
};

}  // namespace eng
