#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds a small, valid Ogg Vorbis stream by hand: one codebook, a floor-1 that every packet
// marks unused, so each channel decodes to silence. Enough to exercise the Ogg path end to end
// without an encoder.
namespace audiotest {

class BitWriter {
public:
    void Put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (m_Bit == 0) m_Bytes.push_back(0);
            if ((value >> i) & 1u) m_Bytes.back() = std::uint8_t(m_Bytes.back() | (1u << m_Bit));
            m_Bit = (m_Bit + 1) % 8;
        }
    }
    void PutText(const std::string& s) {
        for (char c : s) Put(std::uint8_t(c), 8);
    }
    std::vector<std::uint8_t> Take() { return std::move(m_Bytes); }

private:
    std::vector<std::uint8_t> m_Bytes;
    int m_Bit = 0;
};

inline std::uint32_t OggCrc(const std::vector<std::uint8_t>& data) {
    std::uint32_t crc = 0;
    for (std::uint8_t b : data) {
        crc ^= std::uint32_t(b) << 24;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

inline void AppendPage(std::vector<std::uint8_t>& out, const std::vector<std::vector<std::uint8_t>>& packets,
                       std::uint8_t flags, std::uint64_t granule, std::uint32_t sequence) {
    std::vector<std::uint8_t> page = {'O', 'g', 'g', 'S', 0, flags};
    for (int i = 0; i < 8; ++i) page.push_back(std::uint8_t(granule >> (8 * i)));
    for (std::uint32_t v : {0x474C4F41u, sequence, 0u})  // serial, sequence, crc (filled below)
        for (int i = 0; i < 4; ++i) page.push_back(std::uint8_t(v >> (8 * i)));
    std::vector<std::uint8_t> lacing;
    for (const auto& p : packets) {
        size_t n = p.size();
        while (n >= 255) {
            lacing.push_back(255);
            n -= 255;
        }
        lacing.push_back(std::uint8_t(n));
    }
    page.push_back(std::uint8_t(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    for (const auto& p : packets) page.insert(page.end(), p.begin(), p.end());
    const std::uint32_t crc = OggCrc(page);
    for (int i = 0; i < 4; ++i) page[22 + size_t(i)] = std::uint8_t(crc >> (8 * i));
    out.insert(out.end(), page.begin(), page.end());
}

// `audioPackets` short blocks of 256 samples; the stream ends at `totalFrames` (the last page's
// granule position).
inline std::vector<std::uint8_t> SilentVorbis(int channels, int rate, int audioPackets,
                                              std::uint64_t totalFrames) {
    BitWriter id;
    id.Put(1, 8);
    id.PutText("vorbis");
    id.Put(0, 32);
    id.Put(std::uint32_t(channels), 8);
    id.Put(std::uint32_t(rate), 32);
    for (int i = 0; i < 3; ++i) id.Put(0, 32);
    id.Put(8, 4);   // short block 2^8
    id.Put(11, 4);  // long block 2^11
    id.Put(1, 1);

    BitWriter comment;
    comment.Put(3, 8);
    comment.PutText("vorbis");
    const std::string vendor = "gloamwick test stream";
    comment.Put(std::uint32_t(vendor.size()), 32);
    comment.PutText(vendor);
    comment.Put(0, 32);
    comment.Put(1, 1);

    BitWriter setup;
    setup.Put(5, 8);
    setup.PutText("vorbis");
    setup.Put(0, 8);  // one codebook: 1 dimension, 2 entries of length 1, no lookup
    setup.Put(0x564342, 24);
    setup.Put(1, 16);
    setup.Put(2, 24);
    setup.Put(0, 1);
    setup.Put(0, 1);
    setup.Put(0, 5);
    setup.Put(0, 5);
    setup.Put(0, 4);
    setup.Put(0, 6);  // time domain: one placeholder
    setup.Put(0, 16);
    setup.Put(0, 6);  // one floor, type 1, no partitions
    setup.Put(1, 16);
    setup.Put(0, 5);
    setup.Put(0, 2);
    setup.Put(7, 4);
    setup.Put(0, 6);  // one residue, type 0, empty range
    setup.Put(0, 16);
    setup.Put(0, 24);
    setup.Put(0, 24);
    setup.Put(0, 24);
    setup.Put(0, 6);
    setup.Put(0, 8);
    setup.Put(0, 3);
    setup.Put(0, 1);
    setup.Put(0, 6);  // one mapping, one submap, no coupling
    setup.Put(0, 16);
    setup.Put(0, 1);
    setup.Put(0, 1);
    setup.Put(0, 2);
    setup.Put(0, 8);
    setup.Put(0, 8);
    setup.Put(0, 8);
    setup.Put(0, 6);  // one mode: short blocks, mapping 0
    setup.Put(0, 1);
    setup.Put(0, 16);
    setup.Put(0, 16);
    setup.Put(0, 8);
    setup.Put(1, 1);

    std::vector<std::vector<std::uint8_t>> audio;
    for (int p = 0; p < audioPackets; ++p) {
        BitWriter a;
        a.Put(0, 1);                                     // audio packet, mode 0 (no bits)
        for (int c = 0; c < channels; ++c) a.Put(0, 1);  // floor unused: silence
        audio.push_back(a.Take());
    }

    std::vector<std::uint8_t> out;
    AppendPage(out, {id.Take()}, 0x02, 0, 0);
    AppendPage(out, {comment.Take(), setup.Take()}, 0x00, 0, 1);
    AppendPage(out, audio, 0x04, totalFrames, 2);
    return out;
}

}  // namespace audiotest
