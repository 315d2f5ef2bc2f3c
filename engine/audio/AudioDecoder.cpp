/*
 * Turns WAV or Ogg Vorbis bytes held in memory into interleaved 16-bit samples, and writes such
 * samples out as a WAV file. Decode looks at the leading tag and passes the bytes to DecodeWav or
 * DecodeOgg. Both stop at the first problem they detect, leave a message through Fail and return
 * no value, so a half-filled result does not reach the caller. DecodeOgg lets libvorbisfile pull
 * its input through OggMemory, which keeps the read position for that one call.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <vorbis/vorbisfile.h>

namespace eng {
namespace {
// Longest clip we accept, so that a damaged length field cannot ask for gigabytes.
constexpr std::uint64_t kMaxFrames = 48000ull * 60 * 30;

// Joins the bytes one at a time, lowest first, so neither the host's byte order nor the alignment
// of p matters: 44 AC 00 00 gives 44100.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// The message is dropped when the caller passed no string. The decoders ignore the returned false
// and return nullopt themselves.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Lowest byte first, the reverse of U32.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Writes exactly four characters and no terminator, so the tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

// File bytes in memory, handed to libvorbisfile as its stream.
struct OggMemory {
    const std::uint8_t* data;
    size_t size;
    size_t pos = 0;

    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto& m = *static_cast<OggMemory*>(self);
        if (size == 0) return 0;
        // Hands out whole items only: with 10 bytes left, size 4 and count 8, it copies 2 items
        // and leaves 2 bytes. Once nothing is left it returns 0, which the library takes as the
        // end of the stream. The zero test above keeps this division valid.
        const size_t n = std::min(count, (m.size - m.pos) / size);
        if (n > 0) std::memcpy(out, m.data + m.pos, n * size);
        m.pos += n * size;
        return n;
    }
};

std::string OggError(int code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "no Vorbis audio in it";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "damaged Vorbis header";
        case OV_EBADLINK:
            return "damaged link between streams";
        case OV_EFAULT:
            return "decoder fault";
        default:
            return "decoder error " + std::to_string(code);
    }
}
}  // namespace

std::optional<DecodedAudio> AudioDecoder::Decode(const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, error);
    Fail(error, bytes.empty() ? "empty file" : "not a WAV or Ogg Vorbis file");
    return std::nullopt;
}

std::optional<DecodedAudio> AudioDecoder::DecodeWav(const std::vector<std::uint8_t>& bytes,
                                                    std::string* error) {
    const std::uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    bool haveFormat = false;
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Walks the chunks after the 12-byte RIFF header, each with a 4-byte tag and a 4-byte size.
    // The walk ends at the data chunk, so the format chunk has to come before it.
    for (size_t pos = 12; pos + 8 <= n;) {
        const std::uint8_t* chunk = d + pos;
        const size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition keeps this from going below zero. Sizes are compared with avail
        // rather than added to body first, so a huge size field cannot wrap the sum.
        const size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The basic format fields take 16 bytes; the last one read, the sample size, sits at
            // offset 14.
            if (size < 16 || size > avail) {
                Fail(error, "damaged format chunk");
                return std::nullopt;
            }
            format = U16(d + body);
            channels = U16(d + body + 2);
            rate = U32(d + body + 4);
            bits = U16(d + body + 14);
            // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format GUID.
            if (format == 0xFFFE && size >= 40) format = U16(d + body + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Sample data that runs past the end fails the whole load, with both sizes in the
            // message.
            if (size > avail) {
                Fail(error, "truncated sample data (" + std::to_string(avail) + " of " +
                                std::to_string(size) + " bytes)");
                return std::nullopt;
            }
            data = d + body;
            dataSize = size;
            break;
        }
        // Nothing can follow another chunk that overruns the file; the checks after the loop
        // decide what to report.
        if (size > avail) break;
        // A chunk of 5 bytes is followed by one padding byte, so the next header starts 6 bytes
        // after the body.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        Fail(error, "no format chunk");
        return std::nullopt;
    }
    if (format != 1) {
        Fail(error, "unsupported WAV encoding " + std::to_string(format) + " (only PCM)");
        return std::nullopt;
    }
    if (bits != 8 && bits != 16) {
        Fail(error, "unsupported sample size " + std::to_string(bits) + " bits (only 8 or 16)");
        return std::nullopt;
    }
    // This check and the one on bits must come before frameBytes is worked out, since it becomes a
    // divisor and must not be zero.
    if (channels != 1 && channels != 2) {
        Fail(error, "unsupported channel count " + std::to_string(channels) + " (only mono or stereo)");
        return std::nullopt;
    }
    if (rate < 1000 || rate > 192000) {
        Fail(error, "implausible sample rate " + std::to_string(rate));
        return std::nullopt;
    }
    if (!data) {
        Fail(error, "no sample data");
        return std::nullopt;
    }
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames of 4 bytes, and
    // the last 2 bytes are ignored.
    const size_t frames = dataSize / frameBytes;
    if (frames == 0) {
        Fail(error, "no sample data");
        return std::nullopt;
    }
    // The limit counts frames, not time: 86400000 frames last 30 minutes at 48000 Hz but 60 at
    // 24000 Hz.
    if (frames > kMaxFrames) {
        Fail(error, "clip too long");
        return std::nullopt;
    }
    DecodedAudio out;
    out.channels = channels;
    out.frequency = int(rate);
    out.samples.resize(frames * size_t(channels));
    // 8-bit WAV samples are unsigned with silence at 128, so they are shifted to centre on zero
    // and scaled up: 128 becomes 0, 255 becomes 32512 and 0 becomes -32768.
    if (bits == 8) {
        for (size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = std::int16_t((int(data[i]) - 128) << 8);
    } else {
        for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = std::int16_t(U16(data + 2 * i));
    }
    return out;
}

std::optional<DecodedAudio> AudioDecoder::DecodeOgg(const std::vector<std::uint8_t>& bytes,
                                                    std::string* error) {
    // The library keeps a pointer to this object, so it must outlive vf; being declared first, it
    // is destroyed last.
    OggMemory source{bytes.data(), bytes.size()};
    OggVorbis_File vf;
    // Read as a stream, front to back: nothing is gained by letting the library seek about in memory.
    const ov_callbacks callbacks{&OggMemory::Read, nullptr, nullptr, nullptr};
    if (const int rc = ov_open_callbacks(&source, &vf, nullptr, 0, callbacks); rc < 0) {
        Fail(error, "not a readable Ogg Vorbis stream (" + OggError(rc) + ")");
        return std::nullopt;
    }
    // Made only once the open has succeeded, because a failed open leaves nothing to clear. From
    // here on, each return releases the decoder through it.
    struct Closer {
        OggVorbis_File& vf;
        ~Closer() { ov_clear(&vf); }
    } closer{vf};

    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || (info->channels != 1 && info->channels != 2)) {
        Fail(error, "unsupported channel count " + std::to_string(info ? info->channels : 0) +
                        " (only mono or stereo)");
        return std::nullopt;
    }
    if (info->rate < 1000 || info->rate > 192000) {
        Fail(error, "implausible sample rate " + std::to_string(info->rate));
        return std::nullopt;
    }
    DecodedAudio out;
    out.channels = info->channels;
    out.frequency = int(info->rate);
    char buffer[8192];
    // ov_read returns a byte count that may be well below the buffer size, 0 at the end, or a
    // negative code, so the samples are gathered piece by piece.
    for (;;) {
        int link = 0;
        const long got =
            ov_read(&vf, buffer, sizeof buffer, /*bigendianp=*/0, /*word=*/2, /*sgned=*/1, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data: the library picks up at the next page
        if (got < 0) {
            Fail(error, "damaged Ogg Vorbis stream (" + OggError(int(got)) + ")");
            return std::nullopt;
        }
        const vorbis_info* now = ov_info(&vf, link);
        if (!now || now->channels != out.channels || now->rate != info->rate) {
            Fail(error, "the Ogg Vorbis stream changes its channel count or sample rate part way");
            return std::nullopt;
        }
        // got counts bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
        const size_t first = out.samples.size();
        out.samples.resize(first + size_t(got) / 2);
        std::memcpy(out.samples.data() + first, buffer, size_t(got) / 2 * 2);
        // The length is not known beforehand in this mode, so the limit is tested after each
        // piece; the vector passes it by one buffer at most.
        if (out.samples.size() / size_t(out.channels) > kMaxFrames) {
            Fail(error, "clip too long");
            return std::nullopt;
        }
    }
    // Valid headers with no sound after them count as a failure, so a successful result holds at
    // least one sample.
    if (out.samples.empty()) {
        Fail(error, "no audio in the Ogg Vorbis stream");
        return std::nullopt;
    }
    return out;
}

std::vector<std::uint8_t> AudioDecoder::EncodeWav(const std::vector<std::int16_t>& interleaved, int channels,
                                                  int frequency) {
    // The header is 44 bytes, and the RIFF size leaves out its own first 8, hence 36 plus the
    // data. Two stereo frames make 8 data bytes, a RIFF size of 44 and a file of 52 bytes.
    const std::uint32_t dataBytes = std::uint32_t(interleaved.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, std::uint16_t(channels));
    Put32(b, std::uint32_t(frequency));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(b, std::uint32_t(frequency * channels * 2));
    Put16(b, std::uint16_t(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    // The cast keeps the bit pattern, so -1 is written as FF FF and DecodeWav reads it back as -1.
    for (std::int16_t s : interleaved) Put16(b, std::uint16_t(s));
    return b;
}

}  // namespace eng
