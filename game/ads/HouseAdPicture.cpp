/*
 * Builds picture addresses from checked name parts and downloads the first one that works. Fetch
 * hands back a Load that the image request's callback fills in; the caller polls done and then
 * looks at sprite. A refused name leaves Address as an empty string, which Attempt passes over.
 */
#include "game/ads/HouseAdPicture.h"

#include "engine/core/Log.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/LinkOpener.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

bool HouseAdPicture::IsSafeNamePart(std::string_view part) {
    if (part.size() > 128 || part.find("..") != std::string_view::npos) return false;
    for (char c : part) {
        // Characters such as "/", "?", "%" and ":" fail here, so a name part cannot add a path
        // step or a query to the address.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string HouseAdPicture::Address(std::string_view base, std::string_view gameId, std::string_view extra,
                                    std::string_view suffix) {
    if (gameId.empty() || !IsSafeNamePart(gameId) || !IsSafeNamePart(extra)) {
        eng::Log::Warning("House advert picture refused: unsafe name \"{}\" + \"{}\"", gameId.substr(0, 64),
                          extra.substr(0, 64));
        return {};
    }
    if (base.empty() || !eng::LinkOpener::Refusal(base).empty() || base.rfind("http", 0) != 0) return {};
    // The parts are joined without a separator, so the base has to bring its own closing slash.
    std::string out(base);
    out += gameId;
    out += extra;
    out += suffix;
    return out;
}

namespace {
// Hands `next` on with an empty successor, so the recursion ends after two addresses at most. Each
// way out sets done, on which the waiting caller depends.
void Attempt(std::shared_ptr<HouseAdPicture::Load> load, std::string url, std::string next) {
    if (url.empty()) {
        if (!next.empty())
            Attempt(std::move(load), std::move(next), {});
        else
            load->done = true;
        return;
    }
    eng::Http::GetImage(url, [load, url, next](std::shared_ptr<eng::Texture> t, const eng::HttpResult& r) {
        if (t) {
            load->sprite = eng::Sprite::Create(std::move(t));
            load->address = url;
            load->done = true;
            return;
        }
        eng::Log::Info("House advert picture {}: {}", url,
                       r.error.empty() ? eng::FailureName(r.failure) : r.error);
        if (next.empty()) {
            load->done = true;
            return;
        }
        Attempt(load, next, {});
    });
}
}  // namespace

std::shared_ptr<HouseAdPicture::Load> HouseAdPicture::Fetch(std::string first, std::string second) {
    auto load = std::make_shared<Load>();
    Attempt(load, std::move(first), std::move(second));
    return load;
}
