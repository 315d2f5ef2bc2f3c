/*
 * Keeps the registered animators in an array and updates them once per pass. Each animator stores
 * its own slot, so Remove needs no search and only leaves a null behind; the holes stay until
 * Compact runs after the loop, so nothing shifts while an update adds or removes animators.
 */
#include "engine/anim/Animation.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

void Animation::Add(Animator& a) {
    if (a.m_Slot >= 0) return;
    a.m_Slot = static_cast<int>(m_Animators.size());
    m_Animators.push_back(&a);
}

void Animation::Remove(Animator& a) {
    if (a.m_Slot < 0) return;
    m_Animators[static_cast<size_t>(a.m_Slot)] = nullptr;
    a.m_Slot = -1;
    m_Dirty = true;
}

size_t Animation::AnimatorCount() const {
    size_t n = 0;
    for (auto* a : m_Animators)
        if (a) ++n;
    return n;
}

void Animation::Animate(float dt) {
    // Animators enabled by an event in this pass start next frame.
    const size_t n = m_Animators.size();
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index each time, as an Add during an update can reallocate the vector.
        Animator* a = m_Animators[i];
        if (!a || a->IsDestroyed()) continue;
        try {
            a->Update(a->unscaledTime ? Time::UnscaledDelta() : dt);
        } catch (const std::exception& e) {
            // One failing animator must not stop the others.
            Log::Error("{}: animator failed: {}", a->HasOwner() ? a->gameObject().Path() : a->Name(),
                       e.what());
        }
    }
    Compact();
}

void Animation::Compact() {
    if (!m_Dirty) return;
    size_t w = 0;
    for (size_t r = 0; r < m_Animators.size(); ++r) {
        if (!m_Animators[r]) continue;
        m_Animators[w] = m_Animators[r];
        // The slot must follow the move, or a later Remove would clear another animator's entry.
        m_Animators[w]->m_Slot = static_cast<int>(w);
        ++w;
    }
    m_Animators.resize(w);
    m_Dirty = false;
}

}  // namespace eng
