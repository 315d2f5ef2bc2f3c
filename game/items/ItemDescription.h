#pragma once
#include <string>

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// One description text of an item; may hold numbered placeholders ({0}, {1}) for its property values.
struct ItemDescription {
    static void Describe(eng::TypeBuilder<ItemDescription>& d);

    std::string Description;

    friend bool operator==(const ItemDescription&, const ItemDescription&) = default;
};

}  // namespace Tavrin
