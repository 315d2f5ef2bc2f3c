#pragma once
#include "engine/math/Math.h"

namespace eng {

struct FrameData;
struct RenderStats;

// Where frames go when a window is open (the desktop window's GL backend). Without one the render
// system only records.
class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual Vector2 PixelSize() const = 0;
    // Draws the frame; returns the number of GL draw calls made.
    virtual int DrawFrame(const FrameData& frame) = 0;
    // Adds what the surface knows of its memory to the frame's statistics.
    virtual void AddStats(RenderStats&) const {}
};

void SetActiveRenderSurface(RenderSurface* surface);
RenderSurface* ActiveRenderSurface();

}  // namespace eng
