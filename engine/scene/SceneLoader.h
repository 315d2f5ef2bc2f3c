#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

// Builds object trees from scene and template JSON. Nothing is activated here: the caller
// attaches the result to a scene once it is known to be free of problems.
class SceneLoader {
public:
    struct Result {
        std::string name;
        nlohmann::json settings = nlohmann::json::object();
        std::vector<std::unique_ptr<GameObject>> roots;
        std::vector<std::string> errors;
        bool Ok() const { return errors.empty(); }
    };

    // A scene document: {"name", "settings", "objects": [...]}.
    static Result BuildScene(const nlohmann::json& doc, const std::string& file);
    // A template document: one object (optionally under "object").
    static Result BuildTemplate(const nlohmann::json& doc, const std::string& file);
    // Lets OnAfterLoad run on every component of freshly built trees.
    static void AfterLoad(GameObject& root);
};

}  // namespace eng
