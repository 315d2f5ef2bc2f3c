// An item catalogue file read as the game reads items.json, then used as the game uses it: names,
// properties, descriptions with their placeholders, and a container taking a stack of every item.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"
#include "game/items/ItemContainer.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SaveableItem.h"
#include "support/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::FuzzWorkspace::Get().Write("items.json", data, size);
    {
        eng::Engine engine;
        if (auto db = eng::Resources::LoadCatalogue<Tavrin::ItemDatabase>(path)) {
            db->Validate();
            Tavrin::ItemDatabase::SetDefault(db);
            db->GetAllItemNamesFull();
            db->GetAllCategoryNames();
            for (const std::string& name : db->GetAllPropertyNames()) db->GetPropertyByName(name);
            db->GetPropertyAtIndex(-1);
            db->GetPropertyAtIndex(0);
            db->GetRandomCategory();
            Tavrin::ItemContainer container("Fuzz", 4, Tavrin::ItemContainerFlags::Storage);
            for (const std::string& name : db->GetAllItemNames()) {
                const Tavrin::ItemData* item = db->GetItemData(name);
                if (!item) continue;
                container.AddItem(item, 3);
                Tavrin::SaveableItem saved(*item, 1);
                for (int i = -1; i < 3; ++i) saved.GetDescription(i);
            }
        }
        Tavrin::ItemDatabase::ResetDefault();
    }
    eng::Resources::ClearCache();
    return 0;
}
