/*
 * Turns an authored recipe into a new stack: the method picks a catalogue entry, directly by name
 * or by a random draw within a category, and the count range then sets the stack size.
 */
#include "game/items/ItemGenerator.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"

namespace Tavrin {

void ItemGenerator::Describe(eng::TypeBuilder<ItemGenerator>& d) {
    d.Field("m_Method", &ItemGenerator::m_Method);
    d.Field("m_Category", &ItemGenerator::m_Category);
    d.Field("m_Item", &ItemGenerator::m_Item);
    d.Field("m_CountMin", &ItemGenerator::m_CountMin);
    d.Field("m_CountMax", &ItemGenerator::m_CountMax);
}

std::shared_ptr<SaveableItem> ItemGenerator::GenerateItem(const ItemDatabase& database) const {
    const ItemData* data = nullptr;
    switch (m_Method) {
        case Method::Empty:
            return nullptr;
        case Method::CustomItem:
            data = database.GetItemData(m_Item);
            break;
        case Method::RandomItemFromCategory:
        case Method::RandomItem: {
            // RandomItem draws the category first and the item second, so with even draws an item
            // in a small category comes up more often than one in a large category.
            const ItemCategory* category = m_Method == Method::RandomItem
                                               ? database.GetRandomCategory()
                                               : database.GetCategoryByName(m_Category);
            if (!category || category->m_Items.empty()) return nullptr;
            // The upper bound is exclusive: 4 items give an index from 0 to 3.
            const int index = eng::Random::Range(0, static_cast<int>(category->m_Items.size()));
            data = &category->m_Items[static_cast<size_t>(index)];
            break;
        }
    }
    if (!data) return nullptr;
    // Both ends included.
    const int count = m_CountMax > m_CountMin ? eng::Random::Range(m_CountMin, m_CountMax + 1) : m_CountMin;
    // A range of 2 to 5 gives any count in it; a minimum of 5 with a maximum of 2 makes no draw
    // and gives 5.
    return std::make_shared<SaveableItem>(*data, count);
}

}  // namespace Tavrin
