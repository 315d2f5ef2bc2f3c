/*
 * Finds the hands entry for an item name and keeps one catalogue shared by all callers. Default()
 * loads that catalogue when first asked, unless SetDefault has supplied one. Lookups use a map
 * from name to list position, built on the first lookup or by RebuildDictionary.
 */
#include "game/equipment/FPItemDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"

namespace Tavrin {

namespace {
struct DefaultSlot {
    std::shared_ptr<FPItemDatabase> database;
    // Remembers that a load was attempted, so a missing catalogue is not loaded and warned about
    // again on each call.
    bool tried = false;
};
DefaultSlot& Slot() {
    static DefaultSlot s;
    return s;
}
}  // namespace

void FPItemDatabase::Describe(eng::TypeBuilder<FPItemDatabase>& d) {
    d.Field("m_FPUnarmed", &FPItemDatabase::m_FPUnarmed);
    d.Field("m_FPItems", &FPItemDatabase::m_FPItems);
}

std::shared_ptr<FPItemDatabase> FPItemDatabase::Default() {
    DefaultSlot& s = Slot();
    if (!s.database && !s.tried) {
        s.tried = true;
        s.database = eng::Resources::LoadCatalogue<FPItemDatabase>(kDefaultPath);
        if (!s.database)
            eng::Log::Warning("FPItemDatabase: no first-person catalogue at {}; only bare hands",
                              kDefaultPath);
    }
    return s.database;
}

void FPItemDatabase::SetDefault(std::shared_ptr<FPItemDatabase> database) {
    Slot().database = std::move(database);
    // Counts as a load, so setting null leaves the program without a catalogue instead of loading
    // the default one.
    Slot().tried = true;
}

void FPItemDatabase::ResetDefault() {
    // Clears the tried mark too, so the next Default() loads afresh.
    Slot() = DefaultSlot{};
}

void FPItemDatabase::RebuildDictionary() {
    m_Items.clear();
    // Positions are stored, not pointers, so the map survives a reallocation of the list but not a
    // reordering.
    for (size_t i = 0; i < m_FPItems.size(); ++i) m_Items.emplace(m_FPItems[i].m_Name, i);
    m_Built = true;
}

const FPItem& FPItemDatabase::GetFPItemData(const std::string& name) {
    // The map is built once; after m_FPItems is edited, RebuildDictionary must be called for
    // lookups to see it.
    if (!m_Built) RebuildDictionary();
    if (name.empty()) return m_FPUnarmed;
    const auto it = m_Items.find(name);
    return it == m_Items.end() ? m_FPUnarmed : m_FPItems[it->second];
}

}  // namespace Tavrin
