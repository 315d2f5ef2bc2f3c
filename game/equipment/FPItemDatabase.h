#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/equipment/FPItem.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// The first-person item catalogue: inventory item name to the object held in the hands, with the
// bare hands for an empty name or one the catalogue does not know.
class FPItemDatabase {
public:
    static void Describe(eng::TypeBuilder<FPItemDatabase>& d);
    static constexpr const char* kDefaultPath = "catalogues/fp_items.json";

    // The catalogue in use, loaded from kDefaultPath on first use; null when it cannot be loaded.
    static std::shared_ptr<FPItemDatabase> Default();
    static void SetDefault(std::shared_ptr<FPItemDatabase> database);
    static void ResetDefault();

    // Never null: unknown and empty names give the unarmed entry.
    const FPItem& GetFPItemData(const std::string& name);
    // Entries by name in list order; a later entry with a known name is skipped.
    void RebuildDictionary();

    FPItem m_FPUnarmed;
    std::vector<FPItem> m_FPItems;

private:
    std::map<std::string, size_t> m_Items;
    bool m_Built = false;
};

}  // namespace Tavrin
