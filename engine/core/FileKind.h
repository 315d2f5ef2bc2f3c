#pragma once
#include <cstddef>

namespace eng {

// What a file read whole into memory holds, and so how large it may be: a file beyond its kind's
// limit (or a device such as /dev/zero) is refused before it can exhaust memory.
enum class FileKind { Scene, Template, Script, Catalogue, InputBindings, Animation, Sound };

constexpr std::size_t MaxFileBytes(FileKind kind) {
    constexpr std::size_t MiB = 1024 * 1024;
    switch (kind) {
        case FileKind::Scene:
            return 16 * MiB;
        case FileKind::Template:
            return 4 * MiB;
        case FileKind::Script:
            return 1 * MiB;
        case FileKind::Catalogue:
            return 16 * MiB;
        case FileKind::InputBindings:
            return 1 * MiB;
        case FileKind::Animation:
            return 16 * MiB;
        case FileKind::Sound:
            return 64 * MiB;
    }
    return 1 * MiB;
}

constexpr const char* FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::Scene:
            return "a scene";
        case FileKind::Template:
            return "a template";
        case FileKind::Script:
            return "a script";
        case FileKind::Catalogue:
            return "a catalogue";
        case FileKind::InputBindings:
            return "the input bindings";
        case FileKind::Animation:
            return "an animation";
        case FileKind::Sound:
            return "a sound";
    }
    return "a file";
}

}  // namespace eng
