// Ogg Vorbis bytes through the decoder the sound clips use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    eng::AudioDecoder::DecodeOgg(bytes, &error);
    return 0;
}
