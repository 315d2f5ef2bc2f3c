/*
 * Makes sprites from texture assets or from shapes computed here, and finds their nine-slice
 * borders. LoadAsset looks in a cache of weak pointers first, then gets a texture, wraps it
 * through Create and adds the path and border. Holders of the same path share one Sprite, so
 * SetBorder on it shows for them all.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

// Shapes drawn in code so that the on-screen controls look right without any picture files.
std::shared_ptr<Texture> BuiltinTexture(const std::string& name) {
    const int n = 128;
    // Starts as opaque white; the loop below changes only the alpha, which leaves the colour to
    // the tint.
    std::vector<std::uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
    if (name == "white") return std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    if (name != "circle" && name != "ring") return nullptr;
    const float r = n * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance from the pixel's centre to the middle of the picture, hence the half.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = Mathf::Clamp01(r - d);  // one pixel of soft edge outside
            // Cuts the hole: with r at 64 the alpha is 0 up to a distance of 53.76 and full from
            // 54.76, again with one pixel of soft edge.
            if (name == "ring") a *= Mathf::Clamp01(d - (r - n * 0.08f));
            px[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    return std::make_shared<Texture>(n, n, std::move(px), Texture::Wrap::Clamp);
}

// The nine-slice borders that the picture generator writes beside the pictures, read once.
Vector4 SliceBorder(const std::string& path) {
    static const std::string kImages = "images/";
    if (path.rfind(kImages, 0) != 0) return Vector4(0);
    // A failed read is kept as an empty object, so the warning comes once and later pictures
    // simply get zero borders.
    static const nlohmann::json slices = [] {
        std::string error;
        auto j = Resources::ReadJson("images/slices.json", &error);
        if (!j || !j->is_object()) {
            Log::Warning("Sprite: no nine-slice borders ({}); sliced pictures stretch whole", error);
            return nlohmann::json::object();
        }
        return *j;
    }();
    // Keys are relative to the folder: "images/a.png" is looked up as "a.png".
    const auto it = slices.find(path.substr(kImages.size()));
    if (it == slices.end() || !it->is_object()) return Vector4(0);
    // A side that is missing, not a number or negative counts as 0.
    auto side = [&](const char* name) {
        const auto v = it->find(name);
        return v != it->end() && v->is_number() ? std::max(0.0f, v->get<float>()) : 0.0f;
    };
    return {side("left"), side("bottom"), side("right"), side("top")};
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& path) {
    // Weak pointers let a sprite go when its last user does; the next request then loads it again.
    // Failures are not stored, so a bad path is tried anew each time.
    static std::map<std::string, std::weak_ptr<Sprite>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto s = it->second.lock()) return s;
    std::shared_ptr<Texture> tex;
    static const std::string kBuiltin = "builtin/";
    if (path.rfind(kBuiltin, 0) == 0) {
        tex = BuiltinTexture(path.substr(kBuiltin.size()));
        if (!tex) Log::Error("Sprite: no built-in shape {}", path);
    } else {
        tex = Texture::LoadAsset(path);
    }
    if (!tex) return nullptr;
    auto s = Create(std::move(tex));
    // Replaces the path that Create took from the texture, so AssetPath gives the name that was
    // asked for.
    s->m_Path = path;
    s->m_Border = SliceBorder(path);
    cache[path] = s;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    // The size must be read before the texture is moved away in the next statement.
    const Rect all{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), all);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& pixels, Vector2 pivot) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    // Also has to come before the move below, which empties `texture`.
    s->m_Path = texture->AssetPath();
    s->m_Texture = std::move(texture);
    s->m_Pixels = pixels;
    s->m_Pivot = pivot;
    return s;
}

// For a 256 by 128 texture, pixels {64, 32, 128, 64} give {0.25, 0.25, 0.5, 0.5}. Without a
// texture, or with an empty one, the whole unit square is returned rather than dividing by zero.
Rect Sprite::UvRect() const {
    if (!m_Texture || m_Texture->Width() <= 0 || m_Texture->Height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(m_Texture->Width()), h = static_cast<float>(m_Texture->Height());
    return {m_Pixels.x / w, m_Pixels.y / h, m_Pixels.width / w, m_Pixels.height / h};
}

}  // namespace eng
