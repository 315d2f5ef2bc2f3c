#pragma once
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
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

// A scene document built a few root objects at a time, so that a background load can spread the
// work over frames: Step until it returns true, then Finish resolves the references (all at once,
// as they may point anywhere in the scene) and gives the result BuildScene would give.
class SceneBuild {
public:
    using Templates = std::map<std::string, nlohmann::json>;
    // Every template the document names, directly or through other templates, read and parsed
    // (templates that cannot be read are left out). Touches no engine state: safe on a worker.
    static Templates ReadTemplates(const nlohmann::json& doc);

    SceneBuild(nlohmann::json doc, std::string file, Templates templates = {});
    // Builds from a document the caller keeps alive until Finish.
    SceneBuild(const nlohmann::json* doc, std::string file);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Builds root objects until `budget` has passed (at least one); true once all are built.
    bool Step(std::chrono::steady_clock::duration budget);
    size_t Total() const;
    size_t Built() const;
    // Share of the scene's objects built so far, templates' objects included (0..1).
    float Fraction() const;
    SceneLoader::Result Finish();

private:
    void Begin();
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace eng
