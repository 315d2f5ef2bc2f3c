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
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}

// Whether the last Ogg page in the file closes the stream: a file cut short (a broken copy, a
// full disk) ends without one.
bool EndsWithLastPage(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<char> bytes(static_cast<size_t>(tail));
    in.seekg(size - tail);
    in.read(bytes.data(), tail);
    for (std::streamoff i = tail - 27; i >= 0; --i) {
        const char* p = bytes.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0) continue;
        const std::uint8_t segments = std::uint8_t(p[26]);
        if (i + 27 + segments > tail) return false;  // the last page is cut in its header
        size_t body = 0;
        for (int k = 0; k < segments; ++k) body += std::uint8_t(p[27 + k]);
        if (i + 27 + segments + std::streamoff(body) > tail) return false;  // cut in its body
        return (std::uint8_t(p[5]) & 0x04) != 0;
    }
    return false;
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
    return Cache().emplace(path, std::move(clip)).first->second;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& full, const std::string& name) {
    std::string err;
    if (IsOgg(full)) {
        if (auto stream = AudioStream::Open(full, &err);
            stream && double(stream->Frames()) > double(kStreamSeconds) * stream->Frequency()) {
            if (!EndsWithLastPage(full))
                Log::Warning("Audio clip {}: the file is cut short; it plays up to the cut", full);
            auto c = std::make_shared<AudioClip>();
            c->m_Path = name;
            c->m_Channels = stream->Channels();
            c->m_Frequency = stream->Frequency();
            c->m_Streamed = true;
            c->m_StreamFile = full;
            c->m_StreamFrames = stream->Frames();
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
    std::lock_guard lock(g_CacheMutex);
    Cache().clear();
}

float AudioClip::Length() const {
    return float(double(Samples()) / double(m_Frequency));
}

int AudioClip::Samples() const {
    if (m_Streamed) return int(m_StreamFrames);
    return int(m_Data.size() / size_t(m_Channels));
}

}  // namespace eng
