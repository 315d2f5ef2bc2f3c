#include "engine/audio/AudioClip.h"

#include <map>
#include <mutex>

#include "engine/audio/AudioDecoder.h"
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
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& path) {
    {
        std::lock_guard lock(g_CacheMutex);
        if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    }
    const std::string full = Resources::FullPath(path);
    std::string err;
    const auto data = TextFile::Read(full, FileKind::Sound, &err);
    if (!data) {
        Log::Error("Audio clip {}", err);
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes(data->begin(), data->end());
    auto clip = Decode(bytes, path, &err);
    if (!clip) {
        Log::Error("Audio clip {}: {}", full, err);
        return nullptr;
    }
    // Failures are not cached: a file fixed on disk loads on the next try.
    std::lock_guard lock(g_CacheMutex);
    return Cache().emplace(path, std::move(clip)).first->second;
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
    return int(m_Data.size() / size_t(m_Channels));
}

}  // namespace eng
