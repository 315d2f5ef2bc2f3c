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

// When each field of each object was last given a new value. A field read twice before references
// resolve (a template's value, then the scene's override of it) has had its storage replaced: the
// fix-ups deferred by the first read, into that field or anything inside it, must not run.
class FieldReads {
public:
    unsigned Next() { return ++m_Last; }
    void Replaced(const void* owner, const std::string& field) { m_Replaced[{owner, field}] = Next(); }
    // Whether nothing at `field` or around it ("a.b[2]" lies inside "a.b" and "a") was replaced
    // after `since`.
    bool Untouched(const void* owner, const std::string& field, unsigned since) const {
        for (size_t end = 0; end <= field.size(); ++end) {
            if (end < field.size() && field[end] != '.' && field[end] != '[') continue;
            const auto it = m_Replaced.find({owner, field.substr(0, end)});
            if (it != m_Replaced.end() && it->second > since) return false;
        }
        return true;
    }

private:
    std::map<std::pair<const void*, std::string>, unsigned> m_Replaced;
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

    // The value at the current field is about to be replaced as a whole.
    void Replacing() {
        if (reads && object) reads->Replaced(object, field);
    }
    // Runs `fn` once every object exists, unless the current field (or what holds it) is replaced
    // before then.
    void Defer(std::function<void()> fn) {
        if (!reads || !object) {
            deferred.push_back(std::move(fn));
            return;
        }
        deferred.push_back(
            [r = reads, owner = object, name = field, since = reads->Next(), fn = std::move(fn)] {
                if (r->Untouched(owner, name, since)) fn();
            });
    }
};

}  // namespace eng
