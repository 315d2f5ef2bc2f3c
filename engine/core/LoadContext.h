#pragma once
#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldReads.h"

namespace eng {

class GameObject;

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
            [r = reads, owner = object, name = field, since = reads->Deferring(object), fn = std::move(fn)] {
                if (r->Untouched(owner, name, since)) fn();
            });
    }
};

}  // namespace eng
