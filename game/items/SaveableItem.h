#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/Message.h"
#include "game/items/ItemData.h"
#include "game/items/ItemProperty.h"
#include "game/items/ItemPropertyList.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// One concrete item: a catalogue name, a stack count and its own copies of the definition's property
// values. It moves as one object between slots, the player's hands and pick-ups in the world.
class SaveableItem {
public:
    static void Describe(eng::TypeBuilder<SaveableItem>& d);

    // Stored fields are read back into an empty instance, then RestoreAfterLoading runs.
    SaveableItem() = default;
    // `currentInStack` is clamped to [1, stack size]; the properties are clones of `customProperties`,
    // or of the definition's when none are given.
    SaveableItem(const ItemData& data, int currentInStack,
                 const ItemPropertyList* customProperties = nullptr);
    SaveableItem(const SaveableItem&) = delete;
    SaveableItem& operator=(const SaveableItem&) = delete;
    ~SaveableItem();

    // A change of any of this instance's property values.
    Message<std::shared_ptr<ItemProperty::Value>> PropertyChanged;
    // Every write of the stack count.
    Message<> StackChanged;

    // The definition in the default catalogue, looked up on every access; null when it is not there.
    const ItemData* Data() const;
    const std::string& Name() const { return m_Name; }
    std::int32_t CurrentStackSize() const { return m_CurrentStackSize; }
    // Stored as given (not clamped), then StackChanged.
    void SetCurrentStackSize(std::int32_t count);
    const ItemPropertyList& Properties() const { return m_Properties; }

    // Description `index` of the definition with this instance's property values as {0}, {1}...;
    // empty when there is no such description or it names a value the instance does not have.
    std::string GetDescription(int index) const;
    bool HasProperty(const std::string& name) const;
    std::shared_ptr<ItemProperty::Value> GetProperty(const std::string& name) const;
    bool FindProperty(const std::string& name, std::shared_ptr<ItemProperty::Value>& propertyValue) const;

    // After the stored fields were read back: new messages, and this instance listens to its values.
    void RestoreAfterLoading();

    std::string m_Name;
    std::int32_t m_CurrentStackSize = 0;
    ItemPropertyList m_Properties;

private:
    void Listen();
    void StopListening();
    void OnPropertyChanged(const std::shared_ptr<ItemProperty::Value>& value);
};

}  // namespace Tavrin
