#pragma once
#include <algorithm>
#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"

namespace Tavrin {

// The list type scenes store their lists in (the typed subclasses add nothing). Out-of-range inserts and
// removals are logged and ignored.
template <class T>
class ReorderableList {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    ReorderableList() = default;
    // Reserves room for `length` elements; the list stays empty.
    explicit ReorderableList(int length) { m_List.reserve(static_cast<size_t>(std::max(0, length))); }
    ReorderableList(std::initializer_list<T> items) : m_List(items) {}

    std::vector<T>& List() { return m_List; }
    const std::vector<T>& List() const { return m_List; }

    typename std::vector<T>::reference operator[](int index) { return m_List[static_cast<size_t>(index)]; }
    typename std::vector<T>::const_reference operator[](int index) const {
        return m_List[static_cast<size_t>(index)];
    }
    int Length() const { return static_cast<int>(m_List.size()); }
    int Count() const { return static_cast<int>(m_List.size()); }
    bool IsReadOnly() const { return false; }

    void Add(const T& item) { m_List.push_back(item); }
    void Insert(int index, const T& item) {
        if (index < 0 || index > Count()) {
            eng::Log::Error("List insert at {} outside 0..{}.", index, Count());
            return;
        }
        m_List.insert(m_List.begin() + index, item);
    }
    // Removes the first equal element; false if there is none.
    bool Remove(const T& item) {
        auto it = std::find(m_List.begin(), m_List.end(), item);
        if (it == m_List.end()) return false;
        m_List.erase(it);
        return true;
    }
    void RemoveAt(int index) {
        if (index < 0 || index >= Count()) {
            eng::Log::Error("List removal at {} outside 0..{}.", index, Count() - 1);
            return;
        }
        m_List.erase(m_List.begin() + index);
    }
    void Clear() { m_List.clear(); }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const T& item) const {
        auto it = std::find(m_List.begin(), m_List.end(), item);
        return it == m_List.end() ? -1 : static_cast<int>(it - m_List.begin());
    }
    // Writes the elements into `array` from `arrayIndex` on, growing it where it is too short.
    void CopyTo(std::vector<T>& array, int arrayIndex) const {
        const auto start = static_cast<size_t>(std::max(0, arrayIndex));
        if (array.size() < start + m_List.size()) array.resize(start + m_List.size());
        std::copy(m_List.begin(), m_List.end(), array.begin() + static_cast<std::ptrdiff_t>(start));
    }
    std::vector<T> ToArray() const { return m_List; }
    std::vector<T> Clone() const { return m_List; }

    iterator begin() { return m_List.begin(); }
    iterator end() { return m_List.end(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

protected:
    std::vector<T> m_List;
};

}  // namespace Tavrin

namespace eng {

// Scene files write these lists as plain arrays.
template <class L>
requires std::derived_from<L, Tavrin::ReorderableList<typename L::value_type>>
struct FieldTraits<L> {
    static void Read(const nlohmann::json& j, L& v, LoadContext& ctx) {
        FieldTraits<std::vector<typename L::value_type>>::Read(j, v.List(), ctx);
    }
    static nlohmann::json Write(const L& v) {
        return FieldTraits<std::vector<typename L::value_type>>::Write(v.List());
    }
};

}  // namespace eng
