/*
 * Builds sound clips from samples, from bytes in memory or from files, and shares the ones loaded
 * by asset path through a map guarded by one mutex. LoadAsset looks in the map and, on a miss,
 * calls LoadFile without holding the lock. LoadFile checks the end of an Ogg file and opens a
 * stream: a long one yields a clip that keeps just the path, format and frame count. Other files
 * are read whole and go through Decode to FromSamples, which checks the layout.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {
std::mutex g_CacheMutex;
// Created on first use; callers hold g_CacheMutex while they touch the map.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}

// The end of an Ogg file: whether its last page closes the stream, and the sample position of
// the last complete page. A file cut short (a broken copy, a full disk) ends without that page.
struct OggTail {
    bool closed = false;
    std::int64_t granule = 0;
};
OggTail ReadTail(const std::string& fullPath) {
    OggTail t;
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) return t;
    const std::streamoff size = in.tellg();
    // An Ogg page is at most 27 + 255 + 255 * 255 = 65307 bytes, so 65536 bytes can hold the whole
    // last page.
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<char> bytes(static_cast<size_t>(tail));
    in.seekg(size - tail);
    in.read(bytes.data(), tail);
    bool cut = false;
    // Searches backwards, so the first whole page found is the last in the file. Under 27 bytes
    // the loop never runs and the tail stays open at position 0.
    for (std::streamoff i = tail - 27; i >= 0; --i) {
        const char* p = bytes.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0) continue;
        const std::uint8_t segments = std::uint8_t(p[26]);
        size_t body = 0;
        // The body length is the sum of the segment table: entries 255, 255 and 10 give 520 bytes,
        // so that page takes 27 + 3 + 520 = 550.
        if (i + 27 + segments <= tail)
            for (int k = 0; k < segments; ++k) body += std::uint8_t(p[27 + k]);
        if (i + 27 + segments > tail || i + 27 + segments + std::streamoff(body) > tail) {
            cut = true;  // this page is incomplete; the one before it is the last whole one
            continue;
        }
        std::uint64_t g = 0;
        for (int k = 7; k >= 0; --k) g = g << 8 | std::uint8_t(p[6 + k]);
        // All ones means that no packet ends on this page, so it carries no position.
        t.granule = g == ~0ull ? 0 : std::int64_t(g);
        t.closed = !cut && (std::uint8_t(p[5]) & 0x04) != 0;
        return t;
    }
    return t;
}

bool IsOgg(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, 4) && std::memcmp(magic, "OggS", 4) == 0;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& path) {
    {
        std::lock_guard lock(g_CacheMutex);
        if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    }
    auto clip = LoadFile(Resources::FullPath(path), path);
    if (!clip) return nullptr;
    // Failures are not cached: a file fixed on disk loads on the next try.
    std::lock_guard lock(g_CacheMutex);
    // Two threads may both miss and load the same path. emplace keeps the first clip stored, and
    // both callers get that one.
    return Cache().emplace(path, std::move(clip)).first->second;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& full, const std::string& name) {
    std::string err;
    if (IsOgg(full)) {
        // A file cut short confuses the decoder's look at its end: read it from the start.
        const OggTail tail = ReadTail(full);
        const bool whole = tail.closed;
        auto stream = AudioStream::Open(full, &err, !whole);
        // A stream that fails to open counts as 0 frames and so falls through to the whole-file
        // path below.
        const std::int64_t frames = stream ? (whole ? stream->Frames() : tail.granule) : 0;
        // At 44100 Hz the limit is 8 * 44100 = 352800 frames; a clip of exactly that length is
        // still decoded whole.
        if (stream && double(frames) > double(kStreamSeconds) * stream->Frequency()) {
            if (!whole) Log::Warning("Audio clip {}: the file is cut short; it plays up to the cut", full);
            auto c = std::make_shared<AudioClip>();
            c->m_Path = name;
            c->m_Channels = stream->Channels();
            c->m_Frequency = stream->Frequency();
            c->m_Streamed = true;
            c->m_StreamFile = full;
            c->m_StreamFrames = frames;
            c->m_StreamSequential = !whole;
            return c;
        }
    }
    const auto data = TextFile::Read(full, FileKind::Sound, &err);
    if (!data) {
        Log::Error("Audio clip {}", err);
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes(data->begin(), data->end());
    auto clip = Decode(bytes, name, &err);
    if (!clip) {
        Log::Error("Audio clip {}: {}", full, err);
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                             std::string* error) {
    auto decoded = AudioDecoder::Decode(bytes, error);
    if (!decoded) return nullptr;
    return FromSamples(name, std::move(decoded->samples), decoded->channels, decoded->frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> interleaved,
                                                  int channels, int frequency) {
    // Length and Samples divide by these values, so zero must not get in. Stereo needs an even
    // count: 5 samples are refused.
    if ((channels != 1 && channels != 2) || frequency <= 0 || interleaved.empty() ||
        interleaved.size() % size_t(channels) != 0)
        return nullptr;
    auto c = std::make_shared<AudioClip>();
    c->m_Path = std::move(name);
    c->m_Channels = channels;
    c->m_Frequency = frequency;
    c->m_Data = std::move(interleaved);
    return c;
}

void AudioClip::ClearCache() {
    // Clips still held elsewhere live on; the next LoadAsset of their path builds a new one.
    std::lock_guard lock(g_CacheMutex);
    Cache().clear();
}

float AudioClip::Length() const {
    return float(double(Samples()) / double(m_Frequency));
}

int AudioClip::Samples() const {
    // A streamed clip has no samples in memory, so its stored frame count answers. Otherwise 88200
    // stereo samples are 44100 frames, one second at 44100 Hz.
    if (m_Streamed) return int(m_StreamFrames);
    return int(m_Data.size() / size_t(m_Channels));
}

}  // namespace eng
