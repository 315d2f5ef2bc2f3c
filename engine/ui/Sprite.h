#pragma once
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"

namespace eng {

class Texture;

// A picture for interface images: a texture, the part of it to show (pixels) and a pivot. Scene
// files name a texture asset ("ui/knob.png", a procedural texture name) or a built-in shape
// ("builtin/circle", "builtin/ring", "builtin/white").
class Sprite {
public:
    static std::shared_ptr<Sprite> LoadAsset(const std::string& path);
    // The whole texture (or `pixels` of it), pivot at the centre unless told.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& pixels,
                                          Vector2 pivot = {0.5f, 0.5f});

    const std::string& AssetPath() const { return m_Path; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
    TextureHandle Handle() const { return m_Texture; }
    Rect PixelRect() const { return m_Pixels; }
    Vector2 Size() const { return {m_Pixels.width, m_Pixels.height}; }
    Vector2 Pivot() const { return m_Pivot; }
    // The shown part in texture coordinates, (0,0) bottom-left.
    Rect UvRect() const;
    // Nine-slice borders in pixels: x left, y bottom, z right, w top (zero: not sliced). Pictures
    // under images/ take theirs from images/slices.json.
    Vector4 Border() const { return m_Border; }
    void SetBorder(Vector4 border) { m_Border = border; }

private:
    std::string m_Path;
    std::shared_ptr<Texture> m_Texture;
    Rect m_Pixels;
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector4 m_Border{0};
};

}  // namespace eng
