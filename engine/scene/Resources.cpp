/*
 * Finds, reads and caches authored content. Relative paths are joined to the content folder, and
 * reading and parsing go to TextFile and JsonFile. Templates are built once through SceneLoader
 * and owned by a map here; catalogue caches, one per type, sign up with RegisterClear so that
 * ClearCache can empty them too.
 */
#include "engine/scene/Resources.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/JsonFile.h"
#include "engine/core/TextFile.h"
#include "engine/scene/SceneLoader.h"

namespace eng {
namespace {
std::vector<void (*)()>& Clears() {
    static std::vector<void (*)()> c;
    return c;
}
std::map<std::string, std::unique_ptr<GameObject>>& Templates() {
    static std::map<std::string, std::unique_ptr<GameObject>> t;
    return t;
}
}  // namespace

std::string Resources::ContentDir() {
    // A variable that is set but empty counts as unset.
    if (const char* d = std::getenv("GLOAMWICK_CONTENT_DIR"); d && *d) return d;
    return std::string(GLOAMWICK_SOURCE_DIR) + "/content";
}

std::string Resources::FullPath(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return ContentDir() + "/" + path;
}

std::optional<std::string> Resources::ReadText(const std::string& path, std::string* error) {
    return ReadText(path, FileKind::Catalogue, error);
}

std::optional<std::string> Resources::ReadText(const std::string& path, FileKind kind, std::string* error) {
    return TextFile::Read(FullPath(path), kind, error);
}

std::optional<nlohmann::json> Resources::ParseJson(const std::string& text, std::string* error) {
    return JsonFile::Parse(text, error);
}

std::optional<nlohmann::json> Resources::ReadJson(const std::string& path, std::string* error) {
    return ReadJson(path, FileKind::Catalogue, error);
}

std::optional<nlohmann::json> Resources::ReadJson(const std::string& path, FileKind kind,
                                                  std::string* error) {
    return JsonFile::Read(FullPath(path), kind, error);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    auto& t = Templates();
    // The key is the path as given, so a relative and an absolute spelling of one file are cached
    // apart.
    if (auto it = t.find(path); it != t.end()) return it->second.get();
    std::string err;
    auto doc = ReadJson(path, FileKind::Template, &err);
    if (!doc) {
        Log::Error("{}", err);
        return nullptr;
    }
    auto r = SceneLoader::BuildTemplate(*doc, FullPath(path));
    for (auto& e : r.errors) Log::Error("{}", e);
    // A failed build is not cached, so the next call reads the file again.
    if (!r.Ok() || r.roots.empty()) return nullptr;
    GameObject* root = r.roots.front().get();
    t[path] = std::move(r.roots.front());
    return root;
}

void Resources::ClearCache() {
    // Destroys the templates, so pointers from LoadTemplate must not be used after this.
    Templates().clear();
    for (auto fn : Clears()) fn();
}

void Resources::RegisterClear(void (*fn)()) {
    Clears().push_back(fn);
}

}  // namespace eng
