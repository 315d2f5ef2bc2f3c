#pragma once
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/player/FirstPersonArmsData.h"

namespace Tavrin {

// The catalogue of first-person arm looks (content/catalogues/arms.json).
class FirstPersonArms {
public:
    static void Describe(eng::TypeBuilder<FirstPersonArms>& d);
    static constexpr const char* kCataloguePath = "catalogues/arms.json";

    std::vector<FirstPersonArmsData> m_FirstPersonArms;

    // The game's catalogue; null when the content has none (then there are no arm looks).
    static std::shared_ptr<FirstPersonArms> Default();

    // The look at `index`, clamped into the catalogue; null when the catalogue is empty.
    const FirstPersonArmsData* GetFirstPersonArms(int index) const;
    int GetFirstPersonArmsCount() const { return static_cast<int>(m_FirstPersonArms.size()); }
};

}  // namespace Tavrin
