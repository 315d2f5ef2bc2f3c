/*
 * Gives a list of shared audio clips its own type name, with ReorderableList's constructors and
 * behaviour.
 */
#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/core/ReorderableList.h"

namespace Tavrin {

class AudioClipList : public ReorderableList<std::shared_ptr<eng::AudioClip>> {
public:
    using ReorderableList::ReorderableList;
};

}  // namespace Tavrin
