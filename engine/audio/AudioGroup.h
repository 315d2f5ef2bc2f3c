#pragma once
#include <string_view>
#include <utility>

#include "engine/core/NamedEnum.h"

namespace eng {

// What a sound is heard as, for the player's volume sliders: music, or everything else.
enum class AudioGroup {
    Effects = 0,
    Music = 1,
};

template <>
struct EnumNames<AudioGroup> {
    static constexpr std::pair<std::string_view, AudioGroup> names[] = {{"effects", AudioGroup::Effects},
                                                                        {"music", AudioGroup::Music}};
};

inline constexpr int kAudioGroupCount = 2;

}  // namespace eng
