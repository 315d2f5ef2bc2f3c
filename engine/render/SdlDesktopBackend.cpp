/*
 * Runs an SDL window with a GL context as the engine's render surface. Static initialization
 * registers a factory for it; Open then brings up SDL, window, context and renderer in that order,
 * and Close takes them down in reverse, also after an Open that failed halfway. In between,
 * PumpEvents drains the SDL queue, acting on quit, F11 and focus changes and passing input and
 * window events on, while DrawFrame and Present give the renderer the current pixel size. Without
 * a renderer, the drawing calls do nothing or return an empty or failing result.
 */
#include "engine/render/SdlDesktopBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlInputBridge.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace eng {
namespace {

std::unique_ptr<DesktopBackend> CreateSdlBackend() {
    return std::make_unique<SdlDesktopBackend>();
}
// The comma operator makes the call and then yields true, so the factory is set as a side effect
// of initializing this constant.
const bool g_Registered = (SetDesktopBackendFactory(&CreateSdlBackend), true);

// Consulted by the default branch of PumpEvents; event types not listed here are dropped there.
// Gamepads coming and going count as input, so the input side hears of them too.
bool IsInputEvent(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlDesktopBackend::SdlDesktopBackend() {
    (void)g_Registered;
}

SdlDesktopBackend::~SdlDesktopBackend() {
    Close();
}

bool SdlDesktopBackend::Open(const WindowOptions& options, std::string* error) {
    // The reason arrives as a finished string, so SDL_GetError has been read before Close makes
    // further SDL calls that could replace its text. Close then undoes whichever steps had
    // succeeded.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        Close();
        return false;
    };
    // Opening an open window succeeds and ignores the new options.
    if (m_Window) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, and either of the two is enough to go on.
    if ((!display || !*display) && (!wayland || !*wayland)) return fail("no display (DISPLAY is not set)");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no display: ") + SDL_GetError());
    // Set right away, so that a failure in any later step makes Close shut the subsystems down
    // again.
    m_VideoInit = true;
    // A gamepad is welcome but not needed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("Window: no gamepad support: {}", SDL_GetError());

    GraphicsApi api = options.api;
    // An explicit api wins over the environment. The variable is read only for Default, and any
    // value other than "gles", or none, gives GL 3.3.
    if (api == GraphicsApi::Default) {
        const char* env = std::getenv("GLOAMWICK_GL");
        api = env && std::string_view(env) == "gles" ? GraphicsApi::Gles30 : GraphicsApi::Gl33;
    }
    m_Gles = api == GraphicsApi::Gles30;
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before both. The version asked for is 3.0 on ES and 3.3 on desktop.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, m_Gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        m_Gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative size becomes 1, so SDL is given a positive width and height.
    m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
    if (!m_Window) return fail(std::string("cannot create a window: ") + SDL_GetError());
    m_Fullscreen = options.fullscreen;
    m_Context = SDL_GL_CreateContext(m_Window);
    const char* wanted = m_Gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    if (!m_Context) return fail(std::string("no ") + wanted + " context: " + SDL_GetError());
    SDL_GL_MakeCurrent(m_Window, m_Context);
    // Needs the context made current above. The version is ten times the major number plus the
    // minor: 3.3 gives 33, and 46 is split back into "4.6" for the message.
    const int version = epoxy_gl_version();
    // The equality is true when the driver gave the wrong kind: desktop GL for an ES request, or
    // ES for a desktop one. A newer version of the right kind passes.
    if (epoxy_is_desktop_gl() == m_Gles || version < (m_Gles ? 30 : 33))
        return fail(std::string("no ") + wanted + ": the driver offers " +
                    (epoxy_is_desktop_gl() ? "GL " : "GL ES ") + std::to_string(version / 10) + "." +
                    std::to_string(version % 10));
    // Failing to turn vsync off is let pass in silence; only a refused request for it is worth a
    // warning.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Warning("Window: vsync unavailable: {}", SDL_GetError());

    m_Renderer = std::make_unique<GlRenderer>();
    std::string why;
    // Comes before the surface and window are announced below, so other code meets this object
    // only once it can draw.
    if (!m_Renderer->Init(m_Gles, &why)) return fail("shaders do not build: " + why);
    m_Quit = false;
    m_Focused = true;
    SetActiveRenderSurface(this);
    Window::Attach(this);
    // SDL keeps the screen awake by default; here that is the game's choice (Screen::SetNeverSleep).
    SDL_EnableScreenSaver();
    // Records the state just given to SDL. FollowScreenSleep acts only on a difference from this
    // flag, so a stale true would leave the screen free to sleep against the game's wish.
    m_NeverSleep = false;
    FollowScreenSleep();
    const Vector2 size = PixelSize();
    Log::Info("Window: {}x{} pixels, GL {} ({})", static_cast<int>(size.x), static_cast<int>(size.y),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

Vector2 SdlDesktopBackend::PixelSize() const {
    if (!m_Window) return {0, 0};
    int w = 0, h = 0;
    // The drawable is measured in pixels, which can be more than the window's own units on a
    // high-density display.
    SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlDesktopBackend::SetFullscreen(bool on) {
    if (!m_Window || on == m_Fullscreen) return;
    if (SDL_SetWindowFullscreen(m_Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: cannot switch full screen: {}", SDL_GetError());
        return;
    }
    // Changed only after SDL agreed, so the next F11 press toggles from the mode the window is
    // really in.
    m_Fullscreen = on;
}

void SdlDesktopBackend::FollowScreenSleep() {
    // Without a running engine the answer is false, and the screen may sleep.
    const bool never = Engine::Current() && Screen::NeverSleep();
    if (never == m_NeverSleep) return;
    m_NeverSleep = never;
    if (never)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlDesktopBackend::DeliverFocus(bool focused) {
    // Repeated reports of the same state are dropped. The flag starts true after Open, so a first
    // focus gained event calls no one.
    if (focused == m_Focused) return;
    m_Focused = focused;
    // Held input is let go before the callbacks run, and even when there is no engine to notify.
    if (!focused) ReleaseAllInput();
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Gather first: a callback may destroy or create objects.
    std::vector<Ref<Component>> live;
    for (Scene* scene : engine->Scenes().Loaded())
        scene->ForEachObject([&](GameObject& o) {
            for (auto& c : o.Components())
                if (c->IsActiveAndEnabled()) live.emplace_back(c.get());
        });
    for (auto& r : live) {
        Component* c = r.get();
        // An earlier callback may have destroyed this component since it was gathered.
        if (!c || c->IsDestroyed()) continue;
        // A throwing callback is logged, and the remaining components still get theirs.
        try {
            c->OnFocusChanged(focused);
        } catch (const std::exception& e) {
            Log::Error("{}: OnFocusChanged failed: {}", c->HasOwner() ? c->gameObject().Path() : c->Name(),
                       e.what());
        }
    }
}

bool SdlDesktopBackend::PumpEvents() {
    if (!m_Window) return false;
    // A window always shows what the renderer draws, even for a scene without a single renderer
    // (menus made only of interface).
    if (Engine* engine = Engine::Current()) engine->GetSubsystem<RenderSystem>();
    FollowScreenSleep();
    SDL_Event e;
    // A quit request does not end the loop: events queued behind it are still handled, and the
    // result is reported once the queue is empty.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                m_Quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        m_Quit = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        DeliverFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        DeliverFocus(false);
                        break;
                    default:
                        break;  // size changes are read from the drawable each frame
                }
                ForwardEventToInput(e);  // the input side keeps the screen size
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11) {
                    // Holding F11 sends repeated key-downs; toggling on those would flip the mode
                    // back and forth. They are swallowed, not forwarded.
                    if (!e.key.repeat) SetFullscreen(!m_Fullscreen);
                    break;
                }
                ForwardEventToInput(e);
                break;
            default:
                if (IsInputEvent(e.type)) ForwardEventToInput(e);
                break;
        }
    }
    return !m_Quit;
}

void SdlDesktopBackend::AddStats(RenderStats& stats) const {
    if (m_Renderer) m_Renderer->AddStats(stats);
}

int SdlDesktopBackend::DrawFrame(const FrameData& frame) {
    if (!m_Renderer) return 0;
    const Vector2 size = PixelSize();
    return m_Renderer->DrawFrame(frame, static_cast<int>(size.x), static_cast<int>(size.y));
}

void SdlDesktopBackend::Present() {
    if (!m_Renderer) return;
    const Vector2 size = PixelSize();
    m_Renderer->Present(static_cast<int>(size.x), static_cast<int>(size.y));
    SDL_GL_SwapWindow(m_Window);
}

bool SdlDesktopBackend::Screenshot(const std::string& pngPath) {
    if (!m_Renderer) {
        Log::Error("Screenshot {}: no window", pngPath);
        return false;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!m_Renderer->ReadPixels(w, h, px)) {
        Log::Error("Screenshot {}: nothing has been drawn yet", pngPath);
        return false;
    }
    // Alpha is the fourth byte of each pixel, hence indices 3, 7, 11 and so on.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the picture is opaque whatever blending left
    if (!PngFile::Write(pngPath, w, h, px)) return false;
    Log::Info("Screenshot: {} ({}x{})", pngPath, w, h);
    return true;
}

// Each step checks for its own resource and clears it, so this can run twice, or after an Open
// that got only part of the way.
void SdlDesktopBackend::Close() {
    Window::Detach(this);
    // Another surface may have become the active one since; that one is left in place.
    if (ActiveRenderSurface() == this) SetActiveRenderSurface(nullptr);
    if (m_Renderer) {
        // The renderer goes while its context still exists and is current, so GL calls made during
        // its destruction reach the right context.
        SDL_GL_MakeCurrent(m_Window, m_Context);
        m_Renderer.reset();
    }
    if (m_Context) {
        SDL_GL_DeleteContext(m_Context);
        m_Context = nullptr;
    }
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    if (m_VideoInit) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_VideoInit = false;
    }
}

}  // namespace eng
