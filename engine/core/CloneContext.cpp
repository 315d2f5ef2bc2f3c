/*
 * Keeps a per-thread chain of copy contexts; nested ones must finish in reverse order, because
 * Finish restores the context that was current at construction.
 */
#include "engine/core/CloneContext.h"

namespace eng {
namespace {
thread_local CloneContext* g_Current = nullptr;
}

CloneContext::CloneContext() : m_Previous(g_Current) { g_Current = this; }
CloneContext::~CloneContext() { Finish(); }
CloneContext* CloneContext::Current() { return g_Current; }

Object* CloneContext::CopyOf(const Object* original) const {
    auto it = m_Copies.find(original);
    return it == m_Copies.end() ? nullptr : it->second;
}

void CloneContext::Finish() {
    if (m_Finished) return;
    m_Finished = true;
    // Restored before the callbacks run, so nothing they copy is recorded into the list being
    // walked.
    g_Current = m_Previous;
    for (auto& [ref, fn] : m_Refs) fn(ref, *this);
    m_Refs.clear();
}

}  // namespace eng
