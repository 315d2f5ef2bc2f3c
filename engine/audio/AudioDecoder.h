#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct DecodedAudio {
    int channels = 0;
    int frequency = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// Turns file bytes into 16-bit samples: WAV (PCM 8/16-bit) and Ogg Vorbis, mono or stereo.
class AudioDecoder {
public:
    // Picks the format from the first bytes. On failure `error` says why.
    static std::optional<DecodedAudio> Decode(const std::vector<std::uint8_t>& bytes, std::string* error);
    static std::optional<DecodedAudio> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string* error);
    static std::optional<DecodedAudio> DecodeOgg(const std::vector<std::uint8_t>& bytes, std::string* error);
    // 16-bit PCM WAV file bytes.
    static std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& interleaved, int channels,
                                               int frequency);
};

}  // namespace eng
