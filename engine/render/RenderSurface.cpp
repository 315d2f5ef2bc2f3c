/*
 * Holds the one active surface pointer, not owned; null means running headless.
 */
#include "engine/render/RenderSurface.h"

namespace eng {
namespace {
RenderSurface* g_Surface = nullptr;
}

void SetActiveRenderSurface(RenderSurface* surface) {
    g_Surface = surface;
}
RenderSurface* ActiveRenderSurface() {
    return g_Surface;
}

}  // namespace eng
