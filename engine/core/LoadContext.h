#pragma once
#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class GameObject;

// Which read of each field is the latest. A field read twice before references resolve (a
// template's value, then the scene's override of it) has replaced the storage the first read's
// reference fix-ups point into; only the latest read's fix-ups may run.
class FieldReads {
public:
    unsigned Begin(const void* owner, const std::string& field) {
        const unsigned id = ++m_Last;
        m_Current[{owner, field}] = id;
        return id;
    }
    bool IsCurrent(const void* owner, const std::string& field, unsigned id) const {
        const auto it = m_Current.find({owner, field});
        return it != m_Current.end() && it->second == id;
    }

private:
    std::map<std::pair<const void*, std::string>, unsigned> m_Current;
    unsigned m_Last = 0;
};

// What the scene loader knows while it reads one file: where it is (for messages), the problems
// found so far, and the references to resolve once every object exists.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string field;
    GameObject* object = nullptr;  // object whose component is being read
    GameObject* root = nullptr;    // what "/" means: null for a scene (its roots), else the template root
    std::vector<std::string> errors;
    std::vector<std::function<void()>> deferred;
    // Shared by every file of one load; null when nothing can be read twice (a console `set`).
    std::shared_ptr<FieldReads> reads;

    void Error(std::string_view message) {
        errors.push_back(fmt::format("{}: {}: {}: {}", file, objectPath.empty() ? "/" : objectPath,
                                     field.empty() ? "-" : field, message));
    }
    // Resolves a path reference from `from` ("/A/B", "./Child", "../Sibling", "Child").
    std::function<GameObject*(GameObject* from, std::string_view path)> resolve;

    // Marks the start of reading `name` of `owner`; fix-ups deferred by earlier reads of it are dropped.
    void BeginField(const void* owner, const std::string& name) {
        if (!reads) return;
        m_ReadOwner = owner;
        m_ReadField = name;
        m_ReadId = reads->Begin(owner, name);
    }
    void EndField() { m_ReadId = 0; }

    // Runs `fn` once every object exists, unless the field being read now is read again before that.
    void Defer(std::function<void()> fn) {
        if (!reads || m_ReadId == 0) {
            deferred.push_back(std::move(fn));
            return;
        }
        deferred.push_back(
            [r = reads, owner = m_ReadOwner, name = m_ReadField, id = m_ReadId, fn = std::move(fn)] {
                if (r->IsCurrent(owner, name, id)) fn();
            });
    }

private:
    const void* m_ReadOwner = nullptr;
    std::string m_ReadField;
    unsigned m_ReadId = 0;
};

}  // namespace eng
