/*
 * Names a reorderable list of textures; each entry shares ownership of its texture.
 */
#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class TextureList : public ReorderableList<std::shared_ptr<eng::Texture>> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
