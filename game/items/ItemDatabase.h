#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/items/ItemCategory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemProperty.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// The item catalogue: categories of definitions in authored order, a name index over them and the
// list of property names. The game's catalogue is content/catalogues/items.json.
class ItemDatabase {
public:
    static void Describe(eng::TypeBuilder<ItemDatabase>& d);
    static constexpr const char* kDefaultPath = "catalogues/items.json";

    ItemDatabase() = default;
    ItemDatabase(const ItemDatabase& other);
    ItemDatabase& operator=(const ItemDatabase& other);

    // The game's catalogue, loaded on first use; null when the resources hold none (a failed load is
    // not retried until ResetDefault).
    static std::shared_ptr<ItemDatabase> Default();
    // Makes `database` the default (null: there is no catalogue) until ResetDefault.
    static void SetDefault(std::shared_ptr<ItemDatabase> database);
    // Back to loading the catalogue from the resources on next use.
    static void ResetDefault();

    const std::vector<ItemCategory>& Categories() const { return m_Categories; }

    // Null when no definition has that name.
    const ItemData* GetItemData(const std::string& name) const;
    bool TryGetItem(const std::string& name, const ItemData*& itemData) const;
    std::vector<std::string> GetAllItemNames() const;
    // Each as "Category/Item".
    std::vector<std::string> GetAllItemNamesFull() const;
    std::vector<std::string> GetAllCategoryNames() const;
    std::vector<std::string> GetAllPropertyNames() const;
    // An empty definition when there is no such name or index.
    ItemProperty::Definition GetPropertyByName(const std::string& name) const;
    ItemProperty::Definition GetPropertyAtIndex(int index) const;
    const ItemCategory* GetCategoryByName(const std::string& name) const;
    // Uniform over the categories; null when there are none.
    const ItemCategory* GetRandomCategory() const;
    // Every definition, duplicates of a name included.
    int GetItemCount() const;

    // Gives every item its category's name, then rebuilds the name index.
    void Validate();
    // Rebuilds the name index; the first definition of a name wins.
    void GenerateDictionaries();

    std::vector<ItemCategory> m_Categories;
    std::vector<ItemProperty::Definition> m_ItemProperties;

private:
    std::unordered_map<std::string, const ItemData*> m_Items;
};

}  // namespace Tavrin
