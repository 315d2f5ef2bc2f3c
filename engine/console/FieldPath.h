#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class Engine;
class GameObject;
struct FieldInfo;
struct TypeInfo;

// "/House/DoorNormal.Tavrin::Door.m_Speed": an object path (active scene first, then the persistent
// one), a registered component type (the name without its namespace will do when it is unique on the
// object) and a member; a field may go on into its value ("m_Tuning.m_Speed", "m_Steps.0").
// A `**` segment stands for any number of levels: "/**/DoorKey" is the first active DoorKey in scene
// order (roots in creation order, each one's objects depth first).
struct FieldPath {
    GameObject* object = nullptr;
    Component* component = nullptr;
    const TypeInfo* type = nullptr;
    std::string member;  // as written after the component
    const FieldInfo* field = nullptr;
    std::vector<std::string> inner;  // keys inside the field's value

    // Object, and component and member when the text names them. False with a one-line reason.
    static bool Parse(Engine& engine, std::string_view text, FieldPath& out, std::string& error);
    static GameObject* FindObject(Engine& engine, std::string_view path);
    // Every live object named `name` in the loaded scenes, in scene order, inactive ones included.
    static std::vector<GameObject*> FindNamed(Engine& engine, std::string_view name);
    // True when the path has a `**` segment.
    static bool HasWildcard(std::string_view path);
    static Component* FindComponent(GameObject& object, std::string_view name, std::string& error);

    // Resolves `member` as a field (with inner keys).
    bool ResolveField(std::string& error);
    bool Read(nlohmann::json& value, std::string& error) const;
    // Applies a value the way the scene loader would; false with the loader's message.
    bool Write(Engine& engine, const nlohmann::json& value, std::string& error) const;
};

}  // namespace eng
