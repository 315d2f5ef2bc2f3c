#pragma once
#include <memory>
#include <string>

#include "engine/app/DesktopBackend.h"
#include "engine/platform/WindowControl.h"
#include "engine/render/RenderSurface.h"

struct SDL_Window;

namespace eng {

class GlRenderer;

// The desktop window: SDL2 with a GL 3.3 core context, or an OpenGL ES 3.0 one (the phone's API) when
// asked. While open it is the render surface the render system draws on.
class SdlDesktopBackend : public DesktopBackend, public RenderSurface, public WindowControl {
public:
    SdlDesktopBackend();
    ~SdlDesktopBackend() override;

    bool Open(const WindowOptions& options, std::string* error) override;
    bool PumpEvents() override;
    void Present() override;
    bool Screenshot(const std::string& pngPath) override;
    void Close() override;

    Vector2 PixelSize() const override;
    int DrawFrame(const FrameData& frame) override;
    void AddStats(RenderStats& stats) const override;

    bool IsFullscreen() const override { return m_Fullscreen; }
    void SetFullscreen(bool on) override;
    bool HasFocus() const { return m_Focused; }
    // True on an OpenGL ES context.
    bool IsGles() const { return m_Gles; }
    SDL_Window* NativeWindow() const { return m_Window; }

private:
    void DeliverFocus(bool focused);
    void FollowScreenSleep();

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    std::unique_ptr<GlRenderer> m_Renderer;
    bool m_Quit = false;
    bool m_Fullscreen = false;
    bool m_Focused = true;
    bool m_VideoInit = false;
    bool m_Gles = false;
    bool m_NeverSleep = false;
};

}  // namespace eng
