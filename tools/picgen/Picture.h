#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Paint.h"
#include "Shape.h"

namespace picgen {

// An RGBA picture being drawn: premultiplied float pixels, rows top to bottom. Each fill blends
// over what is there, weighted by the shape's coverage of the pixel: the signed distance at the
// pixel's centre turned into the covered fraction of a one-pixel box.
class Picture {
public:
    Picture(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Vector2 Size() const { return {float(m_Width), float(m_Height)}; }
    Vector2 Centre() const { return Size() * 0.5f; }

    void Fill(const Shape& shape, const Paint& paint, float opacity = 1);
    // A fill whose edge fades over `softness` pixels on either side: shadows, glows, smoke.
    void FillSoft(const Shape& shape, const Paint& paint, float softness, float opacity = 1);
    // Clears what the shape covers, whatever was drawn there.
    void Cut(const Shape& shape);
    // Places `other` with its top-left corner at (x, y), blending over.
    void Place(const Picture& other, int x, int y);
    // A copy no larger than `maxSide` either way, averaged down (never enlarged).
    Picture Fitted(int maxSide) const;

    // A copy `factor` times larger, each pixel repeated (for looking at details).
    Picture Zoomed(int factor) const;

    // Premultiplied pixel, channels 0..1.
    eng::Vector4 At(int x, int y) const { return m_Pixels[size_t(y) * m_Width + x]; }
    // Sum of alpha over every pixel: the covered area in pixels.
    double AlphaSum() const;

    // 8-bit straight-alpha RGBA with rows bottom to top, as eng::PngFile takes them.
    std::vector<std::uint8_t> ToRgba8() const;
    bool Save(const std::string& path) const;

    static float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

private:
    template <class CoverageFn>
    void Blend(const Shape& shape, const Paint& paint, float opacity, float reach, CoverageFn coverage);

    int m_Width, m_Height;
    std::vector<eng::Vector4> m_Pixels;
};

}  // namespace picgen
