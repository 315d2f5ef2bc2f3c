#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/FileKind.h"

namespace eng {

// Reads a whole file as bytes, only from a regular file and only up to a size limit. On failure
// the error reads "PATH: problem" (a folder, a device, too large, cannot be read).
class TextFile {
public:
    static std::optional<std::string> Read(const std::string& path, FileKind kind,
                                           std::string* error = nullptr);
    static std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                           const char* kindName, std::string* error = nullptr);
};

}  // namespace eng
