#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace eng {

// A controller that is its base with some clips swapped: same states, parameters and transitions.
class AnimatorOverrideController : public AnimatorController {
public:
    using ClipPair = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;

    explicit AnimatorOverrideController(std::shared_ptr<AnimatorController> base);

    const std::shared_ptr<AnimatorController>& Base() const { return m_Base; }
    // Every state that plays `original` in the base plays `replacement` instead; a null
    // replacement removes the swap. A later swap of the same original wins.
    void Override(const std::shared_ptr<AnimationClip>& original, std::shared_ptr<AnimationClip> replacement);
    void ApplyOverrides(const std::vector<ClipPair>& pairs);
    std::shared_ptr<AnimationClip> GetOverride(const std::shared_ptr<AnimationClip>& original) const;
    const std::vector<ClipPair>& Overrides() const { return m_Overrides; }

    const std::vector<AnimatorParameter>& Parameters() const override;
    const std::vector<AnimatorLayer>& Layers() const override;
    unsigned Revision() const override;

private:
    void Rebuild() const;
    static bool SameClip(const std::shared_ptr<AnimationClip>& a, const std::shared_ptr<AnimationClip>& b);

    std::shared_ptr<AnimatorController> m_Base;
    std::vector<ClipPair> m_Overrides;
    unsigned m_OwnRevision = 0;
    // The base's layers with the swaps applied, rebuilt when either side changes.
    mutable std::vector<AnimatorLayer> m_Resolved;
    mutable unsigned m_ResolvedFor = ~0u;
};

}  // namespace eng
