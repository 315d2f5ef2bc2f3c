#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {

class AnimatorController;
class Component;
class GameObject;
struct FieldInfo;

// The properties an animator drives and their values for one frame. Every property that any clip
// of the controller animates is written every frame: from the playing states where they animate
// it, otherwise back to its rest value (what it was when the animator first bound). So a pose
// never drifts, and additive offsets added later in the frame ride on a fixed base.
class AnimatorPose {
public:
    // Finds every driven property below `root`. Rest values of properties that were bound before
    // are kept; `fresh` re-reads all of them from the scene.
    void Bind(GameObject& root, const AnimatorController& controller, bool fresh);
    void Clear();
    bool IsBound() const { return m_Bound; }
    size_t ChannelCount() const { return m_Channels.size(); }

    // One frame: start from the rest pose, mix each layer in, then write to the objects.
    void Begin();
    void Sample(int slot, const AnimationClip* clip, float clipTime);  // slot 0 or 1
    // Mixes slot 0 (or slots 0 and 1 by `fade`, for a cross-fade) into the pose with the layer weight.
    void BlendLayer(float weight, bool twoStates, float fade);
    void Write();

private:
    struct Channel {
        int target = -1;
        AnimProperty property = AnimProperty::PositionX;
        int offset = 0, width = 1;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        bool boolField = false, intField = false;
        bool broken = false;  // a field that refused a value: left alone from then on
    };
    struct Target {
        Ref<GameObject> object;
        int position[3] = {-1, -1, -1};
        int euler[3] = {-1, -1, -1};
        int scale[3] = {-1, -1, -1};
        int rotation = -1;
        int active = -1;
        Vector3 restEuler{0};  // for the axes of an Euler-animated rotation that no clip drives
    };
    using Key = std::tuple<std::string, int, std::string, std::string>;

    int ChannelFor(GameObject& root, const ClipCurve& curve, const std::string& clipName);
    int TargetFor(GameObject& root, const std::string& path, const std::string& clipName);
    void WriteTransform(Target& t);
    void WriteField(Channel& c);

    bool m_Bound = false;
    GameObject* m_Root = nullptr;  // only for messages
    std::vector<Channel> m_Channels;
    std::vector<Target> m_Targets;
    std::map<Key, int> m_ChannelIndex;
    std::map<std::string, int> m_TargetIndex;
    std::unordered_map<const AnimationClip*, std::vector<int>> m_ClipChannels;  // curve -> channel or -1
    std::vector<float> m_Rest, m_Out, m_Slot[2];
    std::vector<uint8_t> m_SlotSet[2], m_Animated;
};

}  // namespace eng
