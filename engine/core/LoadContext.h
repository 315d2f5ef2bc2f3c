#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

    void Error(std::string_view message) {
        errors.push_back(fmt::format("{}: {}: {}: {}", file, objectPath.empty() ? "/" : objectPath,
                                     field.empty() ? "-" : field, message));
    }
    // Resolves a path reference from `from` ("/A/B", "./Child", "../Sibling", "Child").
    std::function<GameObject*(GameObject* from, std::string_view path)> resolve;
};

}  // namespace eng
