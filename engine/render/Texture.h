#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GpuSlot.h"

namespace eng {

// RGBA8 pixels kept on the CPU (the headless renderer and tests read them) and uploaded by the GL
// backend on first use and after every change. Rows run bottom to top, as GL expects.
class Texture {
public:
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Linear, Nearest };

    Texture(int width, int height, std::vector<std::uint8_t> rgba, Wrap wrap = Wrap::Repeat,
            Filter filter = Filter::Linear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes PNG/JPEG/TGA/BMP (stb_image); null with a logged reason on failure.
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    static std::shared_ptr<Texture> FromMemory(const void* data, std::size_t size, const std::string& what);
    // "wood", "plaster", "concrete", "metal", "fabric", "tiles"; null for an unknown name. Cached.
    static std::shared_ptr<Texture> Procedural(const std::string& name);
    static bool IsProceduralName(const std::string& name);
    // A procedural name or an image path under content/ (scene fields {"asset": path}); cached.
    static std::shared_ptr<Texture> LoadAsset(const std::string& nameOrPath);
    const std::string& AssetPath() const { return m_AssetPath; }
    // A 1x1 white texture.
    static std::shared_ptr<Texture> White();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Wrap GetWrap() const { return m_Wrap; }
    Filter GetFilter() const { return m_Filter; }
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }
    // Replaces the pixels (same or new size); the GPU copy follows on the next draw.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    unsigned Version() const { return m_Version; }

    // Backend bookkeeping: the GL texture and the pixel version it holds.
    GpuSlot& Gpu() const { return m_Gpu; }

private:
    std::string m_AssetPath;
    int m_Width = 0, m_Height = 0;
    std::vector<std::uint8_t> m_Pixels;
    Wrap m_Wrap;
    Filter m_Filter;
    unsigned m_Version = 1;
    mutable GpuSlot m_Gpu;
};

}  // namespace eng
