#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// An Ogg Vorbis file decoded a piece at a time, for clips too long to hold decoded. Each voice
// that plays a streamed clip has its own; only the file handle and the decoder's state are kept.
class AudioStream {
public:
    // Null (with `error` set) when the file cannot be opened as Ogg Vorbis. `sequential` reads
    // from the start without looking at the end first: the only way into a file cut short, whose
    // length is then not known (Frames() is 0).
    static std::unique_ptr<AudioStream> Open(const std::string& path, std::string* error,
                                             bool sequential = false);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int Channels() const { return m_Channels; }
    int Frequency() const { return m_Frequency; }
    // Sample frames in the file, as its last page says.
    std::int64_t Frames() const { return m_Frames; }

    // Decodes up to `frames` interleaved frames into `out`; with `loop`, starts again at the end.
    // Returns the frames written: fewer than asked only at the end (or after a fault, which is
    // logged once and ends the stream).
    std::size_t Read(std::int16_t* out, std::size_t frames, bool loop);
    bool Failed() const { return m_Failed; }
    bool Ended() const { return m_Ended; }
    const std::string& Path() const { return m_Path; }

private:
    AudioStream() = default;
    bool OpenDecoder(std::string* error);
    struct Decoder;
    std::unique_ptr<Decoder> m_Decoder;
    std::string m_Path;
    int m_Channels = 0;
    int m_Frequency = 0;
    std::int64_t m_Frames = 0;
    std::int64_t m_Played = 0;  // frames of the current pass
    bool m_Failed = false;
    bool m_Ended = false;
    bool m_WarnedHole = false;
    bool m_Sequential = false;
};

}  // namespace eng
