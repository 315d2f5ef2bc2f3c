#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileKind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Authored content under content/: JSON files, templates and catalogues, by path.
class Resources {
public:
    // GLOAMWICK_CONTENT_DIR, else the repository's content folder.
    static std::string ContentDir();
    static std::string FullPath(const std::string& path);
    // A whole file, held to the size limit of its kind (a catalogue's when not given).
    static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
    static std::optional<std::string> ReadText(const std::string& path, FileKind kind, std::string* error);
    // JSON with comments allowed; null on error (the error text says where).
    static std::optional<nlohmann::json> ReadJson(const std::string& path, std::string* error = nullptr);
    static std::optional<nlohmann::json> ReadJson(const std::string& path, FileKind kind, std::string* error);
    static std::optional<nlohmann::json> ParseJson(const std::string& text, std::string* error = nullptr);

    // A template object, built once and kept out of every scene; Instantiate copies it.
    static GameObject* LoadTemplate(const std::string& path);

    // A catalogue: a record type with Describe, read from a JSON file once and shared.
    template <class T>
    static std::shared_ptr<T> LoadCatalogue(const std::string& path, FileKind kind = FileKind::Catalogue) {
        auto& cache = Cache<T>();
        if (auto it = cache.find(path); it != cache.end()) return it->second;
        std::string err;
        auto j = ReadJson(path, kind, &err);
        if (!j) {
            Log::Error("{}", err);
            return nullptr;
        }
        auto out = std::make_shared<T>();
        LoadContext ctx;
        ctx.file = FullPath(path);
        FieldTraits<T>::Read(*j, *out, ctx);
        for (auto& d : ctx.deferred) d();
        for (auto& e : ctx.errors) Log::Error("{}", e);
        if (!ctx.errors.empty()) return nullptr;
        cache[path] = out;
        return out;
    }
    // Drops cached templates and catalogues (tests, reloads).
    static void ClearCache();

private:
    template <class T>
    static std::map<std::string, std::shared_ptr<T>>& Cache() {
        static std::map<std::string, std::shared_ptr<T>> c;
        static const bool registered = (RegisterClear([] { c.clear(); }), true);
        (void)registered;
        return c;
    }
    static void RegisterClear(void (*fn)());
};

}  // namespace eng
