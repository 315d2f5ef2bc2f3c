#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

class ItemDatabase;
class SaveableItem;

// Makes one starting item of a container.
struct ItemGenerator {
    enum class Method : std::int32_t {
        CustomItem = 0,
        RandomItemFromCategory = 1,
        RandomItem = 2,
        Empty = 3
    };

    static void Describe(eng::TypeBuilder<ItemGenerator>& d);

    Method m_Method = Method::RandomItemFromCategory;
    std::string m_Category;  // a catalogue category name
    std::string m_Item;      // a catalogue item name
    std::int32_t m_CountMin = 1;
    std::int32_t m_CountMax = 1;

    // Null for Empty, or when the item or category is not in `database` (or has no items).
    std::shared_ptr<SaveableItem> GenerateItem(const ItemDatabase& database) const;
};

}  // namespace Tavrin
