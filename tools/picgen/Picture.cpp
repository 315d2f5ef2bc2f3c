/*
 * Rasterises shapes into a grid of premultiplied-alpha pixels, with row 0 at the top, and turns
 * the result into a PNG. Fill and FillSoft both go through Blend and differ in how they turn
 * distance to the shape into coverage. Later calls composite over earlier ones, so the call order
 * decides what lies on top. ToRgba8 converts back to straight alpha only at the end, for Save.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PngFile.h"

namespace picgen {

// The pixel count uses the clamped members, which must therefore be declared before m_Pixels. A
// zero or negative size gives a side of 1.
Picture::Picture(int width, int height)
    : m_Width(std::max(width, 1)), m_Height(std::max(height, 1)), m_Pixels(size_t(m_Width) * m_Height) {}

template <class CoverageFn>
void Picture::Blend(const Shape& shape, const Paint& paint, float opacity, float reach, CoverageFn coverage) {
    if (shape.Empty()) return;
    // Only pixels near the shape's box can be touched, even by a soft edge.
    const Shape::Box& box = shape.Bounds();
    // reach widens the box by the extent of the edge; too small a value would cut a soft edge off
    // in a straight line.
    const int x0 = std::max(0, int(std::floor(box.min.x - reach))),
              y0 = std::max(0, int(std::floor(box.min.y - reach)));
    const int x1 = std::min(m_Width, int(std::ceil(box.max.x + reach)) + 1);
    const int y1 = std::min(m_Height, int(std::ceil(box.max.y + reach)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vector2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float cov = coverage(shape.Distance(p)) * opacity;
            if (cov <= 0) continue;
            const Color c = paint.At(p);
            const float a = std::clamp(c.a * cov, 0.0f, 1.0f);
            eng::Vector4& d = m_Pixels[size_t(y) * m_Width + x];
            // Source-over in premultiplied form: half-opaque white over opaque black gives 0.5 in
            // colour and 0.5 + 1 * 0.5 = 1 in alpha.
            d = eng::Vector4(c.r * a, c.g * a, c.b * a, a) + d * (1 - a);
        }
    }
}

void Picture::Fill(const Shape& shape, const Paint& paint, float opacity) {
    Blend(shape, paint, opacity, 1, [](float d) { return Coverage(d); });
}

void Picture::FillSoft(const Shape& shape, const Paint& paint, float softness, float opacity) {
    const float s = std::max(softness, 0.5f);
    Blend(shape, paint, opacity, s + 1, [s](float d) {
        // Distance is negative inside, so the edge itself gets 0.5, a point s inside is full and
        // one s outside is empty.
        const float t = std::clamp((s - d) / (2 * s), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    });
}

void Picture::Cut(const Shape& shape) {
    if (shape.Empty()) return;
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            const float cov = Coverage(shape.Distance({float(x) + 0.5f, float(y) + 0.5f}));
            // Scaling all four channels alike keeps the pixel premultiplied.
            m_Pixels[size_t(y) * m_Width + x] *= 1 - cov;
        }
}

void Picture::Place(const Picture& o, int ox, int oy) {
    for (int y = 0; y < o.m_Height; ++y) {
        const int ty = oy + y;
        if (ty < 0 || ty >= m_Height) continue;
        for (int x = 0; x < o.m_Width; ++x) {
            const int tx = ox + x;
            if (tx < 0 || tx >= m_Width) continue;
            const eng::Vector4 s = o.At(x, y);
            eng::Vector4& d = m_Pixels[size_t(ty) * m_Width + tx];
            d = s + d * (1 - s.w);
        }
    }
}

Picture Picture::Fitted(int maxSide) const {
    // maxSide must be positive. The factor is rounded up to a whole number so that the longer side
    // fits: 300 by 200 with maxSide 128 gives factor 3 and a result of 100 by 67.
    const int factor = std::max(1, int(std::ceil(float(std::max(m_Width, m_Height)) / float(maxSide))));
    if (factor == 1) return *this;
    Picture out((m_Width + factor - 1) / factor, (m_Height + factor - 1) / factor);
    for (int y = 0; y < out.m_Height; ++y)
        for (int x = 0; x < out.m_Width; ++x) {
            eng::Vector4 sum(0);
            int n = 0;
            for (int sy = y * factor; sy < std::min(m_Height, (y + 1) * factor); ++sy)
                for (int sx = x * factor; sx < std::min(m_Width, (x + 1) * factor); ++sx, ++n)
                    sum += At(sx, sy);
            // Blocks at the right and bottom edges may be partial, so the sum is divided by the
            // pixels really counted.
            out.m_Pixels[size_t(y) * out.m_Width + x] = sum / float(std::max(n, 1));
        }
    return out;
}

Picture Picture::Zoomed(int factor) const {
    const int k = std::max(factor, 1);
    Picture out(m_Width * k, m_Height * k);
    for (int y = 0; y < out.m_Height; ++y)
        for (int x = 0; x < out.m_Width; ++x) out.m_Pixels[size_t(y) * out.m_Width + x] = At(x / k, y / k);
    return out;
}

double Picture::AlphaSum() const {
    double sum = 0;
    for (const eng::Vector4& p : m_Pixels) sum += p.w;
    return sum;
}

std::vector<std::uint8_t> Picture::ToRgba8() const {
    std::vector<std::uint8_t> out(m_Pixels.size() * 4);
    auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            const eng::Vector4 p = At(x, y);
            // Dividing by alpha undoes the premultiplying; nearly clear pixels become black
            // instead of dividing by zero.
            const float inv = p.w > 1e-6f ? 1.0f / p.w : 0.0f;
            // Rows are written bottom first, so picture row 0 lands in the last row of the buffer.
            std::uint8_t* o = out.data() + (size_t(m_Height - 1 - y) * m_Width + x) * 4;
            o[0] = byte(p.x * inv);
            o[1] = byte(p.y * inv);
            o[2] = byte(p.z * inv);
            o[3] = byte(p.w);
        }
    return out;
}

bool Picture::Save(const std::string& path) const {
    return eng::PngFile::Write(path, m_Width, m_Height, ToRgba8());
}

}  // namespace picgen
