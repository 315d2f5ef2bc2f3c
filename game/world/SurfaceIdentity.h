#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// Forces the surface of the object it sits on, by the surface asset's name ("wood"); an empty or unknown
// name leaves the choice to the object's textures.
class SurfaceIdentity : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<SurfaceIdentity>& d);

    const std::string& Surface() const { return m_Surface; }
    const std::string& SurfaceTexture() const { return m_SurfaceTexture; }
    void SetSurfaceTexture(std::string texture) { m_SurfaceTexture = std::move(texture); }
    const std::string& GetSurfaceTexture() const { return m_SurfaceTexture; }

    std::string m_Surface;
    std::string m_SurfaceTexture;
};

}  // namespace Tavrin
