/*
 * Lets Resources load and cache animation assets: LoadAnimAsset asks for the wrapper type, whose
 * FieldTraits::Read hands the JSON to T::FromJson, and then passes on the shared asset inside.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/scene/Resources.h"

namespace eng {

// Cache entry for clips and controllers loaded through Resources, so Resources::ClearCache drops them too.
template <class T>
struct AnimAssetFile {
    std::shared_ptr<T> asset;
};

template <class T>
struct FieldTraits<AnimAssetFile<T>> {
    static void Read(const nlohmann::json& j, AnimAssetFile<T>& v, LoadContext& ctx) {
        v.asset = T::FromJson(j, ctx);
    }
    static nlohmann::json Write(const AnimAssetFile<T>&) { return nullptr; }
};

template <class T>
std::shared_ptr<T> LoadAnimAsset(const std::string& path) {
    auto file = Resources::LoadCatalogue<AnimAssetFile<T>>(path, FileKind::Animation);
    if (!file || !file->asset) return nullptr;
    // Set once, on the shared object; a later load that finds a path there leaves it.
    if (file->asset->AssetPath().empty()) file->asset->SetAssetPath(path);
    return file->asset;
}

}  // namespace eng
