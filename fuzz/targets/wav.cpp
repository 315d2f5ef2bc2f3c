// WAV bytes through the decoder the sound clips use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    if (auto audio = eng::AudioDecoder::DecodeWav(bytes, &error)) {
        // What a clip does with the result: frames of `channels` samples each.
        volatile long frames =
            audio->channels > 0 ? static_cast<long>(audio->samples.size()) / audio->channels : 0;
        (void)frames;
    }
    eng::AudioDecoder::Decode(bytes, &error);
    return 0;
}
