#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

// A loaded scene: its root objects in creation order and its scene-wide settings.
class Scene {
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string& Name() const { return m_Name; }
    const std::string& Path() const { return m_Path; }
    void SetPath(std::string p) { m_Path = std::move(p); }
    // Scene-wide settings from the file (navigation, lighting, ...), read by subsystems.
    const nlohmann::json& Settings() const { return m_Settings; }
    void SetSettings(nlohmann::json s) { m_Settings = std::move(s); }

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_Roots; }
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& AddRoot(std::unique_ptr<GameObject> obj, int index = -1);
    std::unique_ptr<GameObject> DetachRoot(GameObject* obj);
    // Root by name, then a path below it: "House/DoorNormal".
    GameObject* FindPath(std::string_view path) const;

    // Pre-order walk of every object, roots in order.
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& r : m_Roots) Walk(*r, f);
    }
    size_t ObjectCount() const;

private:
    template <class F>
    static void Walk(GameObject& o, F& f) {
        f(o);
        for (size_t i = 0; i < o.Children().size(); ++i) Walk(*o.Children()[i], f);
    }
    std::string m_Name, m_Path;
    nlohmann::json m_Settings = nlohmann::json::object();
    std::vector<std::unique_ptr<GameObject>> m_Roots;
};

}  // namespace eng
