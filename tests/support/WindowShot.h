#pragma once
// What the window tests share: keeping the GL driver loaded and taking the window's picture.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/DesktopBackend.h"
#include "engine/render/PngFile.h"

namespace testsupport {

// Keeps the GL driver loaded to the end so that the leak checker can name (and suppress) its frames.
inline void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}

// The window's last frame as RGBA, bottom row first as GL keeps it; kept as `name` in the folder
// that GLOAMWICK_RENDER_SHOTS names, for a look.
inline bool TakeWindowShot(eng::DesktopBackend& backend, const std::string& name, int& w, int& h,
                           std::vector<std::uint8_t>& px) {
    // Per process: the GL and GLES runs of one test may take the same shot at the same time.
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
    const bool ok = backend.Screenshot(path) && eng::PngFile::Read(path, w, h, px);
    if (const char* keep = std::getenv("GLOAMWICK_RENDER_SHOTS"); ok && keep)
        std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return ok;
}

}  // namespace testsupport
