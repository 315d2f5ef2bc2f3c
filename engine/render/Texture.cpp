/*
 * Makes RGBA textures from raw pixels, image files, memory or procedural names. Decoded images
 * pass through FromDecoded, which flips them for GL, and the pixels end up in SetPixels, which
 * checks their size. LoadAsset, Procedural and White share live textures through weak pointers, so
 * a texture goes away with its last user and is made again on the next request.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/scene/Resources.h"

namespace eng {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, Wrap wrap, Filter filter)
    : m_Wrap(wrap), m_Filter(filter) {
    SetPixels(width, height, std::move(rgba));
    // SetPixels has already raised the version; a new texture starts at 1 regardless, and each
    // later SetPixels adds one.
    m_Version = 1;
}

Texture::~Texture() {
    Gpu::Release(m_Gpu, GpuKind::Texture);
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Four bytes per pixel, so 2x2 needs exactly 16. The product is taken in size_t, since large
    // dimensions could overflow an int. Bad input still leaves a usable texture.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Texture: {}x{} with {} bytes is not an RGBA image; using 1x1 white", width, height,
                   rgba.size());
        width = height = 1;
        rgba.assign(4, 255);
    }
    m_Width = width;
    m_Height = height;
    m_Pixels = std::move(rgba);
    ++m_Version;
}

namespace {
std::shared_ptr<Texture> FromDecoded(unsigned char* data, int w, int h, const std::string& what) {
    if (!data) {
        Log::Error("Texture: cannot decode {}: {}", what,
                   stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    // stb_image gives rows top to bottom; GL wants them bottom to top.
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    // The row flip below reads from the end: in an image of height 3, row 0 is filled from decoded
    // row 2.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, px.data() + y * row);
    // The decoder's buffer is owned here once it is passed in, so callers must not use or free it
    // afterwards.
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(px));
}
}  // namespace

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    return FromDecoded(data, w, h, path);
}

std::shared_ptr<Texture> Texture::FromMemory(const void* data, std::size_t size, const std::string& what) {
    // stb_image takes the length as an int, so anything above its maximum is turned away before
    // the cast.
    if (!data || size == 0 || size > 0x7fffffff) {
        Log::Error("Texture: {} is empty or too large", what);
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px =
        stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &n, 4);
    return FromDecoded(px, w, h, what);
}

bool Texture::IsProceduralName(const std::string& name) {
    return ProceduralTextures::Known(name);
}

std::shared_ptr<Texture> Texture::Procedural(const std::string& name) {
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    if (auto it = cache.find(name); it != cache.end())
        if (auto t = it->second.lock()) return t;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // A failure is not cached, so the same name is tried afresh next time.
    if (!ProceduralTextures::Generate(name, w, h, px)) return nullptr;
    auto t = std::make_shared<Texture>(w, h, std::move(px));
    cache[name] = t;
    return t;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& nameOrPath) {
    // Procedural names come first: a file of the same name would not be reached.
    if (IsProceduralName(nameOrPath)) {
        auto t = Procedural(nameOrPath);
        if (t) t->m_AssetPath = nameOrPath;
        return t;
    }
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    // The key is the name as given, before FullPath, so two spellings of one path load two
    // textures.
    if (auto it = cache.find(nameOrPath); it != cache.end())
        if (auto t = it->second.lock()) return t;
    auto t = FromFile(Resources::FullPath(nameOrPath));
    if (!t) return nullptr;
    t->m_AssetPath = nameOrPath;
    cache[nameOrPath] = t;
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    static std::weak_ptr<Texture> cache;
    if (auto t = cache.lock()) return t;
    auto t = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    cache = t;
    return t;
}

}  // namespace eng
