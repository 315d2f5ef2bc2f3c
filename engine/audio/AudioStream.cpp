/*
 * Decodes an Ogg Vorbis file in pieces on top of vorbisfile. Open builds a decoder, accepts only
 * mono or stereo, and records the format; Read then pulls 16-bit interleaved samples until the
 * request is met, the stream ends or a fault stops it. An end or a fault is remembered in the
 * object, so later reads return 0 at once. Looping either seeks to the start or, for a sequential
 * stream, opens the file again.
 */
#include "engine/audio/AudioStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace eng {

namespace {
size_t ReadFile(void* out, size_t size, size_t count, void* file) {
    return std::fread(out, size, count, static_cast<std::FILE*>(file));
}
int CloseFile(void* file) {
    return std::fclose(static_cast<std::FILE*>(file));
}
}  // namespace

// Owns the vorbisfile state. `open` is set only after a successful open, so ov_clear, which also
// closes the file, never runs on a failed one.
struct AudioStream::Decoder {
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

bool AudioStream::OpenDecoder(std::string* error) {
    // Replacing the decoder destroys any earlier one and closes its file; a looping sequential
    // stream restarts this way.
    m_Decoder = std::make_unique<Decoder>();
    int rc = 0;
    if (m_Sequential) {
        std::FILE* f = std::fopen(m_Path.c_str(), "rb");
        if (!f) {
            if (error) *error = "cannot be opened";
            return false;
        }
        // With no seek callback vorbisfile treats the file as unseekable and does not look for its
        // last page.
        const ov_callbacks callbacks{&ReadFile, nullptr, &CloseFile, nullptr};
        rc = ov_open_callbacks(f, &m_Decoder->file, nullptr, 0, callbacks);
        if (rc < 0) std::fclose(f);  // on failure the decoder leaves the file to us
    } else {
        rc = ov_fopen(m_Path.c_str(), &m_Decoder->file);
    }
    if (rc < 0) {
        if (error) *error = rc == OV_ENOTVORBIS ? "no Vorbis audio in it" : "cannot be opened as Ogg Vorbis";
        return false;
    }
    m_Decoder->open = true;
    return true;
}

std::unique_ptr<AudioStream> AudioStream::Open(const std::string& path, std::string* error, bool sequential) {
    std::unique_ptr<AudioStream> s(new AudioStream());
    s->m_Path = path;
    s->m_Sequential = sequential;
    if (!s->OpenDecoder(error)) return nullptr;
    const vorbis_info* info = ov_info(&s->m_Decoder->file, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0) {
        if (error) *error = "only mono or stereo Vorbis streams can be played";
        return nullptr;
    }
    s->m_Channels = info->channels;
    s->m_Frequency = int(info->rate);
    // ov_pcm_total reports failure as a negative number, which is kept as 0.
    s->m_Frames = sequential ? 0 : std::max<std::int64_t>(ov_pcm_total(&s->m_Decoder->file, -1), 0);
    return s;
}

AudioStream::~AudioStream() = default;

std::size_t AudioStream::Read(std::int16_t* out, std::size_t frames, bool loop) {
    if (m_Failed || m_Ended) return 0;
    const std::size_t frameBytes = std::size_t(m_Channels) * 2;
    std::size_t done = 0;
    while (done < frames) {
        int link = 0;
        char* dst = reinterpret_cast<char*>(out + done * std::size_t(m_Channels));
        // Bytes for this call, capped at 32768: a stereo frame takes 4 bytes, so at most 8192
        // frames are asked for. ov_read may return less, hence the outer loop.
        const long want = long(std::min<std::size_t>((frames - done) * frameBytes, 1u << 15));
        const long got = ov_read(&m_Decoder->file, dst, int(want), /*bigendianp=*/0, /*word=*/2,
                                 /*sgned=*/1, &link);
        if (got == OV_HOLE) {
            if (!m_WarnedHole) Log::Warning("Audio: {}: a damaged stretch was skipped", m_Path);
            m_WarnedHole = true;
            continue;
        }
        if (got < 0) {
            Log::Warning("Audio: {}: the stream is damaged ({}); it stops here", m_Path, got);
            m_Failed = true;
            break;
        }
        if (got == 0) {
            // Only seekable streams know their length, so only they can tell a premature end from
            // a real one.
            if (!m_Sequential && m_Played < m_Frames) {
                Log::Warning("Audio: {}: the stream ended {} frames early; it stops here", m_Path,
                             m_Frames - m_Played);
                m_Failed = true;
                break;
            }
            if (!loop || m_Played == 0) {  // a pass that yields nothing must not loop forever
                m_Ended = true;
                break;
            }
            // An unseekable stream cannot rewind, so it is opened afresh.
            const bool back = m_Sequential ? OpenDecoder(nullptr) : ov_pcm_seek(&m_Decoder->file, 0) == 0;
            if (!back) {
                Log::Warning("Audio: {}: cannot go back to the start; the loop stops", m_Path);
                m_Failed = true;
                break;
            }
            m_Played = 0;
            continue;
        }
        const vorbis_info* info = ov_info(&m_Decoder->file, link);
        // A chained file may change format from one link to the next; samples of another channel
        // count would break the interleaving the caller expects.
        if (!info || info->channels != m_Channels) {
            Log::Warning("Audio: {}: the channel count changes mid-stream; it stops here", m_Path);
            m_Failed = true;
            break;
        }
        const std::size_t n = std::size_t(got) / frameBytes;
        done += n;
        m_Played += std::int64_t(n);
    }
    return done;
}

}  // namespace eng
