#pragma once
#include <vector>

#include "game/core/Delegate.h"

namespace Tavrin {

// Ordered, copy-on-write list of listeners. A broadcast walks the list that was current when it began,
// so listeners added or removed meanwhile take part from the next broadcast on. Broadcasting never
// allocates; adding and removing build a new list only while a broadcast still walks the old one.
// A copy of the list starts empty: registrations belong to the object that made them.
template <class... A>
class ListenerList {
public:
    using Listener = Delegate<void(A...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { Release(m_Block); }

    // Appends; the same listener may be registered more than once.
    void Add(const Listener& listener) {
        if (!listener) return;
        Writable().push_back(listener);
    }

    // Removes the most recent registration equal to the listener; false when there is none.
    bool Remove(const Listener& listener) {
        if (!m_Block) return false;
        const auto& items = m_Block->items;
        for (auto i = items.size(); i-- > 0;) {
            if (items[i] == listener) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                if (list.empty()) {
                    Release(m_Block);
                    m_Block = nullptr;
                }
                return true;
            }
        }
        return false;
    }

    void Clear() {
        Release(m_Block);
        m_Block = nullptr;
    }

    bool Empty() const { return m_Block == nullptr; }
    int Count() const { return m_Block ? static_cast<int>(m_Block->items.size()) : 0; }

    // Calls every listener registered now, in order, with the same arguments.
    void Broadcast(A... args) const {
        Block* block = m_Block;
        if (!block) return;
        ++block->refs;
        const Hold hold{block};
        for (const Listener& l : block->items) l(args...);
    }

private:
    struct Block {
        int refs = 1;
        std::vector<Listener> items;
    };
    struct Hold {
        Block* block;
        ~Hold() { Release(block); }
    };

    static void Release(Block* b) {
        if (b && --b->refs == 0) Destroy(b);
    }
    // Kept out of line: the broadcast path stays small.
    [[gnu::noinline]] static void Destroy(Block* b) { delete b; }

    // The list to change: the current one if no broadcast holds it, otherwise a fresh copy.
    std::vector<Listener>& Writable() {
        if (!m_Block) {
            m_Block = new Block;
        } else if (m_Block->refs > 1) {
            auto* copy = new Block;
            copy->items = m_Block->items;
            Release(m_Block);
            m_Block = copy;
        }
        return m_Block->items;
    }

    Block* m_Block = nullptr;
};

}  // namespace Tavrin
