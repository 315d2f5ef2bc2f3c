/*
 * Ties the HTTP client to the engine's frame and gives game code static calls for text, forms and
 * pictures. Each call builds or takes an HttpRequest and passes it to the HttpClient that
 * HttpSystem owns; a frame start hook calls Deliver, which runs the callbacks.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Texture.h"

namespace eng {

HttpSystem::HttpSystem() : m_Client(std::make_unique<HttpClient>()) {
    Engine& e = Engine::Get();
    e.GetSubsystem<InputSystem>();  // its snapshot hook runs first
    // The engine runs its hooks only while it lives, and this system lives as long as the engine.
    e.AddFrameStartHook([this] { m_Client->Deliver(); });
}

HttpSystem::~HttpSystem() = default;

void Http::Send(HttpRequest request, TextCallback done) {
    Engine::Get().GetSubsystem<HttpSystem>().Client().Send(std::move(request),
                                                           [done = std::move(done)](HttpResult& r) {
                                                               if (done) done(r);
                                                           });
}

void Http::Get(std::string url, TextCallback done) {
    // Limits stay at HttpRequest's defaults, and the body is not checked for UTF-8.
    HttpRequest r;
    r.url = std::move(url);
    Send(std::move(r), std::move(done));
}

void Http::PostForm(std::string url, std::vector<std::pair<std::string, std::string>> form,
                    TextCallback done) {
    HttpRequest r;
    r.method = HttpRequest::Method::PostForm;
    r.url = std::move(url);
    r.form = std::move(form);
    r.requireUtf8 = true;
    Send(std::move(r), std::move(done));
}

void Http::GetImage(std::string url, ImageCallback done) {
    HttpRequest r;
    r.url = std::move(url);
    r.decodeImage = true;
    // 4 MiB of encoded picture, against the default of 1 MiB.
    r.maxBodyBytes = 4u << 20;
    Engine::Get().GetSubsystem<HttpSystem>().Client().Send(
        std::move(r), [done = std::move(done)](HttpResult& res) {
            std::shared_ptr<Texture> picture;
            // Made here and not on the worker, since this runs inside Deliver. The pixels are
            // moved from res, so done should rely on picture for them.
            if (res.Ok())
                picture = std::make_shared<Texture>(res.width, res.height, std::move(res.pixels),
                                                    Texture::Wrap::Clamp);
            if (done) done(std::move(picture), res);
        });
}

}  // namespace eng
