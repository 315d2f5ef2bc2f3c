/*
 * Presents a base controller with some of its clips replaced. Override edits a list of pairs and
 * raises the controller's own revision; Layers compares the combined revision with the one its
 * cached copy was built for and rebuilds the copy when they differ. Parameters come straight from
 * the base, or from an empty list when there is none.
 */
#include "engine/anim/AnimatorOverrideController.h"

namespace eng {
namespace {
const std::vector<AnimatorParameter> kNoParameters;
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<AnimatorController> base)
    : m_Base(std::move(base)) {}

// Two clip objects with the same non-empty asset path count as one clip. Clips without a path
// match only as the same object, and null matches nothing, not even null.
bool AnimatorOverrideController::SameClip(const std::shared_ptr<AnimationClip>& a,
                                          const std::shared_ptr<AnimationClip>& b) {
    if (!a || !b) return false;
    if (a == b) return true;
    return !a->AssetPath().empty() && a->AssetPath() == b->AssetPath();
}

void AnimatorOverrideController::Override(const std::shared_ptr<AnimationClip>& original,
                                          std::shared_ptr<AnimationClip> replacement) {
    if (!original) return;
    for (auto it = m_Overrides.begin(); it != m_Overrides.end(); ++it)
        if (SameClip(it->first, original)) {
            m_Overrides.erase(it);
            break;
        }
    if (replacement) m_Overrides.emplace_back(original, std::move(replacement));
    ++m_OwnRevision;
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<ClipPair>& pairs) {
    for (const auto& [original, replacement] : pairs) Override(original, replacement);
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetOverride(
    const std::shared_ptr<AnimationClip>& original) const {
    for (const auto& [o, r] : m_Overrides)
        if (SameClip(o, original)) return r;
    return nullptr;
}

const std::vector<AnimatorParameter>& AnimatorOverrideController::Parameters() const {
    return m_Base ? m_Base->Parameters() : kNoParameters;
}

unsigned AnimatorOverrideController::Revision() const {
    return m_OwnRevision + (m_Base ? m_Base->Revision() << 16 : 0u);
}

// The reference points into the cache, so a call after a change rewrites the vector an earlier
// caller may still hold.
const std::vector<AnimatorLayer>& AnimatorOverrideController::Layers() const {
    if (m_ResolvedFor != Revision()) Rebuild();
    return m_Resolved;
}

void AnimatorOverrideController::Rebuild() const {
    m_Resolved = m_Base ? m_Base->Layers() : std::vector<AnimatorLayer>{};
    // The layers are a copy, so the base keeps its own clips. A state without a clip finds no
    // override and stays empty.
    for (auto& layer : m_Resolved)
        for (auto& state : layer.states)
            if (auto r = GetOverride(state.clip)) state.clip = r;
    m_ResolvedFor = Revision();
}

}  // namespace eng
