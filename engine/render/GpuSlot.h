#pragma once

namespace eng {

// GPU copy of a CPU-side resource (texture, mesh), filled in by the GL backend. `context` says which
// GL context made it: after a window is closed and another opened, stale names are made again.
struct GpuSlot {
    unsigned id = 0;   // texture name, or vertex array
    unsigned id2 = 0;  // vertex buffer
    unsigned id3 = 0;  // index buffer
    unsigned version = 0;
    unsigned context = 0;
    unsigned long long bytes = 0;  // what the upload took on the GPU, for the renderer's statistics
};

enum class GpuKind { Texture, Mesh };

// The live GL context (0 when none) and how to free one slot in it.
namespace Gpu {
using ReleaseFn = void (*)(const GpuSlot& slot, GpuKind kind);
void SetContext(unsigned context, ReleaseFn release);
unsigned Context();
// Frees the slot's GPU objects if they belong to the live context.
void Release(GpuSlot& slot, GpuKind kind);
}  // namespace Gpu

}  // namespace eng
