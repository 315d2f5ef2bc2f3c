#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {

// When fields of each object were given a new value. A field read twice before references resolve
// (a template's value, then the scene's override of it) has had its storage replaced: the fix-ups
// deferred by the first read, into that field or anything inside it, must not run.
class FieldReads {
public:
    // A fix-up for `owner` is deferred now; the number orders it against replacements.
    unsigned Deferring(const void* owner) {
        m_Deferred.insert(owner);
        return ++m_Last;
    }
    void Replaced(const void* owner, const std::string& field) {
        if (!m_Deferred.count(owner)) return;  // nothing of it waits to be fixed up
        m_Replaced[owner].push_back({field, ++m_Last});
    }
    // Whether nothing at `field` or around it ("a.b[2]" lies inside "a.b") was replaced after `since`.
    bool Untouched(const void* owner, std::string_view field, unsigned since) const {
        const auto it = m_Replaced.find(owner);
        if (it == m_Replaced.end()) return true;
        for (const auto& [path, when] : it->second)
            if (when > since && Inside(field, path)) return false;
        return true;
    }

private:
    static bool Inside(std::string_view field, std::string_view path) {
        return field.starts_with(path) &&
               (field.size() == path.size() || field[path.size()] == '.' || field[path.size()] == '[');
    }

    std::unordered_set<const void*> m_Deferred;
    std::unordered_map<const void*, std::vector<std::pair<std::string, unsigned>>> m_Replaced;
    unsigned m_Last = 0;
};

}  // namespace eng
