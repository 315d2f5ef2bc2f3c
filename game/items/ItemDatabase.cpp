/*
 * Holds the item definitions by category and finds them by name through an index of pointers into
 * those categories. Because the index points into m_Categories, it has to be rebuilt whenever the
 * categories are replaced or resized, which the copy operations and Validate do. A single
 * process-wide state decides what Default returns: a pinned catalogue first, then the loaded one
 * if it is still alive, then a fresh load.
 */
#include "game/items/ItemDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"

namespace Tavrin {

namespace {

struct DefaultState {
    std::weak_ptr<ItemDatabase> loaded;  // the resources' copy; gone when their cache is cleared
    std::shared_ptr<ItemDatabase> pinned;
    // Kept apart from `pinned` because a null pin is meaningful: it says that there is no
    // catalogue.
    bool isPinned = false;
    bool loadFailed = false;
};

DefaultState& State() {
    // Built on the first call, so it exists even when other static initialisers ask for the
    // catalogue.
    static DefaultState state;
    return state;
}

}  // namespace

void ItemDatabase::Describe(eng::TypeBuilder<ItemDatabase>& d) {
    d.Field("m_Categories", &ItemDatabase::m_Categories);
    d.Field("m_ItemProperties", &ItemDatabase::m_ItemProperties);
}

ItemDatabase::ItemDatabase(const ItemDatabase& other)
    : m_Categories(other.m_Categories), m_ItemProperties(other.m_ItemProperties) {
    // Copied pointers would still lead into `other`, so the index is built anew over this object's
    // own categories.
    GenerateDictionaries();
}

ItemDatabase& ItemDatabase::operator=(const ItemDatabase& other) {
    if (this != &other) {
        m_Categories = other.m_Categories;
        m_ItemProperties = other.m_ItemProperties;
        GenerateDictionaries();
    }
    return *this;
}

std::shared_ptr<ItemDatabase> ItemDatabase::Default() {
    DefaultState& s = State();
    if (s.isPinned) return s.pinned;
    // Only a weak reference is kept here, so definition pointers last only while someone else
    // holds the catalogue; after that the next call loads it again.
    if (auto live = s.loaded.lock()) return live;
    if (s.loadFailed) return nullptr;
    auto db = eng::Resources::LoadCatalogue<ItemDatabase>(kDefaultPath);
    if (!db) {
        // Remembered so that repeated lookups neither try the load nor log the error again.
        s.loadFailed = true;
        eng::Log::Error("The item catalogue {} could not be loaded; there are no items.", kDefaultPath);
        return nullptr;
    }
    // Runs before the catalogue is handed out, since lookups need the index and admission checks
    // need the category names.
    db->Validate();
    s.loaded = db;
    return db;
}

void ItemDatabase::SetDefault(std::shared_ptr<ItemDatabase> database) {
    DefaultState& s = State();
    // Changes the caller's object: its items get their category names and its index is rebuilt.
    if (database) database->Validate();
    s.pinned = std::move(database);
    s.isPinned = true;
}

void ItemDatabase::ResetDefault() {
    DefaultState& s = State();
    s.pinned.reset();
    s.isPinned = false;
    s.loadFailed = false;
    s.loaded.reset();
}

// The pointer leads into m_Categories and becomes invalid when those vectors are changed or
// destroyed.
const ItemData* ItemDatabase::GetItemData(const std::string& name) const {
    auto it = m_Items.find(name);
    return it == m_Items.end() ? nullptr : it->second;
}

bool ItemDatabase::TryGetItem(const std::string& name, const ItemData*& itemData) const {
    itemData = GetItemData(name);
    return itemData != nullptr;
}

std::vector<std::string> ItemDatabase::GetAllItemNames() const {
    std::vector<std::string> names;
    for (const auto& c : m_Categories)
        for (const auto& i : c.m_Items) names.push_back(i.m_Name);
    return names;
}

std::vector<std::string> ItemDatabase::GetAllItemNamesFull() const {
    std::vector<std::string> names;
    for (const auto& c : m_Categories)
        for (const auto& i : c.m_Items) names.push_back(c.m_Name + "/" + i.m_Name);
    return names;
}

std::vector<std::string> ItemDatabase::GetAllCategoryNames() const {
    std::vector<std::string> names;
    for (const auto& c : m_Categories) names.push_back(c.m_Name);
    return names;
}

std::vector<std::string> ItemDatabase::GetAllPropertyNames() const {
    std::vector<std::string> names;
    for (const auto& p : m_ItemProperties) names.push_back(p.m_Name);
    return names;
}

ItemProperty::Definition ItemDatabase::GetPropertyByName(const std::string& name) const {
    // The first match in authored order is returned, as a copy.
    for (const auto& p : m_ItemProperties)
        if (p.m_Name == name) return p;
    return {};
}

ItemProperty::Definition ItemDatabase::GetPropertyAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_ItemProperties.size())) return {};
    return m_ItemProperties[static_cast<size_t>(index)];
}

const ItemCategory* ItemDatabase::GetCategoryByName(const std::string& name) const {
    for (const auto& c : m_Categories)
        if (c.m_Name == name) return &c;
    return nullptr;
}

const ItemCategory* ItemDatabase::GetRandomCategory() const {
    if (m_Categories.empty()) return nullptr;
    // The upper bound must be exclusive, as the index is used unchecked: 3 categories allow 0 to
    // 2.
    const int index = eng::Random::Range(0, static_cast<int>(m_Categories.size()));
    return &m_Categories[static_cast<size_t>(index)];
}

int ItemDatabase::GetItemCount() const {
    int count = 0;
    for (const auto& c : m_Categories) count += static_cast<int>(c.m_Items.size());
    return count;
}

void ItemDatabase::Validate() {
    for (auto& c : m_Categories)
        for (auto& i : c.m_Items) i.m_Category = c.m_Name;
    GenerateDictionaries();
}

void ItemDatabase::GenerateDictionaries() {
    m_Items = {};
    // emplace leaves an existing key alone, so with one name in two categories the earlier
    // category's definition stays in the index.
    for (const auto& c : m_Categories)
        for (const auto& i : c.m_Items) m_Items.emplace(i.m_Name, &i);
}

}  // namespace Tavrin
