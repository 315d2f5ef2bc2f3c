/*
 * Saves and loads RGBA pixels through stb, turning the rows over both ways because the image file
 * starts at the top row and the caller's buffer at the bottom one.
 */
#include "engine/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Widening to size_t first keeps the product from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("PNG {}: no picture to write", path);
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> top(rgba.size());
    // With a height of 3, row 0 of the output comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.data() + static_cast<size_t>(height - 1 - y) * row, row, top.data() + y * row);
    if (!stbi_write_png(path.c_str(), width, height, 4, top.data(), static_cast<int>(row))) {
        Log::Error("PNG {}: cannot write the file", path);
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int n = 0;
    // Asking for 4 channels makes stb convert other layouts, so the row size below holds whatever
    // n reports.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!data) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(data + static_cast<size_t>(height - 1 - y) * row, row, rgba.data() + y * row);
    stbi_image_free(data);
    return true;
}

}  // namespace eng
