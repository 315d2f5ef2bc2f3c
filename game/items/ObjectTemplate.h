#pragma once
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tavrin {

// What a field names to be copied into the world: a template file under content/ ("templates/x.json",
// loaded on first use and shared) or an object of the scene ({"ref": path}).
class ObjectTemplate {
public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(std::string path) : m_Path(std::move(path)) {}
    explicit ObjectTemplate(eng::GameObject* object) : m_Object(object) {}

    // The object to copy; null when nothing is named or the file does not load.
    eng::GameObject* Get() const;
    const std::string& Path() const { return m_Path; }
    bool IsSet() const { return !m_Path.empty() || m_Object.get() != nullptr; }
    explicit operator bool() const { return IsSet(); }

    // Files are the same template by path, whether or not either was loaded yet.
    friend bool operator==(const ObjectTemplate& a, const ObjectTemplate& b) {
        if (!a.m_Path.empty() || !b.m_Path.empty()) return a.m_Path == b.m_Path;
        return a.m_Object == b.m_Object;
    }

private:
    friend struct eng::FieldTraits<ObjectTemplate>;
    std::string m_Path;
    // For a file: the loaded template, kept until the template store is cleared.
    mutable eng::Ref<eng::GameObject> m_Object;
};

}  // namespace Tavrin

namespace eng {

// "templates/x.json", {"template": "templates/x.json"}, {"ref": "/Scene/Object"} or null. A file that
// does not exist is reported where it is named.
template <>
struct FieldTraits<Tavrin::ObjectTemplate> {
    static void Read(const nlohmann::json& j, Tavrin::ObjectTemplate& v, LoadContext& ctx);
    static nlohmann::json Write(const Tavrin::ObjectTemplate& v);
};

}  // namespace eng
