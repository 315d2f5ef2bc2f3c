#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// PNG files of RGBA pixels whose rows run bottom to top (as GL reads them).
class PngFile {
public:
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
    static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
};

}  // namespace eng
