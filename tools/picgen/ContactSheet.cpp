/*
 * Paints an opaque page, then for each picture a panel, a checker and the picture itself centred
 * on top, so that the checker shows through the transparent parts.
 */
#include "ContactSheet.h"

#include <algorithm>

namespace picgen {

Picture ContactSheet::Compose(const std::vector<Picture>& pictures, int columns, int zoom) {
    const int k = std::max(zoom, 1);
    const int cell = 136 * k;
    const int n = int(pictures.size());
    // An empty list still gives one column and one row, a blank page of one cell; 23 pictures in
    // 10 columns give (23 + 9) / 10 = 3 rows.
    const int cols = std::max(1, std::min(columns, n));
    const int rows = std::max(1, (n + cols - 1) / cols);
    const int pad = 4 * k, inner = cell - 2 * pad;
    Picture sheet(cols * cell, rows * cell);
    sheet.Fill(Shape::Rect({0, 0}, sheet.Size()), Color(0.05f, 0.05f, 0.06f, 1));
    for (int i = 0; i < n; ++i) {
        const int cx = (i % cols) * cell + pad, cy = (i / cols) * cell + pad;
        const Vector2 mn{float(cx), float(cy)};
        sheet.Fill(Shape::Rect(mn, mn + Vector2(float(inner))), Color(0.12f, 0.12f, 0.14f, 1));
        for (int by = 0; by < inner; by += 16 * k)
            for (int bx = (by / (16 * k)) % 2 * 16 * k; bx < inner; bx += 32 * k) {
                const Vector2 a = mn + Vector2(float(bx), float(by));
                sheet.Fill(Shape::Rect(a, glm::min(a + Vector2(float(16 * k)), mn + Vector2(float(inner)))),
                           Color(0.17f, 0.17f, 0.19f, 1));
            }
        // Fitting to 128 pixels before zooming by k enlarges the same pixels that the unzoomed
        // sheet shows.
        const Picture fitted = pictures[size_t(i)].Fitted(inner / k).Zoomed(k);
        sheet.Place(fitted, cx + (inner - fitted.Width()) / 2, cy + (inner - fitted.Height()) / 2);
    }
    return sheet;
}

}  // namespace picgen
