/*
 * Holds the live GL context and its freeing callback, so that a slot made in another context is
 * blanked without freeing anything.
 */
#include "engine/render/GpuSlot.h"

namespace eng::Gpu {
namespace {
unsigned g_Context = 0;
ReleaseFn g_Release = nullptr;
}  // namespace

void SetContext(unsigned context, ReleaseFn release) {
    g_Context = context;
    g_Release = release;
}

unsigned Context() {
    return g_Context;
}

void Release(GpuSlot& slot, GpuKind kind) {
    if (g_Release && g_Context != 0 && slot.context == g_Context) g_Release(slot, kind);
    slot = GpuSlot{};
}

}  // namespace eng::Gpu
