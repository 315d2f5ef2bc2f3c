/*
 * List of particle system references; Remove and IndexOf compare the references, using ==.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class ParticleSystemList : public ReorderableList<eng::Ref<eng::ParticleSystem>> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
