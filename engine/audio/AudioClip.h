#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Sound to play: interleaved 16-bit samples, mono or stereo, loaded from content/ (WAV or OGG
// Vorbis), shared and cached by path. Ogg files longer than kStreamSeconds are not decoded at load:
// they stay on disk and every voice decodes them a piece at a time (ambience, drones, hums).
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // Cached per path; null (with a logged error) when the file is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& path);
    // Decodes bytes in memory; the format is told by the content (RIFF/WAVE or Ogg), not the name.
    static std::shared_ptr<AudioClip> Decode(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                             std::string* error = nullptr);
    // A clip made in code (tests, generated sounds). Null when the layout is invalid.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> interleaved,
                                                  int channels, int frequency);
    // The same for a file anywhere on disk, known to the game as `name`.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& fullPath, const std::string& name);
    static void ClearCache();

    static constexpr float kStreamSeconds = 8;

    const std::string& AssetPath() const { return m_Path; }
    const std::string& Name() const { return m_Path; }
    float Length() const;  // seconds
    int Channels() const { return m_Channels; }
    int Frequency() const { return m_Frequency; }                     // samples per second
    int Samples() const;                                              // sample frames (per channel)
    const std::vector<std::int16_t>& Data() const { return m_Data; }  // empty when streamed
    bool Streamed() const { return m_Streamed; }
    const std::string& StreamFile() const { return m_StreamFile; }  // full path when streamed
    // A file cut short is read from the start only; its length is estimated.
    bool StreamSequential() const { return m_StreamSequential; }

private:
    std::string m_Path;
    int m_Channels = 1;
    int m_Frequency = 44100;
    std::vector<std::int16_t> m_Data;
    bool m_Streamed = false;
    std::string m_StreamFile;
    std::int64_t m_StreamFrames = 0;
    bool m_StreamSequential = false;
};

}  // namespace eng
