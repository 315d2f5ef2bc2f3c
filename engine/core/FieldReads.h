#pragma once
#include <map>
#include <string>
#include <utility>

namespace eng {

// When each field of each object was last given a new value. A field read twice before references
// resolve (a template's value, then the scene's override of it) has had its storage replaced: the
// fix-ups deferred by the first read, into that field or anything inside it, must not run.
class FieldReads {
public:
    unsigned Next() { return ++m_Last; }
    void Replaced(const void* owner, const std::string& field) { m_Replaced[{owner, field}] = Next(); }
    // Whether nothing at `field` or around it ("a.b[2]" lies inside "a.b" and "a") was replaced
    // after `since`.
    bool Untouched(const void* owner, const std::string& field, unsigned since) const {
        for (size_t end = 0; end <= field.size(); ++end) {
            if (end < field.size() && field[end] != '.' && field[end] != '[') continue;
            const auto it = m_Replaced.find({owner, field.substr(0, end)});
            if (it != m_Replaced.end() && it->second > since) return false;
        }
        return true;
    }

private:
    std::map<std::pair<const void*, std::string>, unsigned> m_Replaced;
    unsigned m_Last = 0;
};

}  // namespace eng
