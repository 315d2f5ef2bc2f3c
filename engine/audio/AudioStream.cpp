#include "engine/audio/AudioStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

struct AudioStream::Decoder {
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

std::unique_ptr<AudioStream> AudioStream::Open(const std::string& path, std::string* error) {
    std::unique_ptr<AudioStream> s(new AudioStream());
    s->m_Decoder = std::make_unique<Decoder>();
    s->m_Path = path;
    if (const int rc = ov_fopen(path.c_str(), &s->m_Decoder->file); rc < 0) {
        if (error) *error = rc == OV_ENOTVORBIS ? "no Vorbis audio in it" : "cannot be opened as Ogg Vorbis";
        return nullptr;
    }
    s->m_Decoder->open = true;
    const vorbis_info* info = ov_info(&s->m_Decoder->file, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0) {
        if (error) *error = "only mono or stereo Vorbis streams can be played";
        return nullptr;
    }
    s->m_Channels = info->channels;
    s->m_Frequency = int(info->rate);
    s->m_Frames = std::max<std::int64_t>(ov_pcm_total(&s->m_Decoder->file, -1), 0);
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
            if (m_Played < m_Frames) {
                Log::Warning("Audio: {}: the stream ended {} frames early; it stops here", m_Path,
                             m_Frames - m_Played);
                m_Failed = true;
                break;
            }
            if (!loop || m_Played == 0) {  // a pass that yields nothing must not loop forever
                m_Ended = true;
                break;
            }
            if (ov_pcm_seek(&m_Decoder->file, 0) != 0) {
                Log::Warning("Audio: {}: cannot go back to the start; the loop stops", m_Path);
                m_Failed = true;
                break;
            }
            m_Played = 0;
            continue;
        }
        const vorbis_info* info = ov_info(&m_Decoder->file, link);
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
