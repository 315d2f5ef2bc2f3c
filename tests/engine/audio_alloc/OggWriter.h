/*
 * Pulls samples from a callback and pushes them through libvorbis and libogg: samples become
 * blocks, blocks become packets, packets become pages, and pages go to the file. The three header
 * packets are written first, then the audio, until a page marked as the end of the stream comes
 * out. The result is false when the file cannot be opened, the encoder refuses the settings or
 * closing fails.
 */
#pragma once
#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

// Encodes a mono Ogg Vorbis file with libvorbisenc, a block at a time, from a sample function
// (sample index → value in -1..1), so a long test file never sits in memory decoded.
namespace audiotest {

inline bool WriteOgg(const std::string& path, int rate, long frames, const std::function<float(long)>& sample,
                     float quality = 0.0f) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the headers out on pages of their own, so the audio starts on a fresh page
    // as Ogg Vorbis requires.
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, size_t(page.header_len), out);
        std::fwrite(page.body, 1, size_t(page.body_len), out);
    }
    long done = 0;
    bool eos = false, ended = false;
    while (!eos) {
        // With 10000 frames the passes take 4096, 4096 and 1808 samples, then n is 0 and the
        // ending begins.
        const long n = std::min<long>(4096, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (long i = 0; i < n; ++i) buffer[0][i] = sample(done + i);
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else if (!ended) {
            // Writing zero samples tells libvorbis the input is over; it then marks the last
            // packet, and so the last page, as the end.
            vorbis_analysis_wrote(&vd, 0);
            ended = true;
        } else {
            while (ogg_stream_flush(&os, &page)) {  // drained without an end page: write what is left
                std::fwrite(page.header, 1, size_t(page.header_len), out);
                std::fwrite(page.body, 1, size_t(page.body_len), out);
            }
            break;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, size_t(page.header_len), out);
                    std::fwrite(page.body, 1, size_t(page.body_len), out);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // The vorbis_info goes last because the encoder state still refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(out) == 0;
}

}  // namespace audiotest
