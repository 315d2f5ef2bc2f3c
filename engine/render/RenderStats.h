#pragma once

namespace eng {

// What one frame drew (or, headless, would have drawn); the same counts on every backend.
struct RenderStats {
    long frame = -1;
    int cameras = 0;    // camera passes
    int renderers = 0;  // mesh renderers drawn, summed over passes
    int culled = 0;     // mesh renderers outside a pass's view or culling mask
    int drawCalls = 0;
    int triangles = 0;
    int lights = 0;  // enabled directional, point and spot lights in the scene
    int ambientLights = 0;
    int particleSystems = 0;  // systems with live particles
    int particles = 0;        // live particles
    int trails = 0;
    int decals = 0;  // marks drawn, summed over passes
    int textMeshes = 0;
    int debugLines = 0;
    int overlayQuads = 0;
    int overlayDrawCalls = 0;
    int glDrawCalls = -1;  // what the GL backend really issued; -1 headless
    // What the GL backend holds (-1 headless): uploaded textures with their mipmaps, meshes' vertex
    // and index buffers, and its own targets (frame, scene, depth, shadow atlas).
    long long textureBytes = -1;
    long long meshBytes = -1;
    long long targetBytes = -1;
    // The share of the window's width and height the scene was drawn at (-1 headless): the player's
    // render scale, or less while the dynamic resolution holds the frame time.
    float renderScale = -1;
};

}  // namespace eng
