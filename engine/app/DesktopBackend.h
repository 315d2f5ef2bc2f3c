#pragma once
#include <memory>
#include <string>

namespace eng {

enum class GraphicsApi {
    Default,  // GL 3.3 core, unless GLOAMWICK_GL=gles says otherwise (tests run both that way)
    Gl33,
    Gles30,
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    GraphicsApi api = GraphicsApi::Default;
    std::string title = "Gloamwick";
};

// The desktop side of the app: a window, its events and its pictures. The headless app runs without
// one; the desktop code registers a factory for it at start-up.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    // False (with the reason) when there is no display or no usable GL.
    virtual bool Open(const WindowOptions& options, std::string* error) = 0;
    // Handles pending window and device events; false once the window was asked to close.
    virtual bool PumpEvents() = 0;
    // Shows the frame the engine just rendered.
    virtual void Present() = 0;
    virtual bool Screenshot(const std::string& pngPath) = 0;
    virtual void Close() = 0;
};

using DesktopBackendFactory = std::unique_ptr<DesktopBackend> (*)();
void SetDesktopBackendFactory(DesktopBackendFactory factory);
// Null when no desktop backend is built in.
std::unique_ptr<DesktopBackend> CreateDesktopBackend();

}  // namespace eng
