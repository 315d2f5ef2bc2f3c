#pragma once
#include <array>
#include <cstddef>

namespace eng {

class Scene;

// The loaded scenes, active first, then the persistent one: at most two, held by value so that
// asking for them (every FindFirst does) costs no allocation.
class LoadedScenes {
public:
    void Add(Scene* s) {
        if (s && m_Count < m_Scenes.size()) m_Scenes[m_Count++] = s;
    }
    Scene* const* begin() const { return m_Scenes.data(); }
    Scene* const* end() const { return m_Scenes.data() + m_Count; }
    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    Scene* operator[](size_t i) const { return m_Scenes[i]; }

private:
    std::array<Scene*, 2> m_Scenes{};
    size_t m_Count = 0;
};

}  // namespace eng
