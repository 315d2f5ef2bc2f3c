#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace eng {

// A picture field whose file may be missing: a picture that cannot be loaded must not cost the
// scene, so the field stays empty (the image draws its plain colour) and the log names the file.
// Fields declare it through a property: d.Property<LenientSprite>("sprite", get, set).
struct LenientSprite {
    std::shared_ptr<Sprite> sprite;
};

template <>
struct FieldTraits<LenientSprite> {
    static void Read(const nlohmann::json& j, LenientSprite& v, LoadContext& ctx) {
        v.sprite.reset();
        if (j.is_null()) return;
        const std::string path = AssetReference(j);
        if (path.empty()) return ctx.Error("expected a picture {\"asset\": path}");
        v.sprite = Sprite::LoadAsset(path);
        if (!v.sprite)
            Log::Warning("{}: {}: {}: cannot load picture {}; drawn as a plain rect", ctx.file,
                         ctx.objectPath.empty() ? "/" : ctx.objectPath, ctx.field, path);
    }
    static nlohmann::json Write(const LenientSprite& v) {
        return FieldTraits<std::shared_ptr<Sprite>>::Write(v.sprite);
    }
};

}  // namespace eng
