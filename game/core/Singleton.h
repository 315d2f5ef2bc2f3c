#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/Instantiate.h"

namespace Tavrin {

// Base of the scene-wide managers: `Instance()` is the first active T of the loaded scenes, found lazily
// and searched again whenever the cached one is gone. Managers that must be unique guard themselves.
template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        T* cached = m_Instance.get();
        if (!cached || cached->IsDestroyed()) {
            cached = eng::FindFirst<T>(false);
            m_Instance.Reset(cached);
        }
        return cached;
    }

protected:
    Singleton() = default;
    Singleton(const Singleton& other) = default;

private:
    static inline eng::Ref<T> m_Instance;
};

}  // namespace Tavrin
