#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class Object;

// Active while an object tree is copied: collects every reference copied on the way so that
// references pointing inside the original tree can be re-pointed to the copies afterwards.
class CloneContext {
public:
    using RemapFn = void (*)(void*, const CloneContext&);

    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Current();

    void Record(void* ref, RemapFn fn) { m_Refs.emplace_back(ref, fn); }
    void Map(const Object* original, Object* copy) { m_Copies[original] = copy; }
    Object* CopyOf(const Object* original) const;
    // Re-points recorded references and stops recording.
    void Finish();

private:
    std::vector<std::pair<void*, RemapFn>> m_Refs;
    std::unordered_map<const Object*, Object*> m_Copies;
    CloneContext* m_Previous;
    bool m_Finished = false;
};

}  // namespace eng
