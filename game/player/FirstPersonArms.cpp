/*
 * Gives access to the looks of the first-person arms. Default loads the catalogue from the content
 * folder, GetFirstPersonArms picks a look by index, and a look can in turn load the template of
 * its accessory. Missing content shows up as null, so callers have to check the results.
 */
#include "game/player/FirstPersonArms.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace Tavrin {

void FirstPersonArmsData::Describe(eng::TypeBuilder<FirstPersonArmsData>& d) {
    d.Field("LeftArm", &FirstPersonArmsData::LeftArm);
    d.Field("RightArm", &FirstPersonArmsData::RightArm);
    d.Field("AccesoryModel", &FirstPersonArmsData::AccesoryModel);
}

eng::GameObject* FirstPersonArmsData::AccesoryTemplate() const {
    return AccesoryModel.empty() ? nullptr : eng::Resources::LoadTemplate(AccesoryModel);
}

void FirstPersonArms::Describe(eng::TypeBuilder<FirstPersonArms>& d) {
    d.Field("m_FirstPersonArms", &FirstPersonArms::m_FirstPersonArms);
}

std::shared_ptr<FirstPersonArms> FirstPersonArms::Default() {
    // Resources keeps the loaded catalogue; a missing file is only worth saying once.
    if (!std::filesystem::exists(eng::Resources::FullPath(kCataloguePath))) {
        static bool s_Warned = false;
        if (!s_Warned) eng::Log::Warning("FirstPersonArms: no arms catalogue at {}", kCataloguePath);
        s_Warned = true;
        return nullptr;
    }
    return eng::Resources::LoadCatalogue<FirstPersonArms>(kCataloguePath);
}

const FirstPersonArmsData* FirstPersonArms::GetFirstPersonArms(int index) const {
    // This check has to come first: with no entries the last index would be -1, and the clamp
    // would hand that on as a huge size_t.
    if (m_FirstPersonArms.empty()) return nullptr;
    const int last = GetFirstPersonArmsCount() - 1;
    // With three looks, an index of -1 gives look 0 and an index of 7 gives look 2.
    return &m_FirstPersonArms[static_cast<size_t>(index < 0 ? 0 : (index > last ? last : index))];
}

}  // namespace Tavrin
